#pragma once

// Growing and shrinking a picture's alpha over a disc, for the stroke.

#include "app/engine/Image.h"

namespace kavren::fx {

// Radii beyond this are drawn at it: the cost grows with the radius, and the stroke's controls stop
// well below.
inline constexpr double kMaxMorphologyRadius = 64;

// Each pixel takes the largest (grow) or smallest (shrink) alpha among the pixels (x + i, y + j)
// with i² + j² ≤ radius², pixels outside the image's data counting as transparent. The result is
// grey, every channel the new alpha, over the input's extent. A radius that is negative or not a
// number counts as 0: the alpha itself.
img::Image morphAlpha(const img::Image& image, double radius, bool grow);

// The definition in plain loops (for tests).
img::Image morphAlphaReference(const img::Image& image, double radius, bool grow);

}  // namespace kavren::fx
