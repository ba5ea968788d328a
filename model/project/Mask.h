#pragma once

#include "model/core/Json.h"
#include "model/core/Uuid.h"

namespace kavren {

// One Bezier vertex of a pen mask or a shape path. The handles are offsets from the vertex: the
// segment from p to q has control points (p.x + p.outX, p.y + p.outY) and (q.x + q.inX, q.y + q.inY).
struct MaskPoint {
    Uuid id;
    double x = 0;
    double y = 0;
    double inX = 0;
    double inY = 0;
    double outX = 0;
    double outY = 0;

    friend bool operator==(const MaskPoint&, const MaskPoint&) = default;

    // Requires all seven keys, read in field order so the error names the first bad one.
    static MaskPoint fromJson(const Json& j) {
        MaskPoint p;
        p.id = json::required<Uuid>(j, "id");
        p.x = json::required<double>(j, "x");
        p.y = json::required<double>(j, "y");
        p.inX = json::required<double>(j, "inX");
        p.inY = json::required<double>(j, "inY");
        p.outX = json::required<double>(j, "outX");
        p.outY = json::required<double>(j, "outY");
        return p;
    }

    Json toJson() const {
        Json j = Json::object();
        json::put(j, "id", id);
        json::put(j, "x", x);
        json::put(j, "y", y);
        json::put(j, "inX", inX);
        json::put(j, "inY", inY);
        json::put(j, "outX", outX);
        json::put(j, "outY", outY);
        return j;
    }
};

}  // namespace kavren
