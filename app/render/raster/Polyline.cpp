/*
 * Flattens a Path into points by sampling curved segments at fixed steps, then cuts a stretch from
 * such a polyline by arc length. The trim builds a running length table once and maps each wrapped
 * percentage to a distance along it, interpolating inside the segment where that distance falls.
 */
#include "app/render/raster/Polyline.h"

#include <cmath>

namespace kavren::Raster {

namespace {

QPointF quadPoint(QPointF p0, QPointF c, QPointF p1, double t) {
    const double u = 1 - t;
    // Quadratic Bézier in Bernstein form: t = 0 gives p0 and t = 1 gives p1.
    return p0 * (u * u) + c * (2 * u * t) + p1 * (t * t);
}

QPointF cubicPoint(QPointF p0, QPointF c1, QPointF c2, QPointF p1, double t) {
    const double u = 1 - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t);
}

// A position in percent wrapped into [0, 100]; the remainder keeps the dividend's sign before
// negative results are lifted.
double wrapPercent(double v) {
    double r = std::fmod(v, 100.0);
    if (r < 0) r += 100;
    // An infinite input makes fmod give NaN, which falls back to 0.
    return std::isfinite(r) ? r : 0;
}

}  // namespace

Polyline samplePath(const Path& path) {
    Polyline out;
    for (const PathElement& e : path.elements()) {
        switch (e.kind) {
        case PathElement::Kind::move:
        case PathElement::Kind::line: out.push_back(e.p1); break;
        case PathElement::Kind::quad: {
            const QPointF from = out.empty() ? e.p1 : out.back();
            for (int k = 1; k <= 8; ++k) out.push_back(quadPoint(from, e.p1, e.p2, k / 8.0));
            break;
        }
        case PathElement::Kind::cubic: {
            const QPointF from = out.empty() ? e.p1 : out.back();
            for (int k = 1; k <= 10; ++k) out.push_back(cubicPoint(from, e.p1, e.p2, e.p3, k / 10.0));
            break;
        }
        case PathElement::Kind::close:
            // The copy is of the list's first point, not of the current subpath's start.
            if (!out.empty()) out.push_back(out.front());
            break;
        }
    }
    return out;
}

Polyline trimPolyline(const Polyline& points, double start, double end, double offset) {
    if (points.size() < 2) return points;
    if (!std::isfinite(start)) start = 0;
    if (!std::isfinite(end)) end = 100;
    if (!std::isfinite(offset)) offset = 0;

    const std::size_t n = points.size();
    std::vector<double> cum(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        const QPointF d = points[i] - points[i - 1];
        cum[i] = cum[i - 1] + std::hypot(d.x(), d.y());
    }
    const double length = cum.back();
    // Written as a negated comparison so a NaN length also returns early.
    if (!(length >= 0.001)) return points;
    // Taken modulo 100, a full span would land its end on its start and draw a dot.
    if (end - start >= 100) return points;

    // Example: length 200, start 10, end 30, offset 80 gives a = 180 and b = 20, as 110 wraps to
    // 10, so a > b and the stretch wraps.
    const double a = length * wrapPercent(offset + start) / 100;
    const double b = length * wrapPercent(offset + end) / 100;

    auto pointAt = [&](double d) {
        d = d < 0 ? 0 : (d > length ? length : d);
        for (std::size_t i = 1; i < n; ++i) {
            // The first point whose running length reaches d; a zero-length segment there yields
            // its start point.
            if (cum[i] >= d) {
                const double seg = cum[i] - cum[i - 1];
                if (seg > 0) {
                    const double t = (d - cum[i - 1]) / seg;
                    return points[i - 1] + (points[i] - points[i - 1]) * t;
                }
                return points[i - 1];
            }
        }
        return points.back();
    };
    // Only points strictly between the two distances, so the interpolated ends are not repeated.
    auto inner = [&](Polyline& out, double from, double to) {
        for (std::size_t i = 1; i < n; ++i)
            if (cum[i] > from && cum[i] < to) out.push_back(points[i]);
    };

    Polyline out;
    out.push_back(pointAt(a));
    if (a <= b) {
        inner(out, a, b);
    } else {
        inner(out, a, length);
        out.push_back(pointAt(length));
        out.push_back(pointAt(0));
        inner(out, 0, b);
    }
    out.push_back(pointAt(b));
    return out;
}

}  // namespace kavren::Raster
