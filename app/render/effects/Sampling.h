#pragma once

// Bilinear reads of an image for the distortion and blur operations of this folder. Coordinates
// are pixel indices: the centre of pixel (i, j) is at (i, j), so engine point (x, y) is read at
// (x − 0.5, y − 0.5). Outside the image's window the image is transparent.

#include "app/engine/Bilinear.h"
#include "app/engine/Image.h"
#include "app/engine/Simd.h"

namespace kavren::fx {

using Bilinear = img::BilinearReader;
using img::simd::f4;

}  // namespace kavren::fx
