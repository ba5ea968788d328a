// The direct Gaussian's taps built for AVX-512 (see CMakeLists.txt): sixteen floats per vector. Only
// called when the processor has AVX-512F.

#define KAVREN_TAPS_ENTRY applyAvx512
#define KAVREN_TAPS_ROW_ENTRY applyAlongRowAvx512
#define KAVREN_TAPS_RUNS_ENTRY applyRunsAvx512
#define KAVREN_TAPS_FLOATS 16
#include "app/engine/GaussianTapsKernels.inc"
