// The zoom blur's row loops for the baseline instruction set, and the choice.

#define KAVREN_ZOOM_SUFFIX Baseline
#include "app/render/effects/ZoomRowsKernels.inc"

#include "app/engine/RecursiveGaussian.h"

namespace kavren::fx::zoomrows {

void blend(const float* r0, const float* r1, float gy, float fy, float* out, int pixels) {
    if (img::recursive::hasAvx2())
        blendAvx2(r0, r1, gy, fy, out, pixels);
    else
        blendBaseline(r0, r1, gy, fy, out, pixels);
}

void sum(const Reads& reads, const float* centre, float weight, float* out, int n) {
    if (img::recursive::hasAvx2())
        sumAvx2(reads, centre, weight, out, n);
    else
        sumBaseline(reads, centre, weight, out, n);
}

}  // namespace kavren::fx::zoomrows
