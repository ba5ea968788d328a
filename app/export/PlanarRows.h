#pragma once

#include <cstddef>

// Row kernels of the fused conversion (PlanarConversion.h) built for AVX2.
namespace kavren::planar {

// The sRGB curve's table has this many steps over [0, 1].
inline constexpr int kSteps = 4096;

// Encodes the pixels [0, n) of `px` (premultiplied RGBA floats), n the largest multiple of eight
// not above `count`, into planes r, g, b as colour over black, from the curve's step starts and
// slopes (kSteps + 1 each); returns n. Only on processors with AVX2.
int encodeRunAvx2(const float* starts, const float* slopes, const float* px, int count, float* r, float* g, float* b);

}  // namespace kavren::planar
