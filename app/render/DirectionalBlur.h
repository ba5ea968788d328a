#pragma once

// The directional (motion) blur: each pixel becomes the mean of the image along the segment through
// its centre from −radius to +radius in the direction (cos angle, sin angle), angle in radians,
// counter-clockwise in the engine's y-up space. The image is transparent outside its extent (no
// clamping), so edges fade out along the smear.
//
// The fast path runs along lines of the blur's slope: it samples each line once, takes the exact
// running mean of the sampled line, and interpolates between neighbouring lines. Its cost per pixel
// does not depend on the radius; it differs from the plain integral (`directionalBlurReference`)
// by the interpolation alone.

#include "app/render/Image.h"

namespace kavren::img {

// Radius ≤ 0 or NaN (or a non-finite angle): the same image (cut to the region). The radius is held
// to the extent's diagonal (the data's, for an infinite extent). Extent: the input's grown by the
// smear, cut to the region.
Image directionalBlur(const Image& image, double radius, double angle, const Rect& region = Rect::infinite());

// The definition by plain numerical integration of bilinear samples, in double (finite extents only;
// for tests). Same extent and window as the fast path.
Image directionalBlurReference(const Image& image, double radius, double angle);

}  // namespace kavren::img
