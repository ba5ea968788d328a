// The recursive Gaussian's kernels built for AVX-512 (see CMakeLists.txt): four pixels per vector.
// Only called when the processor has AVX-512F.

#define KAVREN_RECURSIVE_ENTRY runAvx512
#define KAVREN_PIXELS_PER_VECTOR 4
#include "app/engine/RecursiveGaussianKernels.inc"
