#include "app/engine/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/engine/GaussianTaps.h"
#include "app/engine/Geometry.h"
#include "app/engine/Parallel.h"
#include "app/engine/RecursiveGaussian.h"

namespace kavren::img {

namespace {

double effectiveSigma(const Image& image, double sigma) {
    if (!(sigma > 0)) return 0;
    const Rect span = image.extent().isFinite() ? image.extent() : Rect::of(image.dataRect());
    return std::min(sigma, std::hypot(span.width(), span.height()));
}

// Room for the neighbours' pointers of both sides, r + 1 each (index 0 unused), in the calling
// thread's scratch.
const float** tapPointers(int r) { return threadScratch<const float*, 3>(2 * std::size_t(r) + 2); }

struct Plan {
    IRect out;   // pixels the result computes
    IRect work;  // pixels of the input they depend on (clamped at the extent's pixels)
    IRect data;  // where the input has content
};

// Small σ: both passes strip by strip. A task takes a strip of output columns over all rows and
// filters the input rows, each cut to the strip and its r pixels either side (clamped at the work's
// edges), into a ring of 2r + 1 rows just before the columns need them. The ring stays in the first
// level cache and no row is filtered twice. Every float gets the plain loop's operations in its order.
void directBlur(const Image& image, const Plan& plan, const std::vector<float>& w, ImageWriter& result) {
    const IRect& out = plan.out;
    const IRect& work = plan.work;
    const int r = int(w.size()) - 1, ring = 2 * r + 1;
    constexpr int kStrip = 64;  // pixels: the ring of a radius-8 kernel takes 17 KB
    constexpr std::size_t kSlot = 4 * kStrip;
    const int strips = (out.width() + kStrip - 1) / kStrip;
    tbb::parallel_for(tbb::blocked_range<int>(0, strips, 1), [&](const tbb::blocked_range<int>& range) {
        // Ring rows on 64-byte boundaries, so that no vector read of the column pass straddles two
        // cache lines.
        float* rows = threadScratch<float, 4>(std::size_t(ring) * kSlot + 16);
        rows += (16 - (reinterpret_cast<std::uintptr_t>(rows) / sizeof(float)) % 16) % 16;
        float* padded = threadScratch<float, 2>(std::size_t(kStrip + 2 * r) * 4);
        const float** near = tapPointers(r);
        const float** far = near + r + 1;
        const auto slot = [&](int y) { return rows + std::size_t((y - work.y0) % ring) * kSlot; };
        for (int s = range.begin(); s < range.end(); ++s) {
            const int xs = out.x0 + s * kStrip, xe = std::min(xs + kStrip, out.x1);
            const std::size_t floats = std::size_t(xe - xs) * 4;
            const int lo = xs - r, hi = xe + r, a = std::max(lo, work.x0), b = std::min(hi, work.x1);
            const auto filterRow = [&](int y) {
                float* dst = slot(y);
                if (y < plan.data.y0 || y >= plan.data.y1) {
                    std::fill_n(dst, floats, 0.0f);
                    return;
                }
                float* at = padded + 4 * (a - lo);
                const float* src = readRow(image, y, a, b, at);
                if (a > lo || b < hi) {  // repeat the work's edge pixels outward
                    if (src != at) std::memcpy(at, src, std::size_t(b - a) * 4 * sizeof(float));
                    for (int x = lo; x < a; ++x) std::memcpy(padded + 4 * (x - lo), at, 4 * sizeof(float));
                    for (int x = b; x < hi; ++x)
                        std::memcpy(padded + 4 * (x - lo), at + 4 * (b - 1 - a), 4 * sizeof(float));
                    src = at;
                }
                const float* c = src + 4 * (xs - a);
                if (r <= taps::kMaxRowRadius) return taps::applyAlongRow(c, dst, floats, w.data(), r);
                for (int k = 1; k <= r; ++k) near[k] = c - 4 * k, far[k] = c + 4 * k;
                taps::apply({c, near, far, dst, floats, w.data(), r});
            };
            int next = std::max(out.y0 - r, work.y0);  // the next input row to filter
            // Ring positions counted along from row y's, without a division per neighbour.
            float* const top = slot(work.y1 - 1);
            for (int y = out.y0; y < out.y1; ++y) {
                for (const int last = std::min(y + r, work.y1 - 1); next <= last; ++next) filterRow(next);
                const int m = (y - work.y0) % ring;
                for (int k = 1; k <= r; ++k) {
                    near[k] = y - k < work.y0 ? rows : rows + std::size_t(m >= k ? m - k : m - k + ring) * kSlot;
                    far[k] = y + k >= work.y1 ? top : rows + std::size_t(m + k < ring ? m + k : m + k - ring) * kSlot;
                }
                taps::apply(
                    {rows + std::size_t(m) * kSlot, near, far, result.row(y) + 4 * (xs - out.x0), floats, w.data(), r});
            }
        }
    });
}

// Larger σ: rows first, into a plane over the output's columns and the data's rows, then columns.
// Both passes read only the data: outside it the input is zero, which the recursion takes without
// reading or filtering it. False when the plane cannot be had.
bool recursiveBlur(const Image& image, const Plan& plan, double sigma, ImageWriter& result) {
    const IRect& out = plan.out;
    const IRect& work = plan.work;
    const IRect rowsIn =
        IRect{out.x0, work.y0, out.x1, work.y1}.intersected({out.x0, plan.data.y0, out.x1, plan.data.y1});
    ImageWriter plane(rowsIn, Rect::of(rowsIn));
    if (plane.window().isEmpty()) return false;
    const int ow = out.width();
    const recursive::Coefficients rec(sigma);
    const bool wide = sigma > recursive::kFloatStateLimit;
    const int skip = out.x0 - work.x0, n = work.width();
    const int x0 = std::max(work.x0, plan.data.x0), x1 = std::min(work.x1, plan.data.x1);
    const std::ptrdiff_t dataFloats = std::ptrdiff_t(std::max(x1 - x0, 0)) * 4;

    // Rows eight at a time, so that their eight recursions run side by side as the columns' do;
    // a short last group goes row by row.
    constexpr int kGroup = 8;
    const int groups = (rowsIn.height() + kGroup - 1) / kGroup;
    tbb::parallel_for(tbb::blocked_range<int>(0, groups, 1), [&](const tbb::blocked_range<int>& range) {
        float* rows = threadScratch<float, 2>(std::size_t(dataFloats) * kGroup + 4);
        const auto row = [&](int y, int p) { return readRow(image, y, x0, x1, rows + p * dataFloats); };
        for (int g = range.begin(); g < range.end(); ++g) {
            const int y0 = rowsIn.y0 + g * kGroup, y1 = std::min(y0 + kGroup, rowsIn.y1);
            recursive::Run run{nullptr, 0, nullptr, 0, n, skip, ow, 1, wide};
            run.dataBegin = x0 - work.x0;
            run.dataEnd = x1 - work.x0;
            if (y1 - y0 == kGroup) {
                const float* in[kGroup];
                float* to[kGroup];
                for (int p = 0; p < kGroup; ++p) in[p] = row(y0 + p, p), to[p] = plane.row(y0 + p);
                run.pixels = kGroup;
                run.inRows = in;
                run.outRows = to;
                recursive::run(rec, run);
                continue;
            }
            run.inStep = run.outStep = 4;
            for (int y = y0; y < y1; ++y) {
                run.in = row(y, 0);
                run.out = plane.row(y);
                recursive::run(rec, run);
            }
        }
    });

    // Then columns, from the plane into the result.
    constexpr int kStrip = 8;  // pixels per strip: enough independent work to fill the pipeline
    const int strips = (ow + kStrip - 1) / kStrip;
    const int first = out.y0 - work.y0;
    tbb::parallel_for(tbb::blocked_range<int>(0, strips, 1), [&](const tbb::blocked_range<int>& range) {
        for (int s = range.begin(); s < range.end(); ++s) {
            // Full strips side by side; the ragged end one pixel at a time.
            const int c0 = s * kStrip, c1 = std::min(c0 + kStrip, ow);
            for (int c = c0; c < c1; c += c1 - c0 == kStrip ? kStrip : 1) {
                const int pixels = c1 - c0 == kStrip ? kStrip : 1;
                recursive::Run run{plane.row(rowsIn.y0) + 4 * c,
                                   plane.stride(),
                                   result.row(out.y0) + 4 * c,
                                   result.stride(),
                                   work.height(),
                                   first,
                                   out.height(),
                                   pixels,
                                   wide};
                run.dataBegin = rowsIn.y0 - work.y0;
                run.dataEnd = rowsIn.y1 - work.y0;
                recursive::run(rec, run);
            }
        }
    });
    return true;
}

}  // namespace

Image clampedGaussianBlur(const Image& image, double sigmaIn, const Rect& region) {
    const double sigma = effectiveSigma(image, sigmaIn);
    const IRect all = image.pixels();
    Pixel uniform;
    if (sigma <= 0 || image.isEmpty() || image.uniformOver(all, &uniform)) return crop(image, region);

    const int margin = taps::kernelRadius(sigma);
    Plan plan;
    plan.data = image.dataRect();
    plan.out =
        plan.data.grown(margin, margin).intersected(all).intersected(pixelsOf(image.extent().intersected(region)));
    plan.work = plan.out.grown(margin, margin).intersected(all);
    const Rect extent = image.extent().intersected(region);
    if (plan.out.isEmpty()) return Image::transparent(extent);
    ImageWriter result(plan.out, extent);
    if (result.window().isEmpty()) return Image::transparent(extent);
    if (sigma <= kDirectBlurLimit) {
        const std::vector<double> kernel = taps::halfKernel(sigma);
        directBlur(image, plan, std::vector<float>(kernel.begin(), kernel.end()), result);
        return std::move(result).finish();
    }

    if (!recursiveBlur(image, plan, sigma, result)) return Image::transparent(extent);
    return std::move(result).finish();
}

Image gaussianBlurReference(const Image& image, double sigmaIn) {
    const double sigma = effectiveSigma(image, sigmaIn);
    const IRect all = image.pixels();
    if (sigma <= 0 || image.isEmpty()) return image;
    if (!image.extent().isFinite() || all.area() > (1 << 22)) return {};
    const int w = all.width(), h = all.height();
    const std::vector<double> k = taps::halfKernel(sigma);
    const int r = int(k.size()) - 1;
    std::vector<double> src(std::size_t(w) * h * 4), tmp(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = image.at(all.x0 + x, all.y0 + y);
            double* d = &src[(std::size_t(y) * w + x) * 4];
            d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = p.a;
        }
    const auto at = [&](const std::vector<double>& v, int x, int y, int c) {
        x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
        return v[(std::size_t(y) * w + x) * 4 + c];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double acc = 0;
                for (int j = -r; j <= r; ++j) acc += k[std::size_t(std::abs(j))] * at(src, x + j, y, c);
                tmp[(std::size_t(y) * w + x) * 4 + c] = acc;
            }
    ImageWriter out(all, image.extent());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double acc = 0;
                for (int j = -r; j <= r; ++j) acc += k[std::size_t(std::abs(j))] * at(tmp, x, y + j, c);
                out.row(all.y0 + y)[4 * x + c] = float(acc);
            }
    return std::move(out).finish();
}

}  // namespace kavren::img
