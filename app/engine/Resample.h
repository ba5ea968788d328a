#pragma once

// Inverse-mapped bilinear resampling, the work behind transform and cornerPin (Geometry.h). Each
// pixel centre of the result goes through a projective map into the source and is read there
// bilinearly between pixel centres; outside the source's window it reads transparent, and points
// the map sends through infinity (w ≤ 0) stay transparent.
//
// `resample` picks a fast path by the map and the source. On every row, the run of pixels that
// read anything, and within it the run that lies wholly inside the source's window, are found in
// closed form; outside the first nothing is computed. A one-colour source becomes its colour times
// an edge coverage (no source reads; the inner run is the colour itself). An axis-aligned map reads
// each source column's position and weight once per call. Any other map reads the inner run's
// texels straight from the rows, four pixels a step on AVX2 (ResampleRun.h). `resampleReference` is the plain loop, one
// bilinear read per pixel, that they must match: the buffered paths exactly, the coverage path within float rounding
// (about 1e-6 of the colour).

#include <array>
#include <cstdint>
#include <vector>

#include "app/engine/Image.h"

namespace kavren::img {

// A projective map of the plane, row-major, acting on (x, y, 1).
using Mat3 = std::array<double, 9>;

// Fills `window` (cut to the extent's pixels) of an image of `extent` from `src` through `inverse`
// (result space to source space). Outside the window the result is transparent.
Image resample(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window);
Image resampleReference(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window);
// `resample` without the AVX2 build of the general path's inner runs, for tests: the same bits.
Image resampleBaseline(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window);

// What `resample` writes for a one-colour source (colour `c` over the source window `sw`) on row
// `y` of a result window that starts at column `x0` and is `n` pixels wide: its pixels [i0, i1)
// (0 ≤ i0 ≤ i1 ≤ n, counted from x0) into out[0, 4·(i1 − i0)). Rows of a placed solid made on
// demand match the whole placement exactly. Returns where the row is what (indices from x0, within
// [i0, i1]): transparent outside [a, b), the colour itself over [inA, inB).
struct ConstantRowRuns {
    int a, inA, inB, b;
};
ConstantRowRuns resampleConstantRow(const Pixel& c, const IRect& sw, const Mat3& inverse, int x0, int n, int y, int i0,
                                    int i1, float* out);
// The runs alone, without writing the row.
ConstantRowRuns constantRowRuns(const IRect& sw, const Mat3& inverse, int x0, int n, int y, int i0, int i1);

// A map without rotation, shear or perspective (then `resample` takes the axis-aligned path).
bool isAxisAligned(const Mat3& inverse);

// The axis-aligned path of `resample` made row by row, for a reader that wants rows one at a time:
// exactly what `resample(src, inverse, …)` writes over `window` (already cut to the extent's
// pixels), transparent outside it. Each source column's position and weight is found once.
class AxisAlignedRows {
public:
    AxisAlignedRows(const Image& src, const Mat3& inverse, const IRect& window);
    // Pixels [x0, x1) of row y (x0 ≤ x1, within the window's columns) into out[0, 4·(x1 − x0)).
    void row(int y, int x0, int x1, float* out) const;
    // The columns of [x0, x1) that row y reads anything for, as [lo, hi) (lo = hi when none):
    // the row is transparent beyond them.
    std::array<int, 2> reach(int y, int x0, int x1) const;

private:
    enum Kind : std::uint8_t { inside, edge, outside };
    struct Column {
        int i;  // the left source column
        float fx;
        Kind kind;
    };
    bool rowReads(int y, double* v) const;
    Image src_;
    Mat3 m_;
    IRect window_;
    double k_ = 0;
    int reachLo_ = 0, reachHi_ = 0;  // the columns that read anything, from the window's first
    std::vector<Column> columns_;
};

}  // namespace kavren::img
