// The spin blur's row loop built for AVX-512F (see CMakeLists.txt). Only called when the processor
// has AVX-512F.

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 headers make their "undefined" vectors from themselves, which it then reports as
// read uninitialised (a known false alarm).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define KAVREN_RADIAL_SUFFIX Avx512
#define KAVREN_RADIAL_SPIN_ONLY
#include "app/render/effects/RadialRowsKernels.inc"
