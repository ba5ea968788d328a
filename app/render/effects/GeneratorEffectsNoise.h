#pragma once

// The random field behind the noise, fractal noise and turbulent displace arms: one colour per
// integer lattice point, drawn from a hash of its position, so every call and every frame sees the
// same field (it takes no seed; only its placement differs between effects). Components are uniform
// in [0, 1), alpha is 1. Between lattice points the field is bilinear. Lattice point (i, j) is the
// centre of field pixel (i, j): the field seen through the identity gives exactly one lattice value
// per pixel.

#include <cstdint>

#include "app/engine/Simd.h"

namespace kavren::fx {

// The colour (r, g, b, 1) of lattice point (i, j).
img::simd::f4 latticeColour(std::int64_t i, std::int64_t j);
// Its Rec. 709 luminance (0.2126 r + 0.7152 g + 0.0722 b).
float latticeLuma(std::int64_t i, std::int64_t j);

// n samples of the field along a row, at lattice coordinates (u0 + k·du, v), k = 0 … n − 1, each
// four floats (r, g, b, 1). Coordinates far beyond any picture are held to ±2^40; NaN counts as 0.
void sampleNoiseRow(double u0, double du, double v, int n, float* out);
// The same samples' luminance, one float each, added to `acc` after multiplying by `weight`.
void accumulateNoiseLuma(double u0, double du, double v, int n, float weight, float* acc);

}  // namespace kavren::fx
