#pragma once

// Shape content for the raster tests: items and content in one line each.

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "model/project/ShapeContent.h"

namespace kavren::Raster::test {

inline const RGBA kRed{1, 0, 0, 1};
inline const RGBA kBlue{0, 0, 1, 1};

inline ShapeItem boxItem(ShapeItemKind kind, double w, double h, std::optional<double> ox = std::nullopt,
                         std::optional<double> oy = std::nullopt, double radius = 0) {
    ShapeItem item;
    item.kind = kind;
    item.width = w, item.height = h, item.cornerRadius = radius;
    item.originX = ox, item.originY = oy;
    return item;
}

inline ShapeItem pathItem(const std::vector<std::pair<double, double>>& points) {
    ShapeItem item;
    item.kind = ShapeItemKind::path;
    for (auto [x, y] : points) {
        MaskPoint p;
        p.x = x, p.y = y;
        item.points.push_back(p);
    }
    return item;
}

// Filled in red only.
inline ShapeContent filled(std::vector<ShapeItem> items) {
    return ShapeContent(std::move(items), true, kRed, false, kBlue, 0, false);
}

// Stroked in blue only.
inline ShapeContent stroked(std::vector<ShapeItem> items, double width) {
    return ShapeContent(std::move(items), false, kRed, true, kBlue, width, false);
}

// The five-pointed star drawn by joining every second vertex: its inner pentagon has winding
// number 2, inside for the non-zero rule and outside for the even-odd one.
inline ShapeItem pentagram(double cx, double cy, double r) {
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k < 5; ++k) {
        const double a = (-90.0 + 144.0 * k) * std::numbers::pi / 180;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pathItem(pts);
}

}  // namespace kavren::Raster::test
