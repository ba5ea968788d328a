/*
 * Runs the chroma and luma keys pixel by pixel. A shared driver unpremultiplies each covered pixel
 * and hands its straight colour to a keyer lambda. The lambda fills a straight colour and a keep
 * factor, and the driver premultiplies that colour by alpha times keep. Both keyers floor the
 * softness before their smoothEdge calls, and their lambdas capture the key settings by value.
 */
#include "app/render/effects/KeyingKernels.h"

#include <algorithm>
#include <cmath>

#include "app/engine/PixelOps.h"

namespace kavren {

namespace {

// Runs kernel(r, g, b, out) on the straight colour of every pixel with coverage; `out` receives a
// straight (r, g, b, keep) whose keep multiplies the pixel's alpha.
template <class Straight>
img::Image keyPixels(const img::Image& input, Straight&& kernel) {
    return img::mapPixels(input, input.extent(), true, [&](const float* in, float* out, int count) {
        for (int i = 0; i < count; ++i, in += 4, out += 4) {
            // Alpha above 1 is held to 1, so the straight colour and the stored alpha agree. An
            // alpha of 0 or NaN fails the test below and gives a transparent pixel, so there is no
            // division by zero.
            const float a = std::min(in[3], 1.0f);
            if (!(a > 0.0f)) {
                out[0] = out[1] = out[2] = out[3] = 0.0f;
                continue;
            }
            const float k = 1.0f / a;
            float s[4];
            kernel(in[0] * k, in[1] * k, in[2] * k, s);
            // The keep factor scales the pixel's alpha; the straight colour from the kernel is
            // then premultiplied by that new alpha.
            const float alpha = a * s[3];
            out[0] = s[0] * alpha, out[1] = s[1] * alpha, out[2] = s[2] * alpha, out[3] = alpha;
        }
    });
}

}  // namespace

img::Image chromaKeyKernel(const img::Image& input, float kr, float kg, float kb, float threshold, float softness,
                           float despill) {
    // With the softness floor, a zero or negative softness still gives a narrow ramp instead of a
    // hard step at the threshold.
    const float w = std::max(softness, 0.0008f);
    return keyPixels(input, [=](float r, float g, float b, float* s) {
        const float dist = std::sqrt((r - kr) * (r - kr) + (g - kg) * (g - kg) + (b - kb) * (b - kb));
        const float a = smoothEdge(dist, threshold, w);
        const float gSpill = std::max(g - std::max(r, b), 0.0f) * despill;
        const float bSpill = std::max(b - std::max(r, g), 0.0f) * despill;
        s[0] = r, s[1] = std::max(g - gSpill, 0.0f), s[2] = std::max(b - bSpill, 0.0f), s[3] = a;
    });
}

img::Image lumaKeyKernel(const img::Image& input, float low, float high, float softness, float invert) {
    const float w = std::max(softness, 0.0008f);
    return keyPixels(input, [=](float r, float g, float b, float* s) {
        // Rec. 709 weights on the straight colour; white gives 1.
        const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        float a = smoothEdge(l, low, w) * (1.0f - smoothEdge(l, high, w));
        if (invert > 0.5f) a = 1.0f - a;
        s[0] = r, s[1] = g, s[2] = b, s[3] = a;
    });
}

}  // namespace kavren
