#pragma once

// The renderer's everyday image helpers, built on the engine's operations. None of them fails or
// throws: where there is nothing sensible to do they return their input or an empty image, as
// stated. "Returns the image" means the very same image (Image::isSameImage), at no cost.

#include "app/engine/BlendModes.h"
#include "app/engine/Image.h"
#include "app/engine/PlacedImage.h"
#include "model/core/Values.h"

namespace kavren {

// Alpha (and with it every premultiplied channel) scaled by the opacity clamped to [0, 1] (NaN
// counts as 0). From 0.999 up the image itself is returned.
img::Image withOpacity(const img::Image& image, double opacity);

// Red, green and blue multiplied by a light multiplier, alpha kept. A NaN factor counts as 0, as
// the lighting clamps it; (1, 1, 1) returns the image.
img::Image withShade(const img::Image& image, double r, double g, double b);
template <class Shade>
requires requires(const Shade& s) { double(s.r) + double(s.g) + double(s.b); }
img::Image withShade(const img::Image& image, const Shade& shade) {
    return withShade(image, double(shade.r), double(shade.g), double(shade.b));
}

// The image moved so that its extent starts at the origin (not moved when both origin coordinates
// lie within 0.01 of 0), cut to (0, 0, W, H) with W, H its size held to at least 1, moved by (pad,
// pad) and given a transparent border: extent (0, 0, W + 2·pad, H + 2·pad). Only the extent
// changes when the origin and pad are whole pixels; nothing is copied. A NaN pad counts as 0; an
// image with an infinite extent is padded as an empty one.
img::Image padImage(const img::Image& image, double pad);

// A grey image whose every channel is the input's alpha.
img::Image alphaAsMask(const img::Image& image);

// The filtered image seen through the source's alpha over transparency, cut to the source's extent.
img::Image preservingAlpha(const img::Image& filtered, const img::Image& source);

// Both images cut to the bounds, the foreground composited onto the background by the mode, the
// result cut to the bounds (also when both inputs are infinite).
img::Image blendImages(const img::Image& foreground, const img::Image& background, LayerBlendMode mode,
                       const img::Rect& bounds);

// The image's extent corner-pinned onto a quad given in composition pixels with y down (the top of
// the composition at y = 0); each corner (x, y) lands at (x, compHeight − y) of the engine's y-up
// space. `clip` is the region the caller needs (the composition and any margin): nothing beyond it
// is computed. The quad equal to the image's own rectangle reproduces it exactly. A degenerate quad
// gives an empty image (img::cornerPin).
img::Image placeImage(const img::Image& image, Vec2 topLeft, Vec2 topRight, Vec2 bottomRight, Vec2 bottomLeft,
                      double compHeight, const img::Rect& clip = img::Rect::infinite());
template <class Quad>
requires requires(const Quad& q) { Vec2{q.topLeft}, Vec2{q.topRight}, Vec2{q.bottomRight}, Vec2{q.bottomLeft}; }
img::Image placeImage(const img::Image& image, const Quad& quad, double compHeight,
                      const img::Rect& clip = img::Rect::infinite()) {
    return placeImage(image, quad.topLeft, quad.topRight, quad.bottomRight, quad.bottomLeft, compHeight, clip);
}

// placeImage, deferred where PlacedImage defers it (a one-colour picture).
img::PlacedImage placeDeferred(const img::Image& image, Vec2 topLeft, Vec2 topRight, Vec2 bottomRight, Vec2 bottomLeft,
                               double compHeight, const img::Rect& clip = img::Rect::infinite());
template <class Quad>
requires requires(const Quad& q) { Vec2{q.topLeft}, Vec2{q.topRight}, Vec2{q.bottomRight}, Vec2{q.bottomLeft}; }
img::PlacedImage placeDeferred(const img::Image& image, const Quad& quad, double compHeight,
                               const img::Rect& clip = img::Rect::infinite()) {
    return placeDeferred(image, quad.topLeft, quad.topRight, quad.bottomRight, quad.bottomLeft, compHeight, clip);
}

// The clamped-edge Gaussian blur with σ = the radius (negative or NaN counts as 0), cut to the
// input's extent. Below 0.15 the image itself is returned.
img::Image gaussianBlur(const img::Image& image, double radius);

// A dissolve from the first image (0) to the second (1), cut to the first image's extent. The amount
// is clamped to [0, 1] (NaN counts as 0); up to 0.001 the first image is returned, from 0.999 the
// second cut to the first's extent.
img::Image mixImages(const img::Image& first, const img::Image& second, double amount);

}  // namespace kavren
