#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/animation/AnimProp.h"
#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"

namespace kavren {

// The shape of a mask: the box, the ellipse inscribed in it, or the path through its points.
enum class MaskKind { rectangle, ellipse, pen };

// How a mask's coverage merges with the masks before it in the layer's list: the larger of the
// two, this one taken away, or the smaller of the two.
enum class MaskMode { add, subtract, intersect };

template <>
struct json::EnumTraits<MaskKind> {
    static constexpr std::array<std::pair<MaskKind, std::string_view>, 3> cases{{
        {MaskKind::rectangle, "rectangle"},
        {MaskKind::ellipse, "ellipse"},
        {MaskKind::pen, "pen"},
    }};
};

template <>
struct json::EnumTraits<MaskMode> {
    static constexpr std::array<std::pair<MaskMode, std::string_view>, 3> cases{{
        {MaskMode::add, "add"},
        {MaskMode::subtract, "subtract"},
        {MaskMode::intersect, "intersect"},
    }};
};

std::string_view title(MaskMode mode);

// One Bézier vertex of a pen mask or of a shape path, in the layer's pixel space. The handles
// are offsets from their own vertex; all four at zero make straight segments.
struct MaskPoint {
    Uuid id;
    double x = 0, y = 0;
    double inX = 0, inY = 0;
    double outX = 0, outY = 0;

    // The absolute control points: the segment from p to q runs through p.outControl() and
    // q.inControl().
    Vec2 outControl() const { return {x + outX, y + outY}; }
    Vec2 inControl() const { return {x + inX, y + inY}; }

    friend bool operator==(const MaskPoint&, const MaskPoint&) = default;
    static MaskPoint fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

// One mask of a layer. Every field is kept whatever the kind: the box is read only for
// rectangles and ellipses, `points` and `closed` only for pen masks. Stored as given: nothing
// is clamped, on making or on reading.
struct Mask {
    Uuid id;
    std::string name;
    MaskKind kind = MaskKind::rectangle;
    MaskMode mode = MaskMode::add;
    bool inverted = false;
    AnimProp1 feather;    // pixels of edge softness
    AnimProp1 opacity;    // percent
    AnimProp1 expansion;  // pixels grown outward on every side; negative shrinks
    AnimProp1 x;          // box corner with the smaller coordinates
    AnimProp1 y;
    AnimProp1 width;
    AnimProp1 height;
    std::vector<MaskPoint> points;  // path order
    bool closed = false;

    friend bool operator==(const Mask&, const Mask&) = default;
    // All fourteen keys are required, read in field order so the error names the first bad one.
    static Mask fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
