/*
 * Implements the compositing operations by handing two or three images to combinePixels with a
 * kernel that works on premultiplied four-float pixels, four floats per pixel. unionIn fixes each
 * result's extent, and pairwise turns a function of two pixels into such a kernel. The mask blend
 * and dissolve first look for a weight of exactly 0 or 1 and then return one input with the new
 * extent, computing no pixels.
 */
#include "app/engine/Compositing.h"

#include <algorithm>
#include <cmath>

#include "app/engine/PixelOps.h"
#include "app/engine/Simd.h"

namespace kavren::img {

namespace {

using namespace simd;

Rect unionIn(const Image& a, const Image& b, const Rect& region) {
    return a.extent().united(b.extent()).intersected(region);
}

// A binary op whose kernel gives transparency where both inputs are transparent.
template <class PixelFn>
Image pairwise(const Image& a, const Image& b, const Rect& region, PixelFn fn) {
    // Pixels are computed only over the union of both data rects, inside the union extent.
    return combinePixels<2>({&a, &b}, unionIn(a, b, region), a.dataRect().united(b.dataRect()),
                            [&](const float* const* in, float* out, int n) {
                                for (int i = 0; i < n; ++i)
                                    store(out + 4 * i, fn(load(in[0] + 4 * i), load(in[1] + 4 * i)));
                            });
}

}  // namespace

Image sourceOver(const Image& fg, const Image& bg, const Rect& region) {
    return blend(fg, bg, LayerBlendMode::normal, 1.0f, region);
}

Image blendWithMask(const Image& image, const Image& background, const Image& mask, const Rect& region) {
    const Rect extent = unionIn(image, background, region);
    const IRect pixels = pixelsOf(extent);
    Pixel m;
    if (mask.uniformOver(pixels, &m)) {
        // A NaN red value counts as 0, so a uniform NaN mask gives the background; a red of 1.5
        // clamps to 1 and gives the image.
        const float k = std::clamp(std::isnan(m.r) ? 0.0f : m.r, 0.0f, 1.0f);
        if (k == 0.0f) return background.withExtent(extent);
        if (k == 1.0f) return image.withExtent(extent);
    }
    return combinePixels<3>({&image, &background, &mask}, extent, image.dataRect().united(background.dataRect()),
                            [](const float* const* in, float* out, int n) {
                                for (int i = 0; i < n; ++i) {
                                    const float mr = in[2][4 * i];
                                    // Per pixel, any red that is not above 0, NaN included, gives
                                    // weight 0, and red above 1 gives 1.
                                    const f4 m = splat(mr > 0.0f ? std::min(mr, 1.0f) : 0.0f);
                                    const f4 b = load(in[1] + 4 * i);
                                    // Linear blend from background to image: m = 0.25 keeps 0.75
                                    // of the background.
                                    store(out + 4 * i, b + (load(in[0] + 4 * i) - b) * m);
                                }
                            });
}

Image dissolve(const Image& a, const Image& b, float t, const Rect& region) {
    // For example, t = 1.2 clamps to 1 and returns b unchanged.
    const float k = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    const Rect extent = unionIn(a, b, region);
    if (k == 0.0f) return a.withExtent(extent);
    if (k == 1.0f) return b.withExtent(extent);
    const f4 wa = splat(1.0f - k), wb = splat(k);
    return pairwise(a, b, region, [=](f4 x, f4 y) { return x * wa + y * wb; });
}

Image addition(const Image& a, const Image& b, const Rect& region) {
    return pairwise(a, b, region, [](f4 x, f4 y) {
        const f4 s = x + y;
        // Only alpha is clamped, so 0.7 + 0.6 gives alpha 1 while the colour channels keep their
        // full sum.
        return withAlpha(s, clamp01(alphaOf(s)));
    });
}

Image minimum(const Image& a, const Image& b, const Rect& region) {
    return pairwise(a, b, region, [](f4 x, f4 y) { return vmin(x, y); });
}

Image maximum(const Image& a, const Image& b, const Rect& region) {
    return pairwise(a, b, region, [](f4 x, f4 y) { return vmax(x, y); });
}

Image weightByAlpha(const Image& image, const Image& alphaSource, const Rect& region) {
    // The result follows only the alpha source's extent, and only the overlap of both data rects
    // is computed.
    const Rect extent = alphaSource.extent().intersected(region);
    return combinePixels<2>({&image, &alphaSource}, extent, image.dataRect().intersected(alphaSource.dataRect()),
                            [](const float* const* in, float* out, int n) {
                                for (int i = 0; i < n; ++i)
                                    store(out + 4 * i, load(in[0] + 4 * i) * alphaOf(load(in[1] + 4 * i)));
                            });
}

}  // namespace kavren::img
