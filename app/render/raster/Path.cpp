/*
 * Records a path as a flat list of elements and builds the standard outlines from them:
 * rectangles, rounded rectangles, ellipses and chains of cubic Bézier segments. Each builder
 * appends its elements in drawing order, which fixes where the outline starts and which way it
 * runs, the reference that sampling and trimming later measure from. The list becomes a
 * QPainterPath only at paint time, so quadratic segments stay distinct until then.
 */
#include "app/render/raster/Path.h"

#include <algorithm>
#include <cmath>

namespace kavren::Raster {

namespace {

// The handle length, as a share of the radius, of a cubic that best follows a quarter circle.
constexpr double kKappa = 0.5522847498307936;

bool finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

}  // namespace

void Path::moveTo(QPointF p) { elements_.push_back({PathElement::Kind::move, p, {}, {}}); }
void Path::lineTo(QPointF p) { elements_.push_back({PathElement::Kind::line, p, {}, {}}); }
void Path::quadTo(QPointF control, QPointF end) { elements_.push_back({PathElement::Kind::quad, control, end, {}}); }
void Path::cubicTo(QPointF control1, QPointF control2, QPointF end) {
    elements_.push_back({PathElement::Kind::cubic, control1, control2, end});
}
void Path::close() { elements_.push_back({PathElement::Kind::close, {}, {}, {}}); }

bool Path::isFinite() const {
    return std::all_of(elements_.begin(), elements_.end(),
                       [](const PathElement& e) { return finite(e.p1) && finite(e.p2) && finite(e.p3); });
}

QPainterPath Path::toPainterPath() const {
    QPainterPath out;
    // Winding fill, so overlapping or self-crossing subpaths fill as one area rather than leaving
    // the holes an even-odd fill would.
    out.setFillRule(Qt::WindingFill);
    for (const PathElement& e : elements_) {
        switch (e.kind) {
        case PathElement::Kind::move: out.moveTo(e.p1); break;
        case PathElement::Kind::line: out.lineTo(e.p1); break;
        case PathElement::Kind::quad: out.quadTo(e.p1, e.p2); break;
        case PathElement::Kind::cubic: out.cubicTo(e.p1, e.p2, e.p3); break;
        case PathElement::Kind::close: out.closeSubpath(); break;
        }
    }
    return out;
}

QRectF normalizedBox(double x, double y, double w, double h) {
    // Example: x = 10, w = −4 gives a left edge of 6 and a width of 4.
    const double x0 = std::min(x, x + w), y0 = std::min(y, y + h);
    return QRectF(x0, y0, std::fabs(w), std::fabs(h));
}

Path rectanglePath(const QRectF& box) {
    Path path;
    path.moveTo(box.topLeft());
    path.lineTo(box.topRight());
    path.lineTo(box.bottomRight());
    path.lineTo(box.bottomLeft());
    path.close();
    return path;
}

Path roundedRectanglePath(const QRectF& box, double radius) {
    // Example: a 100 × 40 box with radius 30 is held to r = 20, so the short sides become full
    // half circles; a negative radius fails the next test and gives the plain rectangle.
    const double r = std::min({radius, box.width() / 2, box.height() / 2});
    if (!(r > 0)) return rectanglePath(box);
    const double x0 = box.left(), y0 = box.top(), x1 = box.right(), y1 = box.bottom();
    const double k = r * kKappa;
    Path path;
    // Starts just right of the top-left arc and runs clockwise on the y-down canvas: top edge,
    // top-right arc, right edge and on round, the last arc ending at this start point.
    path.moveTo({x0 + r, y0});
    path.lineTo({x1 - r, y0});
    path.cubicTo({x1 - r + k, y0}, {x1, y0 + r - k}, {x1, y0 + r});
    path.lineTo({x1, y1 - r});
    path.cubicTo({x1, y1 - r + k}, {x1 - r + k, y1}, {x1 - r, y1});
    path.lineTo({x0 + r, y1});
    path.cubicTo({x0 + r - k, y1}, {x0, y1 - r + k}, {x0, y1 - r});
    path.lineTo({x0, y0 + r});
    path.cubicTo({x0, y0 + r - k}, {x0 + r - k, y0}, {x0 + r, y0});
    path.close();
    return path;
}

Path ellipsePath(const QRectF& box) {
    const double cx = box.center().x(), cy = box.center().y();
    const double rx = box.width() / 2, ry = box.height() / 2;
    // Separate handle lengths per axis scale the circle approximation to the box's width and
    // height.
    const double kx = rx * kKappa, ky = ry * kKappa;
    Path path;
    path.moveTo({cx + rx, cy});
    path.cubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    path.cubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    path.cubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    path.cubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    path.close();
    return path;
}

Path bezierPath(const std::vector<MaskPoint>& points, bool closed) {
    Path path;
    if (points.empty()) return path;
    auto at = [](Vec2 v) { return QPointF(v.x, v.y); };
    // One point gives just the move, plus, when closed, a segment from that point back to itself.
    path.moveTo({points.front().x, points.front().y});
    for (std::size_t k = 1; k < points.size(); ++k)
        path.cubicTo(at(points[k - 1].outControl()), at(points[k].inControl()), {points[k].x, points[k].y});
    if (closed) {
        path.cubicTo(at(points.back().outControl()), at(points.front().inControl()),
                     {points.front().x, points.front().y});
        path.close();
    }
    return path;
}

}  // namespace kavren::Raster
