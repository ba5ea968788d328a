#pragma once

// Compositing operations: two or three images combined pixel by pixel, premultiplied. Each takes
// its inputs, its parameters and the region to produce; the result's extent is cut to the region
// and only pixels where some input has content are computed.

#include "app/engine/BlendModes.h"
#include "app/engine/Image.h"

namespace kavren::img {

// `fg` over `bg` (source-over). Extent: the union of both, cut to the region.
Image sourceOver(const Image& fg, const Image& bg, const Rect& region = Rect::infinite());

// background + (image − background)·m, where m is the mask's red channel as stored, clamped to
// [0, 1] (masks are grey; transparent mask pixels give m = 0). Extent: the union of image and
// background, cut to the region; the mask's own extent only limits where m is non-zero.
Image blendWithMask(const Image& image, const Image& background, const Image& mask,
                    const Rect& region = Rect::infinite());

// a·(1 − t) + b·t, t clamped to [0, 1] (NaN counts as 0). Extent: the union, cut to the region.
Image dissolve(const Image& a, const Image& b, float t, const Rect& region = Rect::infinite());

// a + b in every channel, alpha then clamped to [0, 1]. Extent: the union, cut to the region.
Image addition(const Image& a, const Image& b, const Rect& region = Rect::infinite());

// Channel-by-channel minimum and maximum of the premultiplied values, alpha included.
Image minimum(const Image& a, const Image& b, const Rect& region = Rect::infinite());
Image maximum(const Image& a, const Image& b, const Rect& region = Rect::infinite());

// `image` with every channel multiplied by the alpha of `alphaSource`: the image seen through the
// source's coverage. Extent: the source's extent cut to the region.
Image weightByAlpha(const Image& image, const Image& alphaSource, const Rect& region = Rect::infinite());

}  // namespace kavren::img
