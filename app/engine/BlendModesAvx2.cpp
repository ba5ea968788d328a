// The separable blend modes' row kernels built for AVX2 (see CMakeLists.txt): two pixels per
// vector. Only called when the processor has AVX2.

#define KAVREN_BLEND_ENTRY separableRowAvx2
#define KAVREN_BLEND_FLOATS 8
#include "app/engine/BlendKernels.inc"
