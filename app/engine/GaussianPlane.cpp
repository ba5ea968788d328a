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
const float** tapPointers(int r) { return threadScratch<const float*, 6>(2 * std::size_t(r) + 2); }

// Small σ along the rows: each row copied with its end values repeated r floats beyond either end,
// then filtered back into place.
void directRows(const FloatPlane& p, const std::vector<float>& w) {
    const int r = int(w.size()) - 1, width = p.width, padded = p.paddedWidth();
    parallelRows(0, p.height, std::int64_t{padded} * (r + 1) / 4, [&](int ya, int yb) {
        float* line = threadScratch<float, 5>(std::size_t(padded + 2 * r));
        float* c = line + r;
        const float** near = tapPointers(r);
        const float** far = near + r + 1;
        for (int k = 1; k <= r; ++k) near[k] = c - k, far[k] = c + k;
        for (int y = ya; y < yb; ++y) {
            float* row = p.row(y);
            std::fill_n(line, r, row[0]);
            std::memcpy(c, row, std::size_t(width) * sizeof(float));
            std::fill(c + width, c + padded + r, row[width - 1]);
            taps::apply({c, near, far, row, std::size_t(padded), w.data(), r});
        }
    });
}

// Small σ down the columns, in place, a strip of columns at a time: each row is kept in a ring of
// r + 1 rows before it is overwritten, since the rows below it still need its old values.
void directColumns(const FloatPlane& p, const std::vector<float>& w) {
    const int r = int(w.size()) - 1, height = p.height, padded = p.paddedWidth();
    constexpr int kStrip = 64;  // floats, a multiple of 4 as the taps ask
    const int strips = (padded + kStrip - 1) / kStrip;
    tbb::parallel_for(tbb::blocked_range<int>(0, strips, 1), [&](const tbb::blocked_range<int>& range) {
        float* ring = threadScratch<float, 5>(std::size_t(r + 1) * kStrip);
        const float** near = tapPointers(r);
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

// Larger σ along the rows: 32 rows at a time laid side by side, four to a pixel of the recursion,
// so that its eight pixels of four lanes filter 32 rows at once; then laid back. A short last group
// repeats the last row in its empty lanes.
void recursiveRows(const FloatPlane& p, const recursive::Coefficients& rec, bool wide) {
    constexpr int kPixels = 8, kRows = 4 * kPixels;
    const int width = p.width, height = p.height;
    const int groups = (height + kRows - 1) / kRows;
    tbb::parallel_for(tbb::blocked_range<int>(0, groups, 1), [&](const tbb::blocked_range<int>& range) {
        float* lanes = threadScratch<float, 5>(std::size_t(width) * kRows);
        float* quads[kPixels];
        const float* in[kPixels];
        for (int q = 0; q < kPixels; ++q) in[q] = quads[q] = lanes + std::size_t(width) * 4 * q;
        for (int g = range.begin(); g < range.end(); ++g) {
            const int y0 = g * kRows;
            for (int q = 0; q < kPixels; ++q) {
                const float* rows[4];
                for (int c = 0; c < 4; ++c) rows[c] = p.row(std::min(y0 + 4 * q + c, height - 1));
                float* dst = quads[q];
                for (int x = 0; x < width; ++x)
                    dst[4 * x] = rows[0][x], dst[4 * x + 1] = rows[1][x], dst[4 * x + 2] = rows[2][x],
                            dst[4 * x + 3] = rows[3][x];
            }
            recursive::Run run{nullptr, 0, nullptr, 0, width, 0, width, kPixels, wide};
            run.inRows = in;
            run.outRows = quads;
            recursive::run(rec, run);
            for (int q = 0; q < kPixels; ++q)
                for (int c = 0; c < 4 && y0 + 4 * q + c < height; ++c) {
                    float* row = p.row(y0 + 4 * q + c);
                    const float* src = quads[q] + c;
                    for (int x = 0; x < width; ++x) row[x] = src[4 * x];
                }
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

void clampedGaussianBlur(const FloatPlane& plane, double sigmaIn) {
    if (!plane.data || plane.width <= 0 || plane.height <= 0 || !(sigmaIn > 0)) return;
    const double sigma = std::min(sigmaIn, std::hypot(double(plane.width), double(plane.height)));
    if (sigma <= kDirectBlurLimit) {
        const std::vector<double> k = taps::halfKernel(sigma);
        const std::vector<float> w(k.begin(), k.end());
        directRows(plane, w);
        directColumns(plane, w);
        return;
    }
    const recursive::Coefficients rec(sigma);
    const bool wide = sigma > recursive::kFloatStateLimit;
    recursiveRows(plane, rec, wide);
    recursiveColumns(plane, rec, wide);
}

}  // namespace kavren::img
