/*
 * Rasterises one mask as opaque white on a transparent canvas made by drawImage. The expansion is
 * evaluated once and then applied by kind: box masks grow their normalized box on every side, and
 * pen masks scale their points about the centroid through expanded before the outline is filled.
 * Every animated property is read at the same time and seed.
 */
#include "app/render/raster/SingleMask.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/Paint.h"
#include "app/render/raster/Path.h"
#include "model/animation/Evaluate.h"

namespace kavren::Raster {

namespace {

// Diameter in pixels of the dot drawn for a pen mask with a single point.
constexpr double kSinglePointDot = 4;

}  // namespace

std::vector<MaskPoint> expanded(const std::vector<MaskPoint>& points, double amount) {
    // The negated comparison also sends a NaN amount back unchanged.
    if (!(std::fabs(amount) > 0.01) || !std::isfinite(amount) || points.empty()) return points;
    double cx = 0, cy = 0;
    for (const MaskPoint& p : points) cx += p.x, cy += p.y;
    cx /= double(points.size());
    cy /= double(points.size());
    double farthest = 0;
    for (const MaskPoint& p : points) farthest = std::max(farthest, std::hypot(p.x - cx, p.y - cy));
    // Past the centroid a shrink would turn the outline inside out; it stops at a point.
    const double f = std::max(0.0, amount / std::max(1.0, farthest) + 1);
    std::vector<MaskPoint> out = points;
    for (MaskPoint& p : out) {
        p.x = (p.x - cx) * f + cx;
        p.y = (p.y - cy) * f + cy;
    }
    return out;
}

std::optional<img::Image> singleMask(const Mask& mask, int width, int height, double time, double seed) {
    return drawImage(width, height, [&](QPainter& painter) {
        const RGBA white{1, 1, 1, 1};
        // Evaluated once here so both branches grow by the same amount.
        const double e = evaluateProp(mask.expansion, time, seed);
        switch (mask.kind) {
        case MaskKind::rectangle:
        case MaskKind::ellipse: {
            const double x = evaluateProp(mask.x, time, seed), y = evaluateProp(mask.y, time, seed);
            const double w = evaluateProp(mask.width, time, seed), h = evaluateProp(mask.height, time, seed);
            // Grown on the box as it covers the layer, so that a shrink past its size leaves
            // nothing rather than a box turned inside out.
            const QRectF base = normalizedBox(x, y, w, h);
            // Example: box (10, 10, 100, 50) with e = 5 becomes (5, 5, 110, 60); with e = −30 its
            // height is −10 and nothing is drawn.
            const QRectF box(base.x() - e, base.y() - e, base.width() + 2 * e, base.height() + 2 * e);
            // Written negated so that a NaN size also draws nothing.
            if (!(box.width() > 0 && box.height() > 0)) break;
            fillPath(painter, mask.kind == MaskKind::rectangle ? rectanglePath(box) : ellipsePath(box), white);
            break;
        }
        case MaskKind::pen: {
            const std::vector<MaskPoint> pts = expanded(mask.points, e);
            if (pts.empty()) break;
            // One point cannot form a path, so a dot is centred on it instead.
            if (pts.size() == 1) {
                const double r = kSinglePointDot / 2;
                fillEllipse(painter, pts[0].x - r, pts[0].y - r, kSinglePointDot, kSinglePointDot, white);
                break;
            }
            fillPath(painter, bezierPath(pts, mask.closed), white);
            break;
        }
        }
    });
}

}  // namespace kavren::Raster
