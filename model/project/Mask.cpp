/*
 * Gives mask modes their display titles and moves masks and their Bézier points between JSON and
 * the model. Reading requires every key and takes the keys in field order. Writing puts the keys
 * in alphabetical order, so written key order differs from field order. Nested values (the
 * animated properties, the enums and the point list) go through their own readers and writers via
 * `json::required` and `json::put`.
 */
#include "model/project/Mask.h"

namespace kavren {

std::string_view title(MaskMode mode) {
    switch (mode) {
    case MaskMode::add: return "Add";
    case MaskMode::subtract: return "Subtract";
    case MaskMode::intersect: return "Intersect";
    }
    // Reached only by a value that no case names; the result is then an empty view.
    return {};
}

// Every handle key is required, even when zero, so a point record with only "x" and "y" fails to
// read.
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

void MaskPoint::write(json::Writer& out) const {
    json::put(out, "id", id);
    json::put(out, "inX", inX);
    json::put(out, "inY", inY);
    json::put(out, "outX", outX);
    json::put(out, "outY", outY);
    json::put(out, "x", x);
    json::put(out, "y", y);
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
    // These last two keys are required for rectangles and ellipses too, even though only pen masks
    // use them.
    m.points = json::required<std::vector<MaskPoint>>(j, "points");
    m.closed = json::required<bool>(j, "closed");
    return m;
}

// Keys are written alphabetically, not in the order `fromJson` reads them.
void Mask::write(json::Writer& out) const {
    json::put(out, "closed", closed);
    json::put(out, "expansion", expansion);
    json::put(out, "feather", feather);
    json::put(out, "height", height);
    json::put(out, "id", id);
    json::put(out, "inverted", inverted);
    json::put(out, "kind", kind);
    json::put(out, "mode", mode);
    json::put(out, "name", name);
    json::put(out, "opacity", opacity);
    json::put(out, "points", points);
    json::put(out, "width", width);
    json::put(out, "x", x);
    json::put(out, "y", y);
}

}  // namespace kavren
