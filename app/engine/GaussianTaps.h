#pragma once

// The direct Gaussian's inner loop (internal to the blur): one symmetric kernel applied along a run
// of floats, used for both passes. Row pass: the neighbours of a float are the same channel of the
// pixels k to either side; column pass: the same float of the rows k above and below.
//
// Built for the baseline instruction set, for AVX2 and for AVX-512F (chosen at run time, as the
// recursive blur's kernels are). All do the same IEEE operations in the same order on every float:
// out = w[0]·centre, then out += w[k]·(below[k] + above[k]) for k = 1 … r, so their results are
// identical to each other and to that plain loop.

#include <cstddef>
#include <vector>

namespace kavren::img::taps {

// The kernel's reach either side: ceil(4σ) pixels.
int kernelRadius(double sigma);
// Weights w[0 … kernelRadius] of the sampled Gaussian exp(−k² / 2σ²), normalised so that
// w[0] + 2·Σ w[k ≥ 1] = 1.
std::vector<double> halfKernel(double sigma);

struct Run {
    const float* centre;
    const float* const* below;  // below[k] for k = 1 … r (index 0 unused)
    const float* const* above;
    float* out;
    std::size_t floats;  // a multiple of 4
    const float* w;      // w[0 … r]
    int r;
};

void apply(const Run& run);
// `apply` for n runs of the same length, a stretch of floats of each in turn, so that runs whose
// neighbours overlap (successive rows down a plane's columns) find them in the first level cache
// rather than each reading whole rows from further away. Each float gets `apply`'s operations.
void applyRuns(const Run* runs, int n);

// The row pass's case, `apply` with below[k] = centre − 4k and above[k] = centre + 4k (the same
// channel of the pixels k to either side), for r = 1 … kMaxRowRadius: the same operations in the
// same order, with each neighbour read once for several vectors.
inline constexpr int kMaxRowRadius = 12;
void applyAlongRow(const float* centre, float* out, std::size_t floats, const float* w, int r);

// The builds and the plain loop, for tests.
void applyBaseline(const Run& run);
void applyAvx2(const Run& run);
void applyAvx512(const Run& run);
void applyReference(const Run& run);
void applyRunsBaseline(const Run* runs, int n);
void applyRunsAvx2(const Run* runs, int n);
void applyRunsAvx512(const Run* runs, int n);
void applyAlongRowBaseline(const float* centre, float* out, std::size_t floats, const float* w, int r);
void applyAlongRowAvx2(const float* centre, float* out, std::size_t floats, const float* w, int r);
void applyAlongRowAvx512(const float* centre, float* out, std::size_t floats, const float* w, int r);

}  // namespace kavren::img::taps
