#pragma once

// The radial blurs' inner loops (internal to them). Zoom: blending two source rows at one height,
// and summing reads along blended rows for a run of pixels. Spin: summing rotated copies along a
// run of pixels. Built for the baseline instruction set and for AVX2, and the spin also for AVX-512F
// (chosen at run time, as the engine's blur kernels are); all do the same IEEE operations in the same order on every
// float, so their results are identical.

#include <cstddef>

namespace kavren::fx::radialrows {

// out[q] = r0[q]·gy + r1[q]·fy for the `pixels` RGBA pixels of the rows.
void blend(const float* r0, const float* r1, float gy, float fy, float* out, int pixels);

// Where a read lands along a blended row: between pixels `index` and `index` + 1, with their weights.
struct Tap {
    int index;
    float w0, w1;
};

// Up to seven reads per pixel along blended rows: read t of pixel i is tap[t][i] of row[t].
struct Reads {
    static constexpr int kMax = 7;
    const float* row[kMax];
    const Tap* tap[kMax];
    int count;
};

// out[i] = weight · (centre[i] + Σ reads of pixel i) for n pixels; a null centre reads as zero.
// Each pixel sums the left and the right columns of its reads apart (eight floats, which keeps the
// wide build free of shuffles) and adds the two sums at the end.
void sum(const Reads& reads, const float* centre, float weight, float* out, int n);

// A run of pixels of the spin blur: copy k reads the source at pixel-index coordinates
// (u0[k] + du[k]·i, v0[k] + dv[k]·i) for pixel i, bilinearly as the engine's reader does
// (transparent outside the window). Each read weighs `weight`, its alpha held to 1, and the sum
// (alpha held to [0, 1] after each copy) is written to out.
struct SpinRun {
    static constexpr int kMax = 7;
    const float* base;      // pixel (x0, y0) of the source's window
    std::ptrdiff_t stride;  // floats from one row to the next
    int x0, y0, x1, y1;
    double u0[kMax], du[kMax], v0[kMax], dv[kMax];
    int copies;
    float weight;
};
void spin(const SpinRun& run, float* out, int n);

// The two builds, for tests.
void blendBaseline(const float* r0, const float* r1, float gy, float fy, float* out, int pixels);
void sumBaseline(const Reads& reads, const float* centre, float weight, float* out, int n);
void blendAvx2(const float* r0, const float* r1, float gy, float fy, float* out, int pixels);
void sumAvx2(const Reads& reads, const float* centre, float weight, float* out, int n);
void spinBaseline(const SpinRun& run, float* out, int n);
void spinAvx2(const SpinRun& run, float* out, int n);
void spinAvx512(const SpinRun& run, float* out, int n);  // AVX-512F

}  // namespace kavren::fx::radialrows
