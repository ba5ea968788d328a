#pragma once

#include <optional>
#include <vector>

#include "model/animation/AnimProp.h"
#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/project/Mask.h"

namespace kavren {

enum class ShapeItemKind { rectangle, ellipse, path };

template <>
struct json::EnumTraits<ShapeItemKind> {
    static constexpr std::array<std::pair<ShapeItemKind, std::string_view>, 3> cases{{
        {ShapeItemKind::rectangle, "rectangle"},
        {ShapeItemKind::ellipse, "ellipse"},
        {ShapeItemKind::path, "path"},
    }};
};

// One vector item of a shape layer. Rectangles and ellipses use the box (and the origin);
// paths use `points`, always drawn closed.
struct ShapeItem {
    Uuid id;
    ShapeItemKind kind = ShapeItemKind::rectangle;
    double width = 0;
    double height = 0;
    double cornerRadius = 0;  // 0 or less: square corners
    std::vector<MaskPoint> points;
    // The box centre in the layer's raster; absent means the raster's centre.
    std::optional<double> originX;
    std::optional<double> originY;

    // A rectangle or ellipse box with a fresh id, no points and no origin.
    static ShapeItem box(ShapeItemKind kind, double width, double height, double cornerRadius);

    friend bool operator==(const ShapeItem&, const ShapeItem&) = default;
    // "originX"/"originY" may be missing or null; every other key is required.
    static ShapeItem fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

// The content of a shape layer: items with a shared fill, stroke, trim and repeater.
struct ShapeContent {
    std::vector<ShapeItem> items;
    bool fillEnabled = false;
    AnimColor fill;
    bool strokeEnabled = false;
    AnimColor stroke;
    AnimProp1 strokeWidth;
    AnimProp1 trimStart = AnimProp1::constant(0);  // percent of the path length
    AnimProp1 trimEnd = AnimProp1::constant(100);
    AnimProp1 trimOffset = AnimProp1::constant(0);
    bool repeaterEnabled = false;
    AnimProp1 repeaterCopies = AnimProp1::constant(3);
    AnimProp1 repeaterOffsetX = AnimProp1::constant(40);
    AnimProp1 repeaterOffsetY = AnimProp1::constant(0);
    AnimProp1 repeaterRotation = AnimProp1::constant(0);
    AnimProp1 repeaterScale = AnimProp1::constant(100);  // percent

    ShapeContent() = default;
    // Colours and width become constants; trim and repeater values take the defaults above.
    ShapeContent(std::vector<ShapeItem> items, bool fillEnabled, const RGBA& fill, bool strokeEnabled,
                 const RGBA& stroke, double strokeWidth, bool repeaterEnabled);

    friend bool operator==(const ShapeContent&, const ShapeContent&) = default;
    // All fifteen keys are required: the defaults above apply only to content made in memory.
    static ShapeContent fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
