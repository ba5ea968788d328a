/*
 * Builds shape items and a shape layer's content, and converts both to and from JSON objects. A
 * shape item is either made with box from a kind and its sizes, or read back from a file. Each
 * write emits its keys alphabetically rather than in field order, matching the sorted objects of
 * the project file. The item list is read and written as a whole vector of ShapeItem.
 */
#include "model/project/ShapeContent.h"

#include <utility>

namespace kavren {

// Each call draws a fresh random id, so two boxes of equal kind and size are still distinct items.
// Points and origins are not set here and keep whatever the struct starts them with.
ShapeItem ShapeItem::box(ShapeItemKind kind, double width, double height, double cornerRadius) {
    ShapeItem item;
    item.id = Uuid::random();
    item.kind = kind;
    item.width = width;
    item.height = height;
    item.cornerRadius = cornerRadius;
    return item;
}

ShapeItem ShapeItem::fromJson(const Json& j) {
    ShapeItem item;
    item.id = json::required<Uuid>(j, "id");
    item.kind = json::required<ShapeItemKind>(j, "kind");
    item.width = json::required<double>(j, "width");
    item.height = json::required<double>(j, "height");
    item.cornerRadius = json::required<double>(j, "cornerRadius");
    // originX and originY are the only keys read with json::optional, so an item written without
    // them still loads; every other key is required.
    item.points = json::required<std::vector<MaskPoint>>(j, "points");
    item.originX = json::optional<double>(j, "originX");
    item.originY = json::optional<double>(j, "originY");
    return item;
}

void ShapeItem::write(json::Writer& out) const {
    json::put(out, "cornerRadius", cornerRadius);
    json::put(out, "height", height);
    json::put(out, "id", id);
    json::put(out, "kind", kind);
    json::put(out, "originX", originX);
    json::put(out, "originY", originY);
    json::put(out, "points", points);
    json::put(out, "width", width);
}

// The stroke width arrives as a plain number and is wrapped as a constant AnimProp1. The trim and
// repeater properties are not parameters, so they keep their member defaults.
ShapeContent::ShapeContent(std::vector<ShapeItem> items_, bool fillEnabled_, const RGBA& fill_, bool strokeEnabled_,
                           const RGBA& stroke_, double strokeWidth_, bool repeaterEnabled_)
    : items(std::move(items_)),
      fillEnabled(fillEnabled_),
      fill(fill_),
      strokeEnabled(strokeEnabled_),
      stroke(stroke_),
      strokeWidth(AnimProp1::constant(strokeWidth_)),
      repeaterEnabled(repeaterEnabled_) {}

ShapeContent ShapeContent::fromJson(const Json& j) {
    // All fifteen keys are read with json::required; unlike ShapeItem, content has no optional
    // key.
    ShapeContent c;
    c.items = json::required<std::vector<ShapeItem>>(j, "items");
    c.fillEnabled = json::required<bool>(j, "fillEnabled");
    c.fill = json::required<AnimColor>(j, "fill");
    c.strokeEnabled = json::required<bool>(j, "strokeEnabled");
    c.stroke = json::required<AnimColor>(j, "stroke");
    c.strokeWidth = json::required<AnimProp1>(j, "strokeWidth");
    c.trimStart = json::required<AnimProp1>(j, "trimStart");
    c.trimEnd = json::required<AnimProp1>(j, "trimEnd");
    c.trimOffset = json::required<AnimProp1>(j, "trimOffset");
    c.repeaterEnabled = json::required<bool>(j, "repeaterEnabled");
    c.repeaterCopies = json::required<AnimProp1>(j, "repeaterCopies");
    c.repeaterOffsetX = json::required<AnimProp1>(j, "repeaterOffsetX");
    c.repeaterOffsetY = json::required<AnimProp1>(j, "repeaterOffsetY");
    c.repeaterRotation = json::required<AnimProp1>(j, "repeaterRotation");
    c.repeaterScale = json::required<AnimProp1>(j, "repeaterScale");
    return c;
}

void ShapeContent::write(json::Writer& out) const {
    // The order is alphabetical, not field order: "fill" comes before "fillEnabled", and "trimEnd"
    // before "trimOffset" before "trimStart".
    json::put(out, "fill", fill);
    json::put(out, "fillEnabled", fillEnabled);
    json::put(out, "items", items);
    json::put(out, "repeaterCopies", repeaterCopies);
    json::put(out, "repeaterEnabled", repeaterEnabled);
    json::put(out, "repeaterOffsetX", repeaterOffsetX);
    json::put(out, "repeaterOffsetY", repeaterOffsetY);
    json::put(out, "repeaterRotation", repeaterRotation);
    json::put(out, "repeaterScale", repeaterScale);
    json::put(out, "stroke", stroke);
    json::put(out, "strokeEnabled", strokeEnabled);
    json::put(out, "strokeWidth", strokeWidth);
    json::put(out, "trimEnd", trimEnd);
    json::put(out, "trimOffset", trimOffset);
    json::put(out, "trimStart", trimStart);
}

}  // namespace kavren
