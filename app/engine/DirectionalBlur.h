#pragma once

// The directional (motion) blur: each pixel becomes the mean of the image along the segment through
// its centre from −radius to +radius in the direction (cos angle, sin angle), angle in radians,
// counter-clockwise in the engine's y-up space. The image is transparent outside its extent (no
// clamping), so edges fade out along the smear.
//
// Between whole pixel indices along the smear's main axis (x when it leans more to x than y) the
// image is read linearly along the segment. Short smears are one sparse convolution per pixel.
// Long ones sample each line of the smear's slope once, take its exact running mean, and blend the
// two lines around a pixel, which softens across the smear by at most a quarter pixel² and costs
// the same per pixel for any radius. `directionalBlurReference` integrates the bilinear image
// along each pixel's segment numerically: the definition both paths are held to.

#include "app/engine/Image.h"

namespace kavren::img {

// Radius ≤ 0 or NaN (or a non-finite angle): the same image (cut to the region). The radius is held
// to the extent's diagonal (the data's, for an infinite extent). Extent: the input's grown by the
// smear, cut to the region.
Image directionalBlur(const Image& image, double radius, double angle, const Rect& region = Rect::infinite());

// The definition by plain numerical integration of bilinear samples, in double (finite extents only;
// for tests). Same extent and window as the fast path.
Image directionalBlurReference(const Image& image, double radius, double angle);

}  // namespace kavren::img
