#pragma once

// Bilinear reads of an image for the distortion and blur operations of this folder. Coordinates
// are pixel indices: the centre of pixel (i, j) is at (i, j), so engine point (x, y) is read at
// (x − 0.5, y − 0.5). Outside the image's window the image is transparent.

#include "app/render/Bilinear.h"
#include "app/render/Image.h"
#include "app/render/Simd.h"

namespace kavren::fx {

using Bilinear = img::BilinearReader;
using img::simd::f4;

}  // namespace kavren::fx
