#include "app/render/effects/DropShadow.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/engine/GaussianBlur.h"
#include "app/engine/GaussianPlane.h"
#include "app/engine/Parallel.h"
#include "app/engine/Simd.h"
#include "app/render/effects/GeneratorEffectsSupport.h"

namespace kavren::fx {

using img::Image;
using img::IRect;
using namespace img::simd;

namespace {

struct Plan {
    IRect area;  // the pixels the blur clamps at
    double sigma = 0;
    f4 colour{};
};

// False when the shadow shows nowhere and the input is the result.
bool planFor(const Image& input, const DropShadow& s, Plan& p) {
    if (input.isEmpty()) return false;
    p.colour = lanes(s.colour);
    if (p.colour[0] == 0 && p.colour[1] == 0 && p.colour[2] == 0 && p.colour[3] == 0) return false;
    if (!(std::fabs(s.offset.x) < img::kWorldLimit && std::fabs(s.offset.y) < img::kWorldLimit)) return false;
    p.area = input.extent().isFinite() ? input.pixels() : input.dataRect();
    if (p.area.isEmpty() || p.area.area() > img::kMaxPixels) return false;
    const double sigma = std::isnan(s.softness) ? 0.0 : s.softness;
    p.sigma = sigma >= 0.15 ? std::min(sigma, std::hypot(double(p.area.width()), double(p.area.height()))) : 0.0;
    return true;
}

// The layer over its shadow: p + colour · clamp(shade) · (1 − α).
inline void layOver(const float* in, float shade, f4 colour, float* out) {
    const f4 p = load(in);
    store(out, p + colour * (std::clamp(shade, 0.0f, 1.0f) * (1.0f - p[3])));
}

// The alpha of n pixels, four at a time.
void alphaOf(const float* pixels, int n, float* out) {
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const float* at = pixels + 4 * k;
        const f4 a = load(at), b = load(at + 4), c = load(at + 8), d = load(at + 12);
        const f4 ab = __builtin_shufflevector(a, b, 3, 7, 3, 7), cd = __builtin_shufflevector(c, d, 3, 7, 3, 7);
        store(out + k, __builtin_shufflevector(ab, cd, 0, 1, 4, 5));
    }
    for (; k < n; ++k) out[k] = pixels[4 * k + 3];
}

// Floats of zero either side of each row of the alpha plane: the bilinear read just past the
// plane's edge, and a vector's reach past the last column, find zeros there (sixteen on the left keep
// the rows on 64-byte boundaries, so that no vector read down the columns straddles two cache lines).
constexpr int kLeftGuard = 16, kRightGuard = 8;

// Reads of the shadow along one output row: pixel k of a run starting at plane column i reads
// columns i + k and i + k + 1 of plane rows j and j + 1, weighted gx, fx and gy, fy. The reads and
// weights are the reference's, in its order.
struct ShadeRow {
    const float *below, *above;
    float gx, fx, gy, fy;

    f4 four(int i) const {
        const f4 lower = load(below + i) * gx + load(below + i + 1) * fx;
        const f4 upper = load(above + i) * gx + load(above + i + 1) * fx;
        return clamp01(lower * gy + upper * fy);
    }
};

// n pixels of the shadow alone (the layer is transparent there).
void shadowOnly(const ShadeRow& r, int i, int n, f4 colour, float* out) {
    for (int k = 0; k < n; k += 4) {
        const f4 s = r.four(i + k);
        for (int m = 0; m < std::min(4, n - k); ++m) store(out + 4 * (k + m), colour * s[m]);
    }
}

// n pixels of the layer over the shadow.
void layerOverShadow(const ShadeRow& r, int i, int n, const float* in, f4 colour, float* out) {
    const auto one = [&](int k, float s) {
        const f4 p = load(in + 4 * k);
        store(out + 4 * k, p + colour * (s * (1.0f - p[3])));
    };
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const f4 s = r.four(i + k);
        one(k, s[0]), one(k + 1, s[1]), one(k + 2, s[2]), one(k + 3, s[3]);
    }
    if (k < n) {
        const f4 s = r.four(i + k);
        for (int m = 0; k + m < n; ++m) one(k + m, s[m]);
    }
}

// The shadow's plane rows, blurred down the columns as they are first read when that pass was
// left to the reader: a batch of successive rows at a time (they share their reads), up to the
// last one a run of output rows reads, and the row before the batch kept, since an output row
// reads a pair. Rows just outside the plane are its zero rows.
struct BlurredRows {
    static constexpr int kBatch = img::DeferredColumns::kMaxRows;
    const img::FloatPlane& plane;
    const img::DeferredColumns& columns;
    int last;  // the last row to be read
    // kLeftGuard + padded width + kRightGuard floats each, zero in the guards; the last one keeps
    // the row before the batch.
    std::array<float*, kBatch + 1> room;
    int first = INT_MIN, count = 0, kept = INT_MIN;

    const float* at(int j) {
        if (!columns.pending() || j < 0 || j >= plane.height) return plane.row(j);
        if (j >= first && j < first + count) return room[std::size_t(j - first)] + kLeftGuard;
        if (j == kept) return room[kBatch] + kLeftGuard;
        if (j - 1 >= first && j - 1 < first + count) {
            std::swap(room[std::size_t(j - 1 - first)], room[kBatch]);
            kept = j - 1;
        }
        first = j;
        count = std::max(1, std::min({kBatch, last - j + 1, plane.height - j}));
        std::array<float*, kBatch> out;
        for (int b = 0; b < count; ++b) out[std::size_t(b)] = room[std::size_t(b)] + kLeftGuard;
        columns.rows(plane, j, count, out.data());
        return out[0];
    }
};

}  // namespace

Image dropShadow(const Image& input, const DropShadow& s) {
    Plan p;
    if (!planFor(input, s, p)) return input;
    const IRect data = input.dataRect().intersected(p.area);
    if (data.isEmpty()) return input;
    // The blurred alpha is transparent beyond the blur's reach around the data, as the engine's
    // blur leaves it; within the area's edge the blur repeats the edge as the definition asks.
    const int reach = img::gaussianReach(p.sigma);
    const IRect span = data.grown(reach, reach).intersected(p.area);
    const int width = span.width(), height = span.height();
    const int rowFloats = kLeftGuard + (width + 3) / 4 * 4 + kRightGuard;
    // The alpha plane, with a row of zeros above and below, lives in an engine buffer (four floats
    // to a pixel) so that it comes from the engine's pool rather than being mapped and faulted in
    // afresh every frame.
    img::ImageWriter storage(IRect{0, 0, rowFloats / 4, height + 2},
                             img::Rect{0, 0, double(rowFloats / 4), double(height + 2)});
    if (storage.window().isEmpty()) return input;
    const std::ptrdiff_t stride = storage.stride();
    const img::FloatPlane alpha{storage.row(1) + kLeftGuard, width, height, stride};
    // Zeros around the plane: the rows above and below, the guards either side, and the floats past
    // the last column, which the blur keeps at zero.
    std::fill_n(storage.row(0), rowFloats, 0.0f);
    std::fill_n(storage.row(height + 1), rowFloats, 0.0f);
    img::parallelRows(0, height, 8, [&](int ja, int jb) {
        for (int j = ja; j < jb; ++j) {
            float* row = alpha.row(j);
            std::fill(row - kLeftGuard, row, 0.0f);
            std::fill(row + width, row - kLeftGuard + rowFloats, 0.0f);
        }
    });
    // The layer's alpha goes straight into the blur's first pass; a small softness leaves the second
    // pass to the rows below, which blur each row of the shadow as they first read it.
    const img::DeferredColumns columns = img::clampedGaussianBlurRows(alpha, p.sigma, [&](int j, float* out) {
        const int y = span.y0 + j;
        if (y < data.y0 || y >= data.y1) {
            std::fill_n(out, width, 0.0f);
            return;
        }
        std::fill(out, out + (data.x0 - span.x0), 0.0f);
        std::fill(out + (data.x1 - span.x0), out + width, 0.0f);
        const float* src =
            img::readRow(input, y, data.x0, data.x1, img::threadScratch<float, 7>(std::size_t(data.width()) * 4));
        alphaOf(src, data.width(), out + (data.x0 - span.x0));
    });

    // Output pixel x reads plane column x − span.x0 + ix and the next (likewise rows), so the shadow
    // covers the plane moved by (−ix, −iy) and grown by one pixel to the left and below.
    const double ox = std::floor(-s.offset.x), oy = std::floor(-s.offset.y);
    const int ix = int(ox), iy = int(oy);
    const float fx = float(-s.offset.x - ox), fy = float(-s.offset.y - oy);
    const IRect shadow{span.x0 - ix - 1, span.y0 - iy - 1, span.x0 - ix + width, span.y0 - iy + height};
    const IRect window = input.dataRect().united(shadow).intersected(input.pixels());
    if (window.isEmpty()) return Image::transparent(input.extent());
    img::ImageWriter out(window, input.extent());
    const IRect w = out.window();
    if (w.isEmpty()) return input;
    const IRect in = input.window().intersected(w);
    const f4 colour = p.colour;
    img::parallelRows(w.y0, w.y1, std::int64_t{w.width()} * 2, [&](int ya, int yb) {
        const std::size_t layerFloats = std::size_t(std::max(in.width(), 1)) * 4;
        // The blurred rows on 64-byte boundaries, as the plane's rows are, so that no vector read of
        // the column pass straddles two cache lines.
        const std::size_t room = (std::size_t(rowFloats) + 15) / 16 * 16;
        float* scratch = img::threadScratch<float, 7>(layerFloats + (BlurredRows::kBatch + 1) * room + 16);
        float* rooms = scratch + layerFloats;
        rooms += (16 - (reinterpret_cast<std::uintptr_t>(rooms) / sizeof(float)) % 16) % 16;
        BlurredRows blurred{alpha, columns, yb - span.y0 + iy, {}};
        for (std::size_t b = 0; b <= BlurredRows::kBatch; ++b) {
            blurred.room[b] = rooms + b * room;
            if (!columns.pending()) break;
            std::fill_n(blurred.room[b], kLeftGuard, 0.0f);
            std::fill(blurred.room[b] + kLeftGuard + alpha.paddedWidth(), blurred.room[b] + rowFloats, 0.0f);
        }
        for (int y = ya; y < yb; ++y) {
            float* row = out.row(y) - std::ptrdiff_t(w.x0) * 4;  // indexed by engine column
            const bool shaded = y >= shadow.y0 && y < shadow.y1;
            const int j = y - span.y0 + iy;
            // In this order: the second read keeps the first one's row.
            const float* below = shaded ? blurred.at(j) : nullptr;
            const float* above = shaded ? blurred.at(j + 1) : nullptr;
            const ShadeRow r{below, above, 1 - fx, fx, 1 - fy, fy};
            const int s0 = shaded ? std::clamp(shadow.x0, w.x0, w.x1) : w.x1,
                      s1 = shaded ? std::clamp(shadow.x1, s0, w.x1) : w.x1;
            const bool layered = y >= in.y0 && y < in.y1;
            const int d0 = layered ? in.x0 : w.x1, d1 = layered ? in.x1 : w.x1;
            const float* layer = layered ? img::readRow(input, y, d0, d1, scratch) - std::ptrdiff_t(d0) * 4 : nullptr;
            // Runs between the edges of the shadow and of the layer, each of one kind.
            int cuts[6] = {w.x0, s0, s1, d0, d1, w.x1};
            std::sort(cuts, cuts + 6);
            for (int c = 0; c < 5; ++c) {
                const int a = cuts[c], b = cuts[c + 1];
                if (a >= b) continue;
                const bool inShadow = a >= s0 && b <= s1, inLayer = a >= d0 && b <= d1;
                const std::size_t n = std::size_t(b - a);
                if (inShadow && inLayer)
                    layerOverShadow(r, a - span.x0 + ix, int(n), layer + 4 * a, colour, row + 4 * a);
                else if (inShadow)
                    shadowOnly(r, a - span.x0 + ix, int(n), colour, row + 4 * a);
                else if (inLayer)
                    std::memcpy(row + 4 * a, layer + 4 * a, n * 4 * sizeof(float));
                else
                    std::fill_n(row + 4 * a, n * 4, 0.0f);
            }
        }
    });
    return std::move(out).finish();
}

Image dropShadowReference(const Image& input, const DropShadow& s) {
    Plan p;
    if (!planFor(input, s, p) || !input.extent().isFinite()) return input;
    const IRect& area = p.area;
    img::ImageWriter grey(area, img::Rect::of(area));
    if (grey.window().isEmpty()) return input;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            const float a = input.at(x, y).a;
            std::fill_n(grey.row(y) + 4 * (x - area.x0), 4, a);
        }
    Image blurred = std::move(grey).finish();
    if (p.sigma > 0) blurred = img::clampedGaussianBlur(blurred, p.sigma);
    const auto plane = [&](int i, int j) { return area.contains(i, j) ? blurred.at(i, j).a : 0.0f; };
    const IRect all = input.pixels();
    img::ImageWriter out(all, input.extent());
    if (out.window().isEmpty()) return input;
    for (int y = all.y0; y < all.y1; ++y)
        for (int x = all.x0; x < all.x1; ++x) {
            // The read lands at the pixel's centre less the offset; pixel centres sit at i + 0.5.
            const double u = x - s.offset.x, v = y - s.offset.y, fu = std::floor(u), fv = std::floor(v);
            const int i = int(fu), j = int(fv);
            const float tx = float(u - fu), ty = float(v - fv);
            const float lower = plane(i, j) * (1 - tx) + plane(i + 1, j) * tx;
            const float upper = plane(i, j + 1) * (1 - tx) + plane(i + 1, j + 1) * tx;
            const img::Pixel q = input.at(x, y);
            const float in[4] = {q.r, q.g, q.b, q.a};
            layOver(in, lower * (1 - ty) + upper * ty, p.colour, out.row(y) + 4 * (x - all.x0));
        }
    return std::move(out).finish();
}

}  // namespace kavren::fx
