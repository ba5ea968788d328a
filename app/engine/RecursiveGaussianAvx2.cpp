// The recursive Gaussian's kernels built for AVX2 (see CMakeLists.txt): two pixels per vector.
// Only called when the processor has AVX2.

#define KAVREN_RECURSIVE_ENTRY runAvx2
#define KAVREN_PIXELS_PER_VECTOR 2
#include "app/engine/RecursiveGaussianKernels.inc"
