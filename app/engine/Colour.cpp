/*
 * Each of the four colour operations is a per-pixel callback handed to `mapPixels`, which runs it
 * over rows of the image within the region. A callback reads n premultiplied RGBA pixels as
 * four-float vectors and writes n pixels to `out`. The third argument is true except in
 * `colorMatrix` with a positive bias alpha, where transparent pixels can become visible.
 * `colorControls` returns its input without any pass when the settings change nothing.
 */
#include "app/engine/Colour.h"

#include <cmath>

#include "app/engine/PixelOps.h"
#include "app/engine/Simd.h"

namespace kavren::img {

namespace {

using namespace simd;

// Selected lane by lane; zero alpha gives an all-zero colour instead of 0/0.
inline f4 unpremultiplied(f4 p, f4 a) { return a > 0.0f ? p / a : splat(0.0f); }

}  // namespace

Image scaleChannels(const Image& image, const Pixel& factors, const Rect& region) {
    const f4 k{factors.r, factors.g, factors.b, factors.a};
    return mapPixels(image, region, true, [=](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            const f4 v = load(in + 4 * i) * k;
            // Only alpha is capped. Factors (2, 2, 2, 2) on (0.4, 0.4, 0.4, 0.6) give colour 0.8
            // with alpha 1.
            store(out + 4 * i, withAlpha(v, vmin(alphaOf(v), splat(1.0f))));
        }
    });
}

Image colorMatrix(const Image& image, const ColorMatrix& m, const Rect& region) {
    const f4 R{m.r.r, m.g.r, m.b.r, m.a.r};  // column r: how input r feeds each output channel
    const f4 G{m.r.g, m.g.g, m.b.g, m.a.g};
    const f4 B{m.r.b, m.g.b, m.b.b, m.a.b};
    const f4 A{m.r.a, m.g.a, m.b.a, m.a.a};
    const f4 bias{m.bias.r, m.bias.g, m.bias.b, m.bias.a};
    // A NaN bias alpha does not count as positive.
    const bool keepsClear = !(m.bias.a > 0.0f);
    return mapPixels(image, region, keepsClear, [=](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            const f4 p = load(in + 4 * i);
            const f4 a = alphaOf(p);
            // Alpha stays in the fourth lane, so `A` weights the input's alpha like any other
            // channel.
            const f4 c = withAlpha(unpremultiplied(p, a), a);
            const f4 r = R * c[0] + G * c[1] + B * c[2] + A * c[3] + bias;
            const f4 alpha = clamp01(alphaOf(r));
            // The colour is premultiplied by the clamped alpha, not the raw one.
            store(out + 4 * i, withAlpha(r * alpha, alpha));
        }
    });
}

Image colorControls(const Image& image, float saturation, float brightness, float contrast, const Rect& region) {
    // A setting that is not a number (an expression gone wrong) changes nothing.
    if (!std::isfinite(saturation)) saturation = 1.0f;
    if (!std::isfinite(brightness)) brightness = 0.0f;
    if (!std::isfinite(contrast)) contrast = 1.0f;
    if (saturation == 1.0f && brightness == 0.0f && contrast == 1.0f) {
        const Rect extent = image.extent().intersected(region);
        // Returns the image itself, with no copy, when the region covers its extent.
        return extent == image.extent() ? image : image.withExtent(extent);
    }
    const f4 luma{0.2126f, 0.7152f, 0.0722f, 0.0f};
    return mapPixels(image, region, true, [=](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            const f4 p = load(in + 4 * i);
            const f4 a = alphaOf(p);
            const f4 c = unpremultiplied(p, a);
            const f4 lw = c * luma;
            // Luminance is summed over the three colour lanes; the alpha lane has weight 0.
            const float L = lw[0] + lw[1] + lw[2];
            f4 v = L + (c - L) * saturation;
            v = v + brightness;
            v = (v - 0.5f) * contrast + 0.5f;
            // Colour is not clamped, so brightness or contrast can push channels outside [0, 1].
            store(out + 4 * i, withAlpha(v * a, a));
        }
    });
}

Image alphaToGrey(const Image& image, const Rect& region) {
    return mapPixels(image, region, true, [](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) store(out + 4 * i, alphaOf(load(in + 4 * i)));
    });
}

}  // namespace kavren::img
