#pragma once

// The zoom blur's inner loops (internal to it): blending two source rows at one height, and summing
// reads along blended rows for a run of pixels. Built twice, for the baseline instruction set and
// for AVX2 (chosen at run time, as the engine's blur kernels are); both do the same IEEE operations
// in the same order on every float, so their results are identical.

namespace kavren::fx::zoomrows {

// out[q] = r0[q]·gy + r1[q]·fy for the `pixels` RGBA pixels of the rows.
void blend(const float* r0, const float* r1, float gy, float fy, float* out, int pixels);

// Up to seven reads per pixel along blended rows. Read t of pixel i lands between columns
// index[t][i] and index[t][i] + 1 of row[t], with weights spread as w[t][8i … 8i + 3] and
// w[t][8i + 4 … 8i + 7].
struct Reads {
    static constexpr int kMax = 7;
    const float* row[kMax];
    const int* index[kMax];
    const float* w[kMax];
    int count;
};

// out[i] = weight · (centre[i] + Σ reads of pixel i) for n pixels; a null centre reads as zero.
// Each pixel sums the left and the right columns of its reads apart (eight floats, which keeps the
// wide build free of shuffles) and adds the two sums at the end.
void sum(const Reads& reads, const float* centre, float weight, float* out, int n);

// The two builds, for tests.
void blendBaseline(const float* r0, const float* r1, float gy, float fy, float* out, int pixels);
void sumBaseline(const Reads& reads, const float* centre, float weight, float* out, int n);
void blendAvx2(const float* r0, const float* r1, float gy, float fy, float* out, int pixels);
void sumAvx2(const Reads& reads, const float* centre, float weight, float* out, int n);

}  // namespace kavren::fx::zoomrows
