// The direct Gaussian's taps for the baseline instruction set, the plain loop, and the choice.

#define KAVREN_TAPS_ENTRY applyBaseline
// Compiles the shared kernel source as the baseline build, four floats per vector, under the
// baseline entry names defined just above, and adds what every build shares: the kernel's radius
// and weights, the plain reference loop, and the three dispatchers. On each call, each dispatcher
// picks the AVX-512 build if the processor has it, else AVX2, else the baseline.
#define KAVREN_TAPS_ROW_ENTRY applyAlongRowBaseline
#define KAVREN_TAPS_RUNS_ENTRY applyRunsBaseline
#define KAVREN_TAPS_FLOATS 4
#include "app/engine/GaussianTapsKernels.inc"

#include <cmath>

#include "app/engine/CpuFeatures.h"
#include "app/engine/RecursiveGaussian.h"

namespace kavren::img::taps {

int kernelRadius(double sigma) { return int(std::ceil(4.0 * sigma)); }

// Each weight with k ≥ 1 is used on both sides of the centre, so it counts twice in the sum. For σ
// = 1: r = 4, raw weights 1, 0.6065, 0.1353, 0.0111, 0.0003, sum 2.5066, so w[0] ≈ 0.399.
std::vector<double> halfKernel(double sigma) {
    const int r = kernelRadius(sigma);
    std::vector<double> w(std::size_t(r) + 1);
    double sum = 0;
    for (int k = 0; k <= r; ++k) {
        w[std::size_t(k)] = std::exp(-double(k) * k / (2 * sigma * sigma));
        sum += k == 0 ? w[0] : 2 * w[std::size_t(k)];
    }
    for (double& v : w) v /= sum;
    return w;
}

// The order the vector builds must match: the centre term first, then each pair summed before it
// is weighted, k rising.
void applyReference(const Run& run) {
    for (std::size_t j = 0; j < run.floats; ++j) {
        float acc = run.w[0] * run.centre[j];
        for (int k = 1; k <= run.r; ++k) acc += run.w[k] * (run.below[k][j] + run.above[k][j]);
        run.out[j] = acc;
    }
}

// The features are checked on every call, so the same binary runs on processors without AVX2.
void apply(const Run& run) {
    if (hasAvx512())
        applyAvx512(run);
    else if (hasAvx2())
        applyAvx2(run);
    else
        applyBaseline(run);
}

void applyRuns(const Run* runs, int n) {
    if (hasAvx512())
        applyRunsAvx512(runs, n);
    else if (hasAvx2())
        applyRunsAvx2(runs, n);
    else
        applyRunsBaseline(runs, n);
}

void applyAlongRow(const float* centre, float* out, std::size_t floats, const float* w, int r) {
    if (hasAvx512())
        applyAlongRowAvx512(centre, out, floats, w, r);
    else if (hasAvx2())
        applyAlongRowAvx2(centre, out, floats, w, r);
    else
        applyAlongRowBaseline(centre, out, floats, w, r);
}

}  // namespace kavren::img::taps
