#pragma once

// The two keying kernels of KernelStore, as per-pixel functions over a whole image.
//
// Each kernel reads a pixel as its straight colour s (unpremultiplied) with alpha s.a, computes a
// straight result, and stores it premultiplied; so the kernels and their colour-table twins
// (lumaKeyMapping, and the chroma keyer's table) give the same picture up to the table's
// interpolation. Transparent pixels stay transparent. Soft steps are keySmoothStep (ColourCube.h).
//
// Chroma, with key colour k, threshold t, softness w and despill p:
//     a      = step(t, w, distance(s.rgb, k))
//     gSpill = max(s.g − max(s.r, s.b), 0)·p;   bSpill = max(s.b − max(s.r, s.g), 0)·p
//     result = (s.r, max(s.g − gSpill, 0), max(s.b − bSpill, 0), s.a·a)
// Luma, with band [low, high], softness w and invert v:
//     l = 0.2126 s.r + 0.7152 s.g + 0.0722 s.b
//     a = step(low, w, l)·(1 − step(high, w, l)), then 1 − a when v > 0.5
//     result = (s.rgb, s.a·a)

#include "app/engine/Image.h"

namespace kavren {

img::Image chromaKeyKernel(const img::Image& input, float keyR, float keyG, float keyB, float threshold,
                           float softness, float despill);
img::Image lumaKeyKernel(const img::Image& input, float low, float high, float softness, float invert);

}  // namespace kavren
