#pragma once

// The recursive Gaussian behind clampedGaussianBlur for larger σ (internal to the blur).
//
// The sampled kernel exp(−n²/2σ²) is approximated, within 1e-3 of its peak, by a sum of two damped
// cosines on each side,
//     g(n) ≈ Σ (A·cos(ω·n/σ) + A'·sin(ω·n/σ))·exp(−β·n/σ),   n ≥ 0,
// so that it splits into a causal part (n ≥ 0) and an anti-causal part (n ≥ 1), each of them two
// second-order recursions run straight over the input and added. Second-order sections keep the
// poles exact where one fourth-order recursion would lose them to rounding at large σ. The ends
// start from the steady state of a constant input, which is exactly what repeating the edge pixel
// gives. Float state keeps a blurred step within about 1e-3 of its height up to σ = 512; beyond,
// the state is kept in double.
//
// The kernels are compiled three times, for the baseline x86-64 instruction set, for AVX2 and for
// AVX-512F, and the widest one that the processor runs is chosen once. All do the same IEEE
// operations lane by lane, so their results are identical.

#include <array>
#include <cstddef>

namespace kavren::img::recursive {

struct Section {
    double n0, n1;                // causal feed-forward: x[i], x[i−1]
    double m1, m2;                // anti-causal feed-forward: x[i+1], x[i+2]
    double d1, d2;                // feedback of both: y[i∓1], y[i∓2]
    double causalGain, antiGain;  // steady state per unit of constant input
};

struct Coefficients {
    std::array<Section, 2> s;
    explicit Coefficients(double sigma);
};

inline constexpr double kFloatStateLimit = 512.0;

// One run of the filter along n samples of `pixels` neighbouring pixels each (1 or 8): sample i
// starts at in + i·inStep floats; results for samples [first, first + count) go to
// out + (i − first)·outStep. With `inRows` set instead (8 pixels only), pixel p of sample i is
// inRows[p] + 4·i and its result goes to outRows[p] + 4·(i − first): eight rows filtered along x
// side by side, read and written in place.
struct Run {
    const float* in;
    std::ptrdiff_t inStep;
    float* out;
    std::ptrdiff_t outStep;
    int n, first, count, pixels;
    bool wideState;  // double state, for σ above kFloatStateLimit
    const float* const* inRows = nullptr;
    float* const* outRows = nullptr;
    // Samples outside [dataBegin, dataEnd) are zero and never read; `in` (or each of `inRows`)
    // then points at sample dataBegin. dataEnd < 0 stands for n.
    int dataBegin = 0, dataEnd = -1;
};

void run(const Coefficients& f, const Run& r);

// The three builds, for tests; CpuFeatures.h tells whether this processor runs the second and the
// third.
void runBaseline(const Coefficients& f, const Run& r);
void runAvx2(const Coefficients& f, const Run& r);
void runAvx512(const Coefficients& f, const Run& r);

}  // namespace kavren::img::recursive
