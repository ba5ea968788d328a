#pragma once

// The particle picture. It stands in for the raster drawing of the particle effect until the raster
// family provides one; it draws exactly as that drawing is to: the same parameters, the same
// simulation, one antialiased disc per particle on an 8-bit sRGB canvas.

#include "app/render/Image.h"
#include "model/effects/EffectInstance.h"

namespace kavren::fx {

// The particles of `effect` at `time` on a width × height canvas (y down), as an image of extent
// (0, 0, width, height). Every live particle is a disc of its radius around its position, in the
// particle colour with alpha times the particle's alpha, later particles over earlier ones. Empty
// when the canvas is of no size or too large to make.
img::Image particlesPicture(int width, int height, const EffectInstance& effect, double time, double seed);

}  // namespace kavren::fx
