#include "app/render/effects/DropShadow.h"

#include <algorithm>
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
    const int width = span.width(), height = span.height(), padded = (width + 3) / 4 * 4;
    // The alpha plane lives in an engine buffer, four floats to a pixel, so that it comes from the
    // engine's pool rather than being mapped and faulted in afresh every frame.
    img::ImageWriter storage(IRect{0, 0, padded / 4, height}, img::Rect{0, 0, double(padded / 4), double(height)});
    if (storage.window().isEmpty()) return input;
    const img::FloatPlane alpha{storage.row(0), width, height, storage.stride()};
    img::parallelRows(0, height, padded, [&](int ja, int jb) {
        std::vector<float> scratch(std::size_t(data.width()) * 4);
        for (int j = ja; j < jb; ++j) {
            float* dst = alpha.row(j);
            std::fill_n(dst, padded, 0.0f);
            const int y = span.y0 + j;
            if (y < data.y0 || y >= data.y1) continue;
            const float* src = img::readRow(input, y, data.x0, data.x1, scratch.data());
            for (int x = data.x0; x < data.x1; ++x) dst[x - span.x0] = src[4 * (x - data.x0) + 3];
        }
    });
    img::clampedGaussianBlur(alpha, p.sigma);

    // Output pixel x reads the plane at column i = x − span.x0 + ix and the next, weighted 1 − fx and
    // fx (likewise along y); the plane is zero outside its columns and rows.
    const double ox = std::floor(-s.offset.x), oy = std::floor(-s.offset.y);
    const int ix = int(ox), iy = int(oy);
    const float fx = float(-s.offset.x - ox), fy = float(-s.offset.y - oy);
    const IRect shadow{span.x0 - ix - 1, span.y0 - iy - 1, span.x0 - ix + width, span.y0 - iy + height};
    const f4 colour = p.colour;
    return produceRows(&input, input.extent(), input.dataRect().united(shadow), 4,
                       [&](int y, int x0, int n, const float* in, float* out) {
                           const int a = std::clamp(shadow.x0, x0, x0 + n), b = std::clamp(shadow.x1, a, x0 + n);
                           const int j = y - span.y0 + iy;
                           if (y < shadow.y0 || y >= shadow.y1 || a == b) {
                               std::memcpy(out, in, std::size_t(n) * 4 * sizeof(float));
                               return;
                           }
                           // The two plane rows blended once, with a zero column either side.
                           float* blend = img::threadScratch<float, 7>(std::size_t(width) + 2);
                           const float* below = j >= 0 && j < height ? alpha.row(j) : nullptr;
                           const float* above = j + 1 >= 0 && j + 1 < height ? alpha.row(j + 1) : nullptr;
                           const float gy = 1 - fy;
                           blend[0] = blend[width + 1] = 0.0f;
                           if (below && above)
                               for (int c = 0; c < width; ++c) blend[c + 1] = below[c] * gy + above[c] * fy;
                           else if (below)
                               for (int c = 0; c < width; ++c) blend[c + 1] = below[c] * gy;
                           else
                               for (int c = 0; c < width; ++c) blend[c + 1] = above[c] * fy;
                           std::memcpy(out, in, std::size_t(a - x0) * 4 * sizeof(float));
                           const float gx = 1 - fx;
                           const float* at = blend + (a - span.x0 + ix + 1);
                           const std::size_t skip = std::size_t(a - x0) * 4;
                           for (int k = 0; k < b - a; ++k)
                               layOver(in + skip + 4 * k, at[k] * gx + at[k + 1] * fx, colour, out + skip + 4 * k);
                           const std::size_t done = std::size_t(b - x0) * 4;
                           std::memcpy(out + done, in + done, (std::size_t(n) * 4 - done) * sizeof(float));
                       });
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
