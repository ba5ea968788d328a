#include "model/project/Mask.h"

namespace kavren {

std::string_view title(MaskMode mode) {
    switch (mode) {
    case MaskMode::add: return "Add";
    case MaskMode::subtract: return "Subtract";
    case MaskMode::intersect: return "Intersect";
    }
    return {};
}

MaskPoint MaskPoint::fromJson(const Json& j) {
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

Json MaskPoint::toJson() const {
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

Mask Mask::fromJson(const Json& j) {
    Mask m;
    m.id = json::required<Uuid>(j, "id");
    m.name = json::required<std::string>(j, "name");
    m.kind = json::required<MaskKind>(j, "kind");
    m.mode = json::required<MaskMode>(j, "mode");
    m.inverted = json::required<bool>(j, "inverted");
    m.feather = json::required<AnimProp1>(j, "feather");
    m.opacity = json::required<AnimProp1>(j, "opacity");
    m.expansion = json::required<AnimProp1>(j, "expansion");
    m.x = json::required<AnimProp1>(j, "x");
    m.y = json::required<AnimProp1>(j, "y");
    m.width = json::required<AnimProp1>(j, "width");
    m.height = json::required<AnimProp1>(j, "height");
    m.points = json::required<std::vector<MaskPoint>>(j, "points");
    m.closed = json::required<bool>(j, "closed");
    return m;
}

Json Mask::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "name", name);
    json::put(j, "kind", kind);
    json::put(j, "mode", mode);
    json::put(j, "inverted", inverted);
    json::put(j, "feather", feather);
    json::put(j, "opacity", opacity);
    json::put(j, "expansion", expansion);
    json::put(j, "x", x);
    json::put(j, "y", y);
    json::put(j, "width", width);
    json::put(j, "height", height);
    json::put(j, "points", points);
    json::put(j, "closed", closed);
    return j;
}

}  // namespace kavren
