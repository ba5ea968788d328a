#pragma once

// The inner run of the general resample (Resample.cpp) built for AVX2: four result pixels a step,
// their source positions as double vectors by the same expressions as the plain loop, the four
// texels of two pixels to a vector. The same IEEE operations lane by lane (no fused multiply-add),
// so the same bits as the baseline loop. Internal to the resample; only called when the processor
// has AVX2. Each step also prefetches what the same pixels a few rows down will read: along a
// turned row every pixel meets new source rows, which the hardware's prefetchers do not foresee.

#include <cstddef>

namespace kavren::img::resamplerun {

struct Row {
    const float* src;           // pixel (sx0, sy0) of the source's buffer
    std::ptrdiff_t stride;      // floats from one source row to the next
    int sx0, sy0, sx1, sy1;     // the source's window
    double X0, Y0, W0;          // the map at the row's pixel 0
    double mx, my, mw;          // and its change from one pixel to the next
    bool affine;                // mw = 0: W0 along the whole row
    std::ptrdiff_t aheadBytes;  // where a few rows further down read, from here: prefetched
    float* out;                 // the row's pixel 0
};

// Pixels [i, end) of the row, four a step, while every pixel of a step reads its texels from the
// buffer (u in [sx0, sx1 − 1), v in [sy0, sy1 − 1)). Returns the first pixel not written.
int innerAvx2(const Row& r, int i, int end);

}  // namespace kavren::img::resamplerun
