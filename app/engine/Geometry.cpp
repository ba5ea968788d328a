/*
 * Implements cropping, moving, affine transforms and corner pins, reducing each to a view of the
 * same buffer where it can (crop, whole-pixel shift, constant image) and otherwise to a call of
 * resample. Resampling works backwards: each path builds the 3×3 row-major matrix (element 3·i +
 * j) taking output points to source points, the output extent, and a pixel window bounding where
 * source content can land. planCornerPin stops just before resample, so cornerPin is that plan
 * followed by resample.
 */
#include "app/engine/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/engine/Resample.h"

namespace kavren::img {

namespace {

// Row-major product p·q; on column vectors multiply(p, q) applies q first, then p.
Mat3 multiply(const Mat3& p, const Mat3& q) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[3 * i + j] = p[3 * i] * q[j] + p[3 * i + 1] * q[3 + j] + p[3 * i + 2] * q[6 + j];
    return r;
}

// Inverse by cofactors: c0, c1, c2 are the first row's cofactors, which give the determinant; the
// other entries form the adjugate's remaining elements. A zero or non-finite determinant, or any
// non-finite entry, gives nothing.
std::optional<Mat3> invert(const Mat3& m) {
    const double c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8], c2 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c0 + m[1] * c1 + m[2] * c2;
    if (!std::isfinite(det) || det == 0.0) return std::nullopt;
    const double k = 1.0 / det;
    Mat3 r{c0 * k, (m[2] * m[7] - m[1] * m[8]) * k, (m[1] * m[5] - m[2] * m[4]) * k,
           c1 * k, (m[0] * m[8] - m[2] * m[6]) * k, (m[2] * m[3] - m[0] * m[5]) * k,
           c2 * k, (m[1] * m[6] - m[0] * m[7]) * k, (m[0] * m[4] - m[1] * m[3]) * k};
    for (double v : r)
        if (!std::isfinite(v)) return std::nullopt;
    return r;
}

Rect boundsOf(const std::array<Vec2, 4>& p) {
    Rect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Vec2& q : p) {
        r.x0 = std::min(r.x0, q.x), r.x1 = std::max(r.x1, q.x);
        r.y0 = std::min(r.y0, q.y), r.y1 = std::max(r.y1, q.y);
    }
    return r;
}

// With y up, the order is bottom left, bottom right, top right, top left, the same order
// planCornerPin gives the target corners.
std::array<Vec2, 4> cornersOf(const Rect& r) { return {{{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}}; }

// The magnitude bound keeps the later int conversion in range; for example 3.0000000002 counts as
// 3, 3.001 does not.
bool nearInteger(double v) { return std::fabs(v - std::nearbyint(v)) <= 1e-9 && std::fabs(v) < double(1 << 30); }

}  // namespace

// x' = cos·x − sin·y, y' = sin·x + cos·y.
Affine Affine::rotation(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

// Substitutes this map into `next`: x'' = n.a·(a·x + c·y + tx) + n.c·(b·x + d·y + ty) + n.tx, and
// likewise for y''.
Affine Affine::then(const Affine& n) const {
    return {n.a * a + n.c * b, n.b * a + n.d * b,          n.a * c + n.c * d,
            n.b * c + n.d * d, n.a * tx + n.c * ty + n.tx, n.b * tx + n.d * ty + n.ty};
}

std::optional<Affine> Affine::inverted() const {
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
    const double k = 1.0 / det;
    // The inverse linear part, with the translation mapped back through it and negated.
    Affine r{d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
    for (double v : {r.a, r.b, r.c, r.d, r.tx, r.ty})
        if (!std::isfinite(v)) return std::nullopt;
    return r;
}

Image crop(const Image& image, const Rect& rect) {
    if (rect.contains(image.extent())) return image;
    return image.withExtent(image.extent().intersected(rect));
}

Image translate(const Image& image, double dx, double dy, const Rect& region) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || image.isEmpty()) return {};
    // Whole-pixel moves only shift the window and extent; the buffer is shared.
    if (nearInteger(dx) && nearInteger(dy)) {
        const Image moved = image.shifted(int(std::nearbyint(dx)), int(std::nearbyint(dy)));
        return crop(moved, region);
    }
    return transform(image, Affine::translation(dx, dy), region);
}

Image transform(const Image& image, const Affine& m, const Rect& region) {
    if (image.isEmpty()) return {};
    const std::optional<Affine> inv = m.inverted();
    if (!inv) return {};
    // A pure translation goes through translate, whose whole-pixel branch makes a view; a
    // fractional one falls through to the general resample below.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) {
        if (m.tx == 0 && m.ty == 0) return crop(image, region);
        if (nearInteger(m.tx) && nearInteger(m.ty)) return translate(image, m.tx, m.ty, region);
    }
    const Rect& e = image.extent();
    const bool infiniteExtent = !e.isFinite();
    // Only when the colour fills every pixel of the extent; a constant with a smaller window would
    // need its edge mapped.
    if (infiniteExtent && image.isConstant() && image.window() == image.pixels()) {
        // One colour everywhere stays one colour everywhere.
        return Image::constant(image.constantColor(), e.intersected(region));
    }
    auto mapped = [&](const Rect& r) {
        std::array<Vec2, 4> c = cornersOf(r);
        for (Vec2& p : c) p = m.map(p);
        return boundsOf(c);
    };
    // An infinite extent stays infinite under any invertible map, so only finite extents are
    // mapped by their corners' bounding box.
    const Rect extent = (infiniteExtent ? Rect::infinite() : mapped(e)).intersected(region);
    const IRect data = image.dataRect();
    if (extent.isEmpty()) return {};
    if (data.isEmpty()) return Image::transparent(extent);
    // The data rectangle grown by one pixel, since bilinear sampling lets a source pixel reach
    // outputs up to a pixel from its centre.
    const IRect window = pixelsOf(mapped(Rect::of(data.grown(1, 1))));
    // Affine's fields written as row-major rows: source x = inv.a·x' + inv.c·y' + inv.tx.
    const Mat3 inverse{inv->a, inv->c, inv->tx, inv->b, inv->d, inv->ty, 0, 0, 1};
    return resample(image, inverse, extent, window);
}

Image cornerPin(const Image& image, const Corners& corners, const Rect& region) {
    const CornerPinPlan p = planCornerPin(image, corners, region);
    return p.done ? *p.done : resample(image, p.inverse, p.extent, p.window);
}

CornerPinPlan planCornerPin(const Image& image, const Corners& q, const Rect& region) {
    // A finished plan: the image in `done`, the resampling fields left empty.
    const auto done = [](Image im) { return CornerPinPlan{std::move(im), {}, {}, {}}; };
    const Rect& e = image.extent();
    if (image.isEmpty() || !e.isFinite()) return done({});
    const std::array<Vec2, 4> dst{q.bottomLeft, q.bottomRight, q.topRight, q.topLeft};
    for (const Vec2& p : dst)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return done({});

    // The extent's own corners moved by whole pixels: no resampling at all.
    const std::array<Vec2, 4> src = cornersOf(e);
    // A shift only if every corner moves by the same offset (within 1e-9) and that offset is whole
    // pixels.
    const double dx = dst[0].x - src[0].x, dy = dst[0].y - src[0].y;
    bool shift = nearInteger(dx) && nearInteger(dy);
    for (int i = 1; i < 4 && shift; ++i)
        shift = std::fabs(dst[i].x - src[i].x - dx) <= 1e-9 && std::fabs(dst[i].y - src[i].y - dy) <= 1e-9;
    if (shift) return done(translate(image, dx, dy, region));

    // The quad must have area and be convex: every turn the same way round.
    double area = 0;
    // The shoelace sum (twice the signed area) and the sign of each corner's turn, both over the
    // quad in corner order.
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = dst[std::size_t(i)], b = dst[std::size_t((i + 1) % 4)], c = dst[std::size_t((i + 2) % 4)];
        area += a.x * b.y - b.x * a.y;
        const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        positive += turn > 0, negative += turn < 0;
    }
    const double scale = std::max(boundsOf(dst).width(), boundsOf(dst).height());
    // The area is tested against the quad's size: with a 1000-pixel bounding box it must exceed
    // 1e-3. The negated comparison also rejects a NaN area.
    if (!(std::fabs(area) * 0.5 > 1e-9 * std::max(1.0, scale * scale)) || (positive && negative)) return done({});

    // The unit square to the quad, (0,0) → bottom left, (1,0) → bottom right, (1,1) → top right.
    const double x0 = dst[0].x, y0 = dst[0].y, x1 = dst[1].x, y1 = dst[1].y;
    const double x2 = dst[2].x, y2 = dst[2].y, x3 = dst[3].x, y3 = dst[3].y;
    // sx = sy = 0 exactly when the quad is a parallelogram; then the map is affine and g = h = 0.
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    double g = 0, h = 0;
    if (sx != 0 || sy != 0) {
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double den = dx1 * dy2 - dx2 * dy1;
        if (den == 0 || !std::isfinite(den)) return done({});
        g = (sx * dy2 - sy * dx2) / den;
        h = (dx1 * sy - dy1 * sx) / den;
    }
    // Homogeneous map of (u, v, 1): (0,0) gives (x0, y0, 1); (1,0) gives (x1·(1 + g), y1·(1 + g),
    // 1 + g), which divides out to (x1, y1).
    const Mat3 square{x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1};
    const double w = e.width(), hgt = e.height();
    // Takes the extent to the unit square: x0 → 0, x0 + width → 1, and the same for y.
    const Mat3 toUnit{1 / w, 0, -e.x0 / w, 0, 1 / hgt, -e.y0 / hgt, 0, 0, 1};
    const Mat3 forward = multiply(square, toUnit);
    const std::optional<Mat3> inverse = invert(forward);
    if (!inverse) return done({});

    const Rect extent = boundsOf(dst).intersected(region);
    if (extent.isEmpty()) return done({});
    const IRect data = image.dataRect();
    if (data.isEmpty()) return done(Image::transparent(extent));
    // Where the content lands: its (slightly grown) rectangle mapped forward, when every corner
    // stays in front; otherwise the whole extent.
    IRect window = pixelsOf(extent);
    std::array<Vec2, 4> reach = cornersOf(Rect::of(data.grown(1, 1)));
    bool inFront = true;
    for (Vec2& p : reach) {
        // W is the homogeneous divisor; a corner with W ≤ 0 has no finite image in front, so the
        // mapped bounds would not enclose the content.
        const double W = forward[6] * p.x + forward[7] * p.y + forward[8];
        inFront = inFront && W > 0;
        p = {(forward[0] * p.x + forward[1] * p.y + forward[2]) / W,
             (forward[3] * p.x + forward[4] * p.y + forward[5]) / W};
    }
    if (inFront) window = window.intersected(pixelsOf(boundsOf(reach)));
    // A convex quad keeps w > 0 over the whole source (w is 1 at the first corner), so a pixel
    // whose preimage has w ≤ 0 lies beyond the horizon and stays transparent.
    return {std::nullopt, *inverse, extent, window};
}

}  // namespace kavren::img
