#pragma once

// Bilinear reads of an image for the distortion and blur operations of this folder. Coordinates
// are pixel indices: the centre of pixel (i, j) is at (i, j), so engine point (x, y) is read at
// (x − 0.5, y − 0.5). Outside the image's window the image is transparent.

#include <cmath>

#include "app/engine/Bilinear.h"
#include "app/engine/Image.h"
#include "app/engine/Simd.h"
#include "model/core/Values.h"

namespace kavren::fx {

using Bilinear = img::BilinearReader;
using img::simd::f4;

// A centre or point the operations can place: neither coordinate NaN or infinite.
inline bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace kavren::fx
