#pragma once

// Inverse-mapped bilinear resampling, the work behind transform and cornerPin (Geometry.h). Each
// pixel centre of the result goes through a projective map into the source and is read there
// bilinearly between pixel centres; outside the source's window it reads transparent, and points
// the map sends through infinity (w ≤ 0) stay transparent.
//
// `resample` picks a fast path by the map and the source: a one-colour source becomes its colour
// times an edge coverage (no source reads, rows inside the placed quad filled whole); an
// axis-aligned map reads each source column's position and weight once per call, not once per
// pixel. `resampleReference` is the plain loop, one bilinear read per pixel, that they must match:
// the axis-aligned path exactly, the coverage path within float rounding (about 1e-6 of the colour).

#include <array>

#include "app/engine/Image.h"

namespace kavren::img {

// A projective map of the plane, row-major, acting on (x, y, 1).
using Mat3 = std::array<double, 9>;

// Fills `window` (cut to the extent's pixels) of an image of `extent` from `src` through `inverse`
// (result space to source space). Outside the window the result is transparent.
Image resample(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window);
Image resampleReference(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window);

}  // namespace kavren::img
