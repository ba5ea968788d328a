// The blend modes' row kernels built for AVX2 (see CMakeLists.txt): two pixels per vector in the
// separable modes, eight per step in the whole-colour ones. Only called when the processor has AVX2.

#define KAVREN_BLEND_ENTRY rowAvx2
#define KAVREN_BLEND_FLOATS 8
#include "app/engine/BlendKernels.inc"
