/*
 * Applies colour tables of up to kMaxTableSize per side. valid checks the size, the data length
 * and the domain. applyColourTable runs lookup on every pixel: it unpremultiplies, rescales each
 * channel through TableAxisMap, finds the grid cell with axis, interpolates trilinearly in SIMD
 * floats, and multiplies by alpha. lookupColourTableReference does the same lookup for one pixel
 * in doubles, weighting the eight corners explicitly.
 */
#include "app/render/effects/ColourEffectsTable.h"

#include <algorithm>
#include <cmath>

#include "app/engine/PixelOps.h"
#include "app/engine/Simd.h"

namespace kavren::fx {

namespace {

using namespace img::simd;

// Because && evaluates left to right, the int64 product size³ · 4 is computed only once size is
// bounded, so it cannot overflow.
bool valid(std::int64_t size, std::span<const float> data, const CubeDomain& domain) {
    return size >= 2 && size <= kMaxTableSize && std::int64_t(data.size()) == size * size * size * 4 &&
           domain.isUsable();
}

// Per axis, the domain's start and 1 / its width: 0 and 1 for the usual domain, so that such
// tables look up exactly what they did before domains were read.
struct TableAxisMap {
    float start[3], scale[3];
    explicit TableAxisMap(const CubeDomain& d) {
        for (std::size_t k = 0; k < 3; ++k) start[k] = d.min[k], scale[k] = 1.0f / (d.max[k] - d.min[k]);
    }
};

// The grid cell of one axis and the position inside it, for a channel already in [0, 1] terms.
inline void axis(float c, int n, int& i, float& f) {
    // The channel is clamped to [0, 1] (NaN gives 0) and scaled to the grid. The cell is capped at
    // n − 2 so that i + 1 stays in range.
    const float x = (c > 0.0f ? std::min(c, 1.0f) : 0.0f) * float(n - 1);
    i = std::min(int(x), n - 2);
    f = x - float(i);
}

inline f4 lookup(f4 p, int n, const float* data, const TableAxisMap& m) {
    const float a = p[3];
    // Zero, negative or NaN alpha gives a transparent pixel.
    if (!(a > 0.0f)) return splat(0.0f);
    const f4 c = p / a;
    int ir, ig, ib;
    float fr, fg, fb;
    axis((c[0] - m.start[0]) * m.scale[0], n, ir, fr);
    axis((c[1] - m.start[1]) * m.scale[1], n, ig, fg);
    axis((c[2] - m.start[2]) * m.scale[2], n, ib, fb);
    const std::ptrdiff_t sr = 4, sg = std::ptrdiff_t(n) * 4, sb = std::ptrdiff_t(n) * n * 4;
    // e is the lower corner of the cell. Strides in floats are 4 for red, 4n for green and 4n² for
    // blue.
    const float* e = data + ir * sr + ig * sg + ib * sb;
    const f4 wr = splat(fr), wg = splat(fg), wb = splat(fb);
    const auto alongRed = [&](const float* q) { return load(q) + (load(q + sr) - load(q)) * wr; };
    // g0 and g1 are the red-then-green interpolations at the lower and upper blue planes. Blue is
    // interpolated last, and the result is premultiplied by the full alpha.
    const f4 g0 = alongRed(e) + (alongRed(e + sg) - alongRed(e)) * wg;
    const f4 g1 = alongRed(e + sb) + (alongRed(e + sb + sg) - alongRed(e + sb)) * wg;
    return (g0 + (g1 - g0) * wb) * a;
}

}  // namespace

img::Image applyColourTable(const img::Image& image, std::int64_t size, std::span<const float> data,
                            const CubeDomain& domain) {
    if (!valid(size, data, domain)) return image;
    const int n = int(size);
    const float* table = data.data();
    const TableAxisMap map(domain);
    return img::mapPixels(image, img::Rect::infinite(), true, [=](const float* in, float* out, int count) {
        for (int i = 0; i < count; ++i) store(out + 4 * i, lookup(load(in + 4 * i), n, table, map));
    });
}

img::Pixel lookupColourTableReference(const img::Pixel& p, std::int64_t size, std::span<const float> data,
                                      const CubeDomain& domain) {
    if (!valid(size, data, domain)) return p;
    // Transparent and NaN-alpha pixels return the default pixel.
    if (!(p.a > 0.0f)) return {};
    const int n = int(size);
    const double c[3] = {p.r / double(p.a), p.g / double(p.a), p.b / double(p.a)};
    int lo[3];
    double f[3];
    for (std::size_t k = 0; k < 3; ++k) {
        const double t = (c[k] - domain.min[k]) / (double(domain.max[k]) - domain.min[k]);
        const double x = (t > 0 ? std::min(t, 1.0) : 0.0) * (n - 1);
        lo[k] = std::min(int(x), n - 2);
        f[k] = x - lo[k];
    }
    double sum[4] = {0, 0, 0, 0};
    // Bit k of the corner picks the upper index on axis k, weighted by f[k], or 1 − f[k]
    // otherwise. Corner 5 (binary 101) gets f0 · (1 − f1) · f2, and all eight weights sum to 1.
    for (int corner = 0; corner < 8; ++corner) {
        double w = 1;
        int idx[3];
        for (int k = 0; k < 3; ++k) {
            const int up = (corner >> k) & 1;
            idx[k] = lo[k] + up;
            w *= up ? f[k] : 1 - f[k];
        }
        // Blue outermost, red innermost, four floats per entry.
        const std::size_t at = (std::size_t(idx[2]) * std::size_t(n) * std::size_t(n) +
                                std::size_t(idx[1]) * std::size_t(n) + std::size_t(idx[0])) *
                               4;
        for (int ch = 0; ch < 4; ++ch) sum[ch] += w * data[at + std::size_t(ch)];
    }
    return {float(sum[0] * p.a), float(sum[1] * p.a), float(sum[2] * p.a), float(sum[3] * p.a)};
}

}  // namespace kavren::fx
