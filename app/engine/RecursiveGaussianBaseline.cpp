// The recursive Gaussian's kernels for the baseline instruction set, and the choice between builds.

#include <cmath>

#include "app/engine/CpuFeatures.h"

#define KAVREN_RECURSIVE_ENTRY runBaseline
#define KAVREN_PIXELS_PER_VECTOR 1
#include "app/engine/RecursiveGaussianKernels.inc"

namespace kavren::img::recursive {

Coefficients::Coefficients(double sigma) {
    // (A, A', β, ω) of the two terms.
    constexpr double terms[2][4] = {{1.680, 3.735, 1.783, 0.6318}, {-0.6803, -0.2598, 1.723, 1.997}};
    double sum = 0;
    for (int k = 0; k < 2; ++k) {
        const double A = terms[k][0], A2 = terms[k][1], r = std::exp(-terms[k][2] / sigma);
        const double th = terms[k][3] / sigma;
        Section& q = s[std::size_t(k)];
        q.n0 = A;
        q.n1 = r * (A2 * std::sin(th) - A * std::cos(th));
        q.d1 = -2 * r * std::cos(th);
        q.d2 = r * r;
        q.m1 = q.n1 - q.n0 * q.d1;
        q.m2 = -q.n0 * q.d2;
        sum += (q.n0 + q.n1 + q.m1 + q.m2) / (1 + q.d1 + q.d2);
    }
    for (Section& q : s) {  // the whole kernel sums to 1
        q.n0 /= sum, q.n1 /= sum, q.m1 /= sum, q.m2 /= sum;
        q.causalGain = (q.n0 + q.n1) / (1 + q.d1 + q.d2);
        q.antiGain = (q.m1 + q.m2) / (1 + q.d1 + q.d2);
    }
}

void run(const Coefficients& f, const Run& r) {
    if (hasAvx512())
        runAvx512(f, r);
    else if (hasAvx2())
        runAvx2(f, r);
    else
        runBaseline(f, r);
}

}  // namespace kavren::img::recursive
