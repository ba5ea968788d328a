/*
 * Turns a shape layer's items into paths, evaluates its fill, stroke, trim and repeater values at
 * one moment, and paints them. shapeFrame gathers every evaluated value the picture depends on;
 * drawShapeFrame prepares each item's path, and its cut polyline when trimmed, once, then draws
 * the prepared items, under each copy's transform when the repeater is on. drawShape paints a
 * single copy from the same helpers, and shape wraps drawShapeCopies on a canvas of its own.
 */
#include "app/render/raster/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include <QPainter>
#include <QTransform>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/Paint.h"
#include "app/render/raster/Polyline.h"
#include "model/animation/Evaluate.h"

namespace kavren::Raster {

namespace {

// The trim counts as off within this distance of its untrimmed values.
constexpr double kTrimTolerance = 0.4;
// Added to the seed for the stroke colour, so the stroke is evaluated under a seed of its own
// rather than the fill's.
constexpr double kStrokeColorSeedOffset = 5;

ShapeStyle evaluateStyle(const ShapeContent& content, double time, double seed) {
    ShapeStyle s;
    // A trim value that is not finite counts as its untrimmed value, here as in the cut itself.
    auto read = [&](const AnimProp1& prop, double untrimmed) {
        const double v = evaluateProp(prop, time, seed);
        return std::isfinite(v) ? v : untrimmed;
    };
    s.trimStart = read(content.trimStart, 0);
    s.trimEnd = read(content.trimEnd, 100);
    s.trimOffset = read(content.trimOffset, 0);
    // Example: start 0.3, end 99.8 and offset 0 are each within 0.4 of 0, 100 and 0, so the shape
    // draws untrimmed, fill included.
    s.trimmed = !(std::fabs(s.trimStart) < kTrimTolerance && std::fabs(s.trimEnd - 100) < kTrimTolerance &&
                  std::fabs(s.trimOffset) < kTrimTolerance);
    s.fill = content.fill.evaluated(time, seed);
    s.stroke = content.stroke.evaluated(time, seed + kStrokeColorSeedOffset);
    const double sw = evaluateProp(content.strokeWidth, time, seed);
    // A negative or NaN width becomes 0, which leaves an untrimmed shape without a stroke.
    s.strokeWidth = sw > 0 ? sw : 0;
    return s;
}

struct PreparedItem {
    Path path;
    Polyline trimmed;  // only for a trimmed style
};

std::vector<PreparedItem> prepareItems(const std::vector<ShapeItem>& shapeItems, bool strokeEnabled,
                                       const ShapeStyle& style, int width, int height) {
    std::vector<PreparedItem> items;
    items.reserve(shapeItems.size());
    for (const ShapeItem& item : shapeItems) {
        PreparedItem p{itemPath(item, width, height), {}};
        // Paths that are empty or not finite get no polyline, so a trimmed style draws nothing for
        // them.
        if (style.trimmed && strokeEnabled && !p.path.isEmpty() && p.path.isFinite())
            p.trimmed = trimPolyline(samplePath(p.path), style.trimStart, style.trimEnd, style.trimOffset);
        items.push_back(std::move(p));
    }
    return items;
}

void drawItems(bool fillEnabled, bool strokeEnabled, const ShapeStyle& style, const std::vector<PreparedItem>& items,
               QPainter& painter) {
    for (const PreparedItem& item : items) {
        if (item.path.isEmpty()) continue;
        if (!style.trimmed) {
            if (fillEnabled) fillPath(painter, item.path, style.fill);
            if (strokeEnabled && style.strokeWidth > 0) strokePath(painter, item.path, style.stroke, style.strokeWidth);
        } else if (strokeEnabled && item.trimmed.size() >= 2) {
            // At least 1 pixel wide, so a trimmed stroke of width 0 still shows.
            strokePolyline(painter, item.trimmed, style.stroke, std::max(1.0, style.strokeWidth));
        }
    }
}

// cos and sin of an angle in degrees, exact at multiples of 90 so that square turns stay on the
// pixel grid.
std::pair<double, double> cosSinDegrees(double degrees) {
    const double d = std::fmod(degrees, 360.0);
    // fmod keeps the dividend's sign, hence the paired negative cases: 450 becomes 90 and −90
    // gives (0, −1).
    if (d == 0) return {1, 0};
    if (d == 90 || d == -270) return {0, 1};
    if (d == 180 || d == -180) return {-1, 0};
    if (d == 270 || d == -90) return {0, -1};
    const double rad = d * std::numbers::pi / 180;
    return {std::cos(rad), std::sin(rad)};
}

// Copy i: moved by i offsets, turned by i rotations and scaled by the i-th power of the scale
// about the centre: p ↦ c + i·offset + k·R(p − c). Nothing when a value is not finite (Qt would
// warn and ignore the step instead).
std::optional<QTransform> copyTransform(int i, double cx, double cy, double ox, double oy, double rotation,
                                        double scale) {
    if (i == 0) return QTransform();  // untransformed even when the repeater's values are not finite
    // Example: scale 50 and i = 3 give k = 0.5³ = 0.125.
    const double k = std::pow(scale / 100, i);
    const auto [c, s] = cosSinDegrees(rotation * i);
    const double m11 = k * c, m12 = k * s, m21 = -k * s, m22 = k * c;
    // Chosen so the centre lands on itself plus i offsets: QTransform maps (cx, cy) to (m11·cx +
    // m21·cy + dx, m12·cx + m22·cy + dy), which equals (cx + ox·i, cy + oy·i).
    const double dx = cx + ox * i - (m11 * cx + m21 * cy);
    const double dy = cy + oy * i - (m12 * cx + m22 * cy);
    for (double v : {m11, m12, m21, m22, dx, dy})
        if (!std::isfinite(v)) return std::nullopt;
    return QTransform(m11, m12, m21, m22, dx, dy);
}

}  // namespace

int repeaterCopyCount(const ShapeContent& content, double time, double seed) {
    if (!content.repeaterEnabled) return 1;
    // std::round takes halves away from zero, so 2.5 copies give 3; NaN fails the test below and
    // gives 1.
    const double c = std::round(evaluateProp(content.repeaterCopies, time, seed));
    if (!(c >= 1)) return 1;
    return c < kMaxRepeaterCopies ? static_cast<int>(c) : kMaxRepeaterCopies;
}

Path itemPath(const ShapeItem& item, int width, int height) {
    switch (item.kind) {
    case ShapeItemKind::rectangle:
    case ShapeItemKind::ellipse: {
        // An absent origin centres the item: a 100 × 50 canvas puts it at (50, 25).
        const double ox = item.originX.value_or(width * 0.5);
        const double oy = item.originY.value_or(height * 0.5);
        const QRectF box = normalizedBox(ox - item.width / 2, oy - item.height / 2, item.width, item.height);
        if (item.kind == ShapeItemKind::ellipse) return ellipsePath(box);
        return item.cornerRadius > 0 ? roundedRectanglePath(box, item.cornerRadius) : rectanglePath(box);
    }
    case ShapeItemKind::path: return bezierPath(item.points, true);
    }
    // Reached only for a kind outside the listed cases; the empty path is skipped when drawn.
    return {};
}

void drawShape(const ShapeContent& content, QPainter& painter, int width, int height, double time, double seed) {
    if (content.items.empty()) return;
    const ShapeStyle style = evaluateStyle(content, time, seed);
    drawItems(content.fillEnabled, content.strokeEnabled, style,
              prepareItems(content.items, content.strokeEnabled, style, width, height), painter);
}

ShapeFrame shapeFrame(const ShapeContent& content, int width, int height, double time, double seed) {
    ShapeFrame f;
    f.width = width;
    f.height = height;
    // Empty content keeps only the size, so empty frames on the same canvas compare equal.
    if (content.items.empty()) return f;
    f.items = content.items;
    f.fillEnabled = content.fillEnabled;
    f.strokeEnabled = content.strokeEnabled;
    f.style = evaluateStyle(content, time, seed);
    f.copies = repeaterCopyCount(content, time, seed);
    // With the repeater off its fields keep their defaults, so changes to its unused values leave
    // frames equal.
    if (content.repeaterEnabled) {
        f.repeated = true;
        f.offsetX = evaluateProp(content.repeaterOffsetX, time, seed);
        f.offsetY = evaluateProp(content.repeaterOffsetY, time, seed);
        f.rotation = evaluateProp(content.repeaterRotation, time, seed);
        f.scale = evaluateProp(content.repeaterScale, time, seed);
    }
    return f;
}

void drawShapeFrame(const ShapeFrame& frame, QPainter& painter) {
    if (frame.items.empty()) return;
    // A copy's drawing depends on nothing that changes between copies, so it is prepared once
    // and drawn under each copy's transform.
    const std::vector<PreparedItem> items =
        prepareItems(frame.items, frame.strokeEnabled, frame.style, frame.width, frame.height);
    if (!frame.repeated) {
        drawItems(frame.fillEnabled, frame.strokeEnabled, frame.style, items, painter);
        return;
    }
    // The canvas is at least one pixel a side.
    const double cx = std::max(frame.width, 1) * 0.5, cy = std::max(frame.height, 1) * 0.5;
    // Copy 0 is the items untransformed; each later copy paints over the earlier ones.
    for (int i = 0; i < frame.copies; ++i) {
        const std::optional<QTransform> t =
            copyTransform(i, cx, cy, frame.offsetX, frame.offsetY, frame.rotation, frame.scale);
        if (!t) continue;
        painter.save();
        // Combined with the painter's current transform, so any transform the caller set still
        // applies to every copy.
        painter.setWorldTransform(*t, true);
        drawItems(frame.fillEnabled, frame.strokeEnabled, frame.style, items, painter);
        // Restoring before the next copy keeps copies from compounding and leaves the painter as
        // it was given.
        painter.restore();
    }
}

void drawShapeCopies(const ShapeContent& content, QPainter& painter, int width, int height, double time, double seed) {
    drawShapeFrame(shapeFrame(content, width, height, time, seed), painter);
}

std::optional<img::Image> shape(const ShapeContent& content, int width, int height, double time, double seed) {
    return drawImage(width, height,
                     [&](QPainter& painter) { drawShapeCopies(content, painter, width, height, time, seed); });
}

}  // namespace kavren::Raster
