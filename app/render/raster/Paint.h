#pragma once

// How the raster drawings fill and stroke. QPainter's defaults differ from what stored projects
// were made to look like, so every fill and stroke goes through here: non-zero winding fills,
// strokes with flat caps and miter joins that turn into bevels past a miter ratio of 10, no stroke
// ever at width 0 (Qt would draw a one-pixel cosmetic line), and colours clamped into [0, 1].

#include <vector>

#include <QColor>
#include <QPointF>

#include "model/core/Values.h"

class QPainter;

namespace kavren::Raster {

class Path;

// The ratio of a miter's length to the line width beyond which a join is bevelled.
inline constexpr double kMiterLimit = 10;
// Stroke widths are held below this: a wider line already covers any canvas, and unbounded widths
// overflow the stroker's arithmetic.
inline constexpr double kMaxStrokeWidth = 1e5;

// An sRGB colour with each channel clamped into [0, 1]; NaN counts as 0.
QColor toQColor(const RGBA& color);

// Fills with the non-zero winding rule. A path with a coordinate that is not finite draws nothing.
void fillPath(QPainter& painter, const Path& path, const RGBA& color);

// Strokes with flat caps and miter joins. A width that is not above 0 (or is NaN) draws nothing;
// widths are held to kMaxStrokeWidth.
void strokePath(QPainter& painter, const Path& path, const RGBA& color, double width);

// Strokes the open polyline through `points` with round caps and miter joins. Points that all
// coincide draw a dot of the line's width, as a zero-length round-capped line should. Fewer than
// 2 points, a width not above 0 or a point that is not finite draw nothing.
void strokePolyline(QPainter& painter, const std::vector<QPointF>& points, const RGBA& color, double width);

// Fills the ellipse inscribed in (x, y, w, h). Nothing when a value is not finite.
void fillEllipse(QPainter& painter, double x, double y, double w, double h, const RGBA& color);

}  // namespace kavren::Raster
