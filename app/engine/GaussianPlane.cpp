#include "app/engine/GaussianPlane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/engine/GaussianBlur.h"
#include "app/engine/GaussianTaps.h"
#include "app/engine/Parallel.h"
#include "app/engine/RecursiveGaussian.h"

namespace kavren::img {

namespace {

// Room for the neighbours' pointers of both sides, r + 1 each (index 0 unused).
const float** planeTapPointers(int r) { return threadScratch<const float*, 6>(2 * std::size_t(r) + 2); }

using f4 = float __attribute__((vector_size(16)));

f4 load4(const float* p) {
    f4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void store4(float* p, f4 v) { std::memcpy(p, &v, sizeof v); }

// Four runs of four floats turned rows for columns: out[c] gets {a[c], b[c], c[c], d[c]}. Both ways
// between four rows and four lanes are this one transpose.
void transpose(const float* a, const float* b, const float* c, const float* d, float* const out[4]) {
    const f4 va = load4(a), vb = load4(b), vc = load4(c), vd = load4(d);
    const f4 ab0 = __builtin_shufflevector(va, vb, 0, 4, 1, 5), ab1 = __builtin_shufflevector(va, vb, 2, 6, 3, 7);
    const f4 cd0 = __builtin_shufflevector(vc, vd, 0, 4, 1, 5), cd1 = __builtin_shufflevector(vc, vd, 2, 6, 3, 7);
    store4(out[0], __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5));
    store4(out[1], __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7));
    store4(out[2], __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5));
    store4(out[3], __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7));
}

// Four rows side by side, as the kernels take four channels: lane c of pixel x holds value x of row
// y0 + c. Rows past the plane's last repeat it. `rows` has room for four rows of the plane's padded
// width.
void gatherRows(const FloatPlane& p, const PlaneRowSource& source, int y0, float* rows, float* lanes) {
    const std::size_t padded = std::size_t(p.paddedWidth());
    const float* row[4];
    for (int c = 0; c < 4; ++c) {
        float* at = rows + padded * std::size_t(c);
        if (y0 + c < p.height) {
            source(y0 + c, at);
            std::fill(at + p.width, at + padded, 0.0f);
        }
        row[c] = y0 + c < p.height ? at : row[c - 1];
    }
    for (std::size_t x = 0; x < padded; x += 4) {
        float* const out[4] = {lanes + 4 * x, lanes + 4 * x + 4, lanes + 4 * x + 8, lanes + 4 * x + 12};
        transpose(row[0] + x, row[1] + x, row[2] + x, row[3] + x, out);
    }
}

// Lanes back to rows, leaving the floats past the width as they were.
void scatterRows(const FloatPlane& p, int y0, const float* lanes) {
    const int rows = std::min(p.height - y0, 4);
    int x = 0;
    if (rows == 4) {
        float* row[4] = {p.row(y0), p.row(y0 + 1), p.row(y0 + 2), p.row(y0 + 3)};
        for (; x + 4 <= p.width; x += 4) {
            const float* at = lanes + 4 * x;
            float* const out[4] = {row[0] + x, row[1] + x, row[2] + x, row[3] + x};
            transpose(at, at + 4, at + 8, at + 12, out);
        }
    }
    for (int c = 0; c < rows; ++c) {
        float* row = p.row(y0 + c);
        for (int k = x; k < p.width; ++k) row[k] = lanes[4 * k + c];
    }
}

// Small σ along the rows, row by row: each row in scratch with its end values repeated r floats
// outward (and over the padding), the taps reading the neighbours k floats to either side, the
// result straight into the plane, the floats past the width left as they were.
void directRows(const FloatPlane& p, const PlaneRowSource& source, const std::vector<float>& w) {
    const int r = int(w.size()) - 1, width = p.width, padded = p.paddedWidth();
    parallelRows(0, p.height, std::int64_t{width} * (r + 1) / 4, [&](int ya, int yb) {
        float* c = threadScratch<float, 5>(std::size_t(padded + 2 * r)) + r;
        const float** near = planeTapPointers(r);
        const float** far = near + r + 1;
        for (int k = 1; k <= r; ++k) near[k] = c - k, far[k] = c + k;
        for (int y = ya; y < yb; ++y) {
            source(y, c);
            std::fill(c - r, c, c[0]);
            std::fill(c + width, c + padded + r, c[width - 1]);
            float* row = p.row(y);
            float past[4];
            std::copy(row + width, row + padded, past);
            taps::apply({c, near, far, row, std::size_t(padded), w.data(), r});
            std::copy(past, past + (padded - width), row + width);
        }
    });
}

// Small σ down the columns, in place, a strip of columns at a time: each row is kept in a ring of
// r + 1 rows before it is overwritten, since the rows below it still need its old values.
void directColumns(const FloatPlane& p, const std::vector<float>& w) {
    const int r = int(w.size()) - 1, height = p.height, padded = p.paddedWidth();
    constexpr int kStrip = 256;  // floats, a multiple of 4 as the taps ask; the ring stays in cache
    const int strips = (padded + kStrip - 1) / kStrip;
    tbb::parallel_for(tbb::blocked_range<int>(0, strips, 1), [&](const tbb::blocked_range<int>& range) {
        float* ring = threadScratch<float, 5>(std::size_t(r + 1) * kStrip);
        const float** near = planeTapPointers(r);
        const float** far = near + r + 1;
        const auto kept = [&](int y) { return ring + std::size_t(y % (r + 1)) * kStrip; };
        for (int s = range.begin(); s < range.end(); ++s) {
            const int x0 = s * kStrip;
            const std::size_t floats = std::size_t(std::min(kStrip, padded - x0));
            for (int y = 0; y < height; ++y) {
                float* at = p.row(y) + x0;
                float* old = kept(y);
                std::memcpy(old, at, floats * sizeof(float));
                for (int k = 1; k <= r; ++k) {
                    near[k] = kept(std::max(y - k, 0));
                    far[k] = y + k < height ? p.row(y + k) + x0 : y == height - 1 ? old : p.row(height - 1) + x0;
                }
                taps::apply({old, near, far, at, floats, w.data(), r});
            }
        }
    });
}

// Larger σ along the rows: 32 rows at a time, four to a pixel of the recursion, so that its eight
// pixels of four lanes filter 32 rows at once. A short last group repeats the last row.
void recursiveRows(const FloatPlane& p, const PlaneRowSource& source, const recursive::Coefficients& rec, bool wide) {
    constexpr int kPixels = 8, kRows = 4 * kPixels;
    const int width = p.width, height = p.height;
    const std::size_t quad = std::size_t(p.paddedWidth()) * 4;
    const int groups = (height + kRows - 1) / kRows;
    tbb::parallel_for(tbb::blocked_range<int>(0, groups, 1), [&](const tbb::blocked_range<int>& range) {
        float* lanes = threadScratch<float, 5>(quad * (kPixels + 1));
        float* rows = lanes + quad * kPixels;
        float* quads[kPixels];
        const float* in[kPixels];
        for (int q = 0; q < kPixels; ++q) in[q] = quads[q] = lanes + quad * std::size_t(q);
        for (int g = range.begin(); g < range.end(); ++g) {
            const int y0 = g * kRows;
            for (int q = 0; q < kPixels; ++q) {
                if (y0 + 4 * q < height)
                    gatherRows(p, source, y0 + 4 * q, rows, quads[q]);
                else
                    std::memcpy(quads[q], quads[q - 1], quad * sizeof(float));
            }
            recursive::Run run{nullptr, 0, nullptr, 0, width, 0, width, kPixels, wide};
            run.inRows = in;
            run.outRows = quads;
            recursive::run(rec, run);
            for (int q = 0; q < kPixels; ++q) scatterRows(p, y0 + 4 * q, quads[q]);
        }
    });
}

// Larger σ down the columns, in place: four neighbouring columns to a pixel of the recursion, eight
// pixels side by side; a ragged end one pixel at a time.
void recursiveColumns(const FloatPlane& p, const recursive::Coefficients& rec, bool wide) {
    constexpr int kPixels = 8;
    const int pixels = p.paddedWidth() / 4, strips = (pixels + kPixels - 1) / kPixels;
    tbb::parallel_for(tbb::blocked_range<int>(0, strips, 1), [&](const tbb::blocked_range<int>& range) {
        for (int s = range.begin(); s < range.end(); ++s) {
            const int c0 = s * kPixels, c1 = std::min(c0 + kPixels, pixels);
            const int step = c1 - c0 == kPixels ? kPixels : 1;
            for (int c = c0; c < c1; c += step) {
                float* column = p.data + 4 * std::ptrdiff_t(c);
                recursive::run(rec, {column, p.stride, column, p.stride, p.height, 0, p.height, step, wide});
            }
        }
    });
}

}  // namespace

int gaussianReach(double sigma) { return sigma > 0 ? taps::kernelRadius(sigma) : 0; }

DeferredColumns clampedGaussianBlurRows(const FloatPlane& plane, double sigmaIn, const PlaneRowSource& source) {
    DeferredColumns deferred;
    if (!plane.data || plane.width <= 0 || plane.height <= 0) return deferred;
    if (!(sigmaIn > 0)) {
        parallelRows(0, plane.height, plane.width, [&](int ya, int yb) {
            for (int y = ya; y < yb; ++y) source(y, plane.row(y));
        });
        return deferred;
    }
    const double sigma = std::min(sigmaIn, std::hypot(double(plane.width), double(plane.height)));
    if (sigma <= kDirectBlurLimit) {
        const std::vector<double> k = taps::halfKernel(sigma);
        deferred.weights_.assign(k.begin(), k.end());
        directRows(plane, source, deferred.weights_);
        return deferred;
    }
    const recursive::Coefficients rec(sigma);
    const bool wide = sigma > recursive::kFloatStateLimit;
    recursiveRows(plane, source, rec, wide);
    recursiveColumns(plane, rec, wide);
    return deferred;
}

void DeferredColumns::rows(const FloatPlane& p, int y, int n, float* const* out) const {
    const int r = int(weights_.size()) - 1;
    // The rows from y − r to y + n − 1 + r, the plane's ends repeated; run i's neighbours lie in it.
    const int count = n + 2 * r;
    const float** around = threadScratch<const float*, 6>(2 * std::size_t(count));
    for (int m = 0; m < count; ++m) around[m] = p.row(std::clamp(y - r + m, 0, p.height - 1));
    // Pointers by distance, below[k] = around[i + r − k] and above[k] = around[i + r + k]: the
    // first runs downward and the second upward from the centre, index 0 unused as the taps ask.
    const float** reversed = around + count;
    std::reverse_copy(around, around + count, reversed);
    taps::Run runs[kMaxRows];
    for (int i = 0; i < n; ++i)
        runs[i] = {around[i + r],
                   reversed + (n + r - 1 - i),
                   around + i + r,
                   out[i],
                   std::size_t(p.paddedWidth()),
                   weights_.data(),
                   r};
    taps::applyRuns(runs, n);
}

void DeferredColumns::finish(const FloatPlane& plane) const {
    if (pending()) directColumns(plane, weights_);
}

void clampedGaussianBlur(const FloatPlane& plane, double sigma, const PlaneRowSource& source) {
    clampedGaussianBlurRows(plane, sigma, source).finish(plane);
}

void clampedGaussianBlur(const FloatPlane& plane, double sigma) {
    if (!(sigma > 0)) return;
    // Each group of rows is read whole before it is written back, so the plane is its own source.
    clampedGaussianBlur(plane, sigma, [&](int y, float* out) {
        std::memcpy(out, plane.row(y), std::size_t(plane.width) * sizeof(float));
    });
}

}  // namespace kavren::img
