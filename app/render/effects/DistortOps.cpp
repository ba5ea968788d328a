/*
 * Carries out the bump, twirl and affine-tile distortions. Bump and twirl share distortDisc, which
 * writes every pixel of the image's data united with the circle's box through generateRows. Inside
 * the circle it samples bilinearly at the centre plus an offset from the effect's source function,
 * and outside it copies the pixel's own texel. affineTile maps each output pixel to p / scale,
 * wraps the neighbouring grid texels into the pixel grid and blends them itself, so reads cross
 * the seams. Parameters that make a distortion do nothing, or that cannot be used, return the
 * input image.
 */
#include "app/render/effects/DistortOps.h"

#include <algorithm>
#include <cmath>

#include "app/render/effects/RowDriver.h"
#include "app/render/effects/Sampling.h"

namespace kavren::fx {

using img::Image;
using img::IRect;
using img::Rect;
using namespace img::simd;

namespace {

// NaN gives 1, and other values are held to [1, 1e9]: 0.3 gives 1 and infinity gives 1e9, so R
// stays finite and r / R is meaningful.
double radiusOf(double r) { return std::isnan(r) ? 1.0 : std::clamp(r, 1.0, 1e9); }

// Fills the circle's bounding box (with the image's own data outside the circle) by reading the
// image at source(dx, dy, r) + c for pixels whose offset (dx, dy) from c has length r < R.
template <class Source>
Image distortDisc(const Image& image, Vec2 c, double R, Source&& source) {
    const IRect disc = img::pixelsOf(Rect{c.x - R, c.y - R, c.x + R, c.y + R});
    // Pixels with data outside the circle are still written, by the outside branch.
    const IRect window = image.dataRect().united(disc);
    const Bilinear read(image);
    return generateRows(image.extent(), window, 4, [&](int y, int x0, int n, float* out) {
        const double dy = y + 0.5 - c.y;
        for (int i = 0; i < n; ++i) {
            const double dx = x0 + i + 0.5 - c.x;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r < R) {
                const Vec2 s = source(dx, dy, r);
                // With s = (dx, dy) the read point is exactly (x0 + i, y), the index the outside
                // branch copies, so an unmoved offset reproduces the pixel.
                store(out + 4 * i, read.at(c.x + s.x - 0.5, c.y + s.y - 0.5));
            } else {
                // Reached also for r exactly R, so the rim pixel keeps its own value.
                store(out + 4 * i, read.texel(x0 + i, y));
            }
        }
    });
}

}  // namespace

Image bumpDistortion(const Image& image, Vec2 c, double radius, double scale) {
    if (!std::isfinite(scale) || scale == 0 || !finite(c) || image.isEmpty()) return image;
    const double R = radiusOf(radius);
    return distortDisc(image, c, R, [&](double dx, double dy, double r) {
        // At r = 0 with scale 0.5, q = 1 and f = 0.5, so the centre reads half its offset (a
        // bulge); at r = R, q = 0 and f = 1.
        const double q = 1 - (r / R) * (r / R);
        const double f = 1 - scale * q * q;
        return Vec2{dx * f, dy * f};
    });
}

Image twirlDistortion(const Image& image, Vec2 c, double radius, double angle) {
    if (!std::isfinite(angle) || angle == 0 || !finite(c) || image.isEmpty()) return image;
    const double R = radiusOf(radius);
    return distortDisc(image, c, R, [&](double dx, double dy, double r) {
        const double t = 1 - r / R;
        // t rises from 0 at the rim to 1 at the centre; t²(3 − 2t) gives the full angle at t = 1
        // and half of it at t = 0.5.
        const double theta = angle * t * t * (3 - 2 * t);
        const double cs = std::cos(theta), sn = std::sin(theta);
        return Vec2{cs * dx + sn * dy, -sn * dx + cs * dy};
    });
}

Image affineTile(const Image& image, double scale) {
    const Rect& e = image.extent();
    // !(scale > 0) also refuses NaN.
    if (scale == 1 || !(scale > 0) || !std::isfinite(scale) || image.isEmpty() || !e.isFinite()) return image;
    // Beyond these the tiles are smaller than a pixel or larger than any picture.
    scale = std::clamp(scale, 1e-4, 1e4);
    const IRect grid = image.pixels();
    if (grid.isEmpty()) return image;
    const int W = grid.width(), H = grid.height();
    const Bilinear read(image);
    // C++ % keeps the sign of v − lo, so a negative remainder is moved up by size: v = −1, lo = 0,
    // size = 10 gives 9.
    const auto wrap = [](long long v, int lo, int size) {
        long long m = (v - lo) % size;
        return int(m < 0 ? m + size : m) + lo;
    };
    return generateRows(e, grid, 4, [&](int y, int x0, int n, float* out) {
        // Maps the row's centre to a source texel coordinate: scale 2, y = 3 gives v = 1.25, rows
        // 1 and 2, ty = 0.25.
        const double v = (y + 0.5) / scale - 0.5;
        const double fv = std::floor(v);
        const int j0 = wrap((long long)fv, grid.y0, H), j1 = wrap((long long)fv + 1, grid.y0, H);
        const f4 ty = splat(float(v - fv));
        for (int i = 0; i < n; ++i) {
            const double u = (x0 + i + 0.5) / scale - 0.5;
            const double fu = std::floor(u);
            const int i0 = wrap((long long)fu, grid.x0, W), i1 = wrap((long long)fu + 1, grid.x0, W);
            const f4 tx = splat(float(u - fu));
            // j1 is the row above j0 (y up), hence top.
            const f4 top = read.texel(i0, j1) * (1.0f - tx) + read.texel(i1, j1) * tx;
            const f4 bottom = read.texel(i0, j0) * (1.0f - tx) + read.texel(i1, j0) * tx;
            store(out + 4 * i, bottom * (1.0f - ty) + top * ty);
        }
    });
}

}  // namespace kavren::fx
