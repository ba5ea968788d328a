// The zoom blur's row loops built for AVX2 (see CMakeLists.txt). Only called when the processor has
// AVX2.

#define KAVREN_RADIAL_SUFFIX Avx2
#include "app/render/effects/RadialRowsKernels.inc"
