#pragma once

// The two keying kernels the keying arms run, as per-pixel functions over a whole image.
//
// Each kernel reads a pixel as its straight colour s (unpremultiplied) with alpha s.a, computes a
// straight result, and stores it premultiplied; so the kernels and the per-colour entries of the
// keyers (fx::chromaKeyEntry, fx::lumaKeyEntry in ColourEffects.h, the plain definitions the
// kernels are tested against) give the same picture up to float rounding. Transparent pixels stay
// transparent. The result has the input's extent. step(e, w, x) is smoothEdge(x, e, max(w, 0.0008)).
//
// Chroma, with key colour k, threshold t, softness w and despill p:
//     a      = step(t, w, distance(s.rgb, k))
//     gSpill = max(s.g − max(s.r, s.b), 0)·p;   bSpill = max(s.b − max(s.r, s.g), 0)·p
//     result = (s.r, max(s.g − gSpill, 0), max(s.b − bSpill, 0), s.a·a)
// Luma, with band [low, high], softness w and invert v:
//     l = 0.2126 s.r + 0.7152 s.g + 0.0722 s.b
//     a = step(low, w, l)·(1 − step(high, w, l)), then 1 − a when v > 0.5
//     result = (s.rgb, s.a·a)

#include <algorithm>

#include "app/engine/Image.h"

namespace kavren {

// The keyers' soft edge: 0 at or below `edge`, 1 at or above edge + softness, smooth between
// (u²·(3 − 2u) of u = (x − edge) / width, clamped to [0, 1], NaN as 0). The width is the span
// edge + softness − edge as floats compute it, at least 0.0001. Callers set the softness floor.
inline float smoothEdge(float x, float edge, float softness) {
    const float width = std::max(0.0001f, (edge + softness) - edge);
    const float v = (x - edge) / width;
    const float u = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    return u * u * (3.0f - 2.0f * u);
}

img::Image chromaKeyKernel(const img::Image& input, float keyR, float keyG, float keyB, float threshold, float softness,
                           float despill);
img::Image lumaKeyKernel(const img::Image& input, float low, float high, float softness, float invert);

}  // namespace kavren
