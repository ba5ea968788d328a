// The zoom blur's row loops for the baseline instruction set, and the choice.

#define KAVREN_RADIAL_SUFFIX Baseline
#include "app/render/effects/RadialRowsKernels.inc"

#include "app/engine/CpuFeatures.h"

namespace kavren::fx::radialrows {

// Picks the AVX2 build when the processor has it, else the baseline; both give identical floats,
// so the choice changes only speed.
void blend(const float* r0, const float* r1, float gy, float fy, float* out, int pixels) {
    if (img::hasAvx2())
        blendAvx2(r0, r1, gy, fy, out, pixels);
    else
        blendBaseline(r0, r1, gy, fy, out, pixels);
}

void sum(const Reads& reads, const float* centre, float weight, float* out, int n) {
    if (img::hasAvx2())
        sumAvx2(reads, centre, weight, out, n);
    else
        sumBaseline(reads, centre, weight, out, n);
}

// Only the spin has an AVX-512F build, and it is tried first; a processor without it falls back to
// AVX2, then to the baseline.
void spin(const SpinRun& run, float* out, int n) {
    if (img::hasAvx512())
        spinAvx512(run, out, n);
    else if (img::hasAvx2())
        spinAvx2(run, out, n);
    else
        spinBaseline(run, out, n);
}

}  // namespace kavren::fx::radialrows
