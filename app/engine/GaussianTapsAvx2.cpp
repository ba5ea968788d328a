// The direct Gaussian's taps built for AVX2 (see CMakeLists.txt): eight floats per vector. Only
// called when the processor has AVX2.

#define KAVREN_TAPS_ENTRY applyAvx2
#define KAVREN_TAPS_ROW_ENTRY applyAlongRowAvx2
#define KAVREN_TAPS_RUNS_ENTRY applyRunsAvx2
#define KAVREN_TAPS_FLOATS 8
#include "app/engine/GaussianTapsKernels.inc"
