/*
 * Wraps QPainter fills and strokes so that non-finite geometry and non-positive widths draw
 * nothing and colour channels are clamped. makePen gives every stroke the same width cap, join
 * style and miter limit.
 */
#include "app/render/raster/Paint.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "app/render/raster/Path.h"

namespace kavren::Raster {

namespace {

// E.g. 1.4 gives 1 and -0.2 gives 0.
double channelUnit(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN fails v > 0

QPen makePen(const RGBA& color, double width, Qt::PenCapStyle cap) {
    // Qt's plain MiterJoin clips long miters at a distance instead of bevelling them; the SVG
    // variant bevels once miter length / width exceeds the limit, which is the look we keep.
    QPen pen(toQColor(color), std::min(width, kMaxStrokeWidth), Qt::SolidLine, cap, Qt::SvgMiterJoin);
    pen.setMiterLimit(kMiterLimit);
    // A non-cosmetic pen scales with the painter's transform, so the width is in user units.
    pen.setCosmetic(false);
    return pen;
}

bool allFinite(const std::vector<QPointF>& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
}

}  // namespace

QColor toQColor(const RGBA& color) {
    return QColor::fromRgbF(float(channelUnit(color.r)), float(channelUnit(color.g)), float(channelUnit(color.b)),
                            float(channelUnit(color.a)));
}

void fillPath(QPainter& painter, const Path& path, const RGBA& color) {
    if (path.isEmpty() || !path.isFinite()) return;
    painter.fillPath(path.toPainterPath(), toQColor(color));
}

void strokePath(QPainter& painter, const Path& path, const RGBA& color, double width) {
    // Written as !(width > 0) so that a NaN width is refused as well.
    if (!(width > 0) || path.isEmpty() || !path.isFinite()) return;
    painter.strokePath(path.toPainterPath(), makePen(color, width, Qt::FlatCap));
}

void strokePolyline(QPainter& painter, const std::vector<QPointF>& points, const RGBA& color, double width) {
    if (points.size() < 2 || !(width > 0) || !allFinite(points)) return;
    // When every point equals the first, the line has no length: a circle of diameter w centred on
    // that point stands in for its round caps, e.g. width 4 at (10, 10) fills (8, 8, 4, 4).
    const bool degenerate =
        std::all_of(points.begin() + 1, points.end(), [&](const QPointF& p) { return p == points.front(); });
    if (degenerate) {
        const double w = std::min(width, kMaxStrokeWidth);
        fillEllipse(painter, points.front().x() - w / 2, points.front().y() - w / 2, w, w, color);
        return;
    }
    // Saved and restored so the pen and brush set here do not reach the caller's later drawing,
    // keeping the painter balanced as DrawStep requires.
    painter.save();
    painter.setPen(makePen(color, width, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), int(points.size()));
    painter.restore();
}

void fillEllipse(QPainter& painter, double x, double y, double w, double h, const RGBA& color) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    painter.fillPath(path, toQColor(color));
}

}  // namespace kavren::Raster
