#include "app/engine/DirectionalBlur.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "app/engine/Geometry.h"
#include "app/engine/Parallel.h"
#include "app/engine/Simd.h"

namespace kavren::img {

namespace {

using d4 = double __attribute__((vector_size(32)));

// The blur in the coordinates of its main axis: `a` runs along the axis the direction leans to
// (x when |cos| ≥ |sin|), `b` across it, and a line of the blur is b = j + a·slope with |slope| ≤ 1.
// Pixel indices throughout: the centre of pixel (a, b) is at (a, b).
struct Setup {
    bool vertical = false;  // the main axis is y
    double slope = 0;       // change of b per unit of a along the line
    double half = 0;        // half the smear measured along a
    Rect extent;
    IRect out;  // result window in x, y
};

Setup plan(const Rect& e, const IRect& data, double radius, double angle, const Rect& region) {
    Setup s;
    const double c = std::cos(angle), sn = std::sin(angle);
    s.vertical = std::fabs(sn) > std::fabs(c);
    s.slope = s.vertical ? c / sn : sn / c;
    if (std::fabs(s.slope) < 1e-12) s.slope = 0;  // cos(π/2) and sin(π) are not quite 0 in floating point
    s.half = radius * (s.vertical ? std::fabs(sn) : std::fabs(c));
    const double gx = radius * std::fabs(c), gy = radius * std::fabs(sn);
    s.extent = Rect{e.x0 - gx, e.y0 - gy, e.x1 + gx, e.y1 + gy}.intersected(region);
    s.out = data.grown(int(std::ceil(gx)) + 1, int(std::ceil(gy)) + 1).intersected(pixelsOf(s.extent));
    return s;
}

double effectiveRadius(const Rect& extent, const IRect& data, double radius) {
    if (!(radius > 0)) return 0;
    const Rect span = extent.isFinite() ? extent : Rect::of(data);
    return std::min(radius, std::hypot(span.width(), span.height()));
}

// Up to this half-length (along the main axis) every pixel reads its own line.
constexpr double kShortSmear = 12.0;

// Short smears: the segment through a pixel is the same for every pixel, so the mean of the
// bilinear image along it is one fixed convolution: each tap's weight is the integral along the
// segment of that pixel's bilinear share. Between the points where the segment crosses a whole x
// or y the shares are quadratic in the distance, so Simpson's rule integrates them exactly.
using Tap = SmearPlan::Tap;

std::vector<Tap> smearKernel(double radius, double angle) {
    const double c = std::cos(angle), sn = std::sin(angle);
    std::vector<double> cuts{-radius, radius};
    for (const double dir : {c, sn}) {
        if (std::fabs(dir) < 1e-12) continue;
        const double lo = std::min(-radius * dir, radius * dir), hi = std::max(-radius * dir, radius * dir);
        for (double k = std::ceil(lo); k <= hi; ++k) cuts.push_back(k / dir);
    }
    std::sort(cuts.begin(), cuts.end());
    std::map<std::pair<int, int>, double> weights;
    const auto add = [&](double t, double w) {  // the bilinear shares of the point at distance t
        const double x = t * c, y = t * sn;
        const double fx = std::floor(x), fy = std::floor(y), u = x - fx, v = y - fy;
        const int ix = int(fx), iy = int(fy);
        weights[{ix, iy}] += w * (1 - u) * (1 - v);
        weights[{ix + 1, iy}] += w * u * (1 - v);
        weights[{ix, iy + 1}] += w * (1 - u) * v;
        weights[{ix + 1, iy + 1}] += w * u * v;
    };
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = std::max(cuts[i], -radius), b = std::min(cuts[i + 1], radius);
        if (!(b > a)) continue;
        // Simpson on [a, b]; the shares are continuous, so the ends may sit on the cell's border.
        const double h = (b - a) / (2 * radius) / 6;
        add(a, h), add(0.5 * (a + b), 4 * h), add(b, h);
    }
    std::vector<Tap> taps;
    for (const auto& [at, w] : weights)
        if (w > 1e-12) taps.push_back({at.first, at.second, float(w)});
    return taps;
}

void alongOwnLine(const Image& image, const SmearPlan& plan, ImageWriter& writer) {
    const IRect w = writer.window();
    const int span = w.width() + plan.dx1 - plan.dx0, rows = plan.dy1 - plan.dy0 + 1;
    parallelRows(w.y0, w.y1, std::int64_t{w.width()} * std::int64_t(plan.taps.size()), [&](int ya, int yb) {
        RowScratch scratch{rows, span};
        std::vector<const float*> src(static_cast<std::size_t>(rows));
        for (int y = ya; y < yb; ++y) {
            for (int r = 0; r < rows; ++r)
                src[std::size_t(r)] = readRow(image, y + plan.dy0 + r, w.x0 + plan.dx0, w.x1 + plan.dx1, scratch[r]);
            smearRow(plan, src.data(), writer.row(y), w.width());
        }
    });
}

// Long smears: the image is sampled once along each line b = j + a·slope; the exact running mean
// of each sampled line gives the result at whole j, and a pixel between two lines takes the linear
// blend of both. That blend softens across the smear by at most a quarter pixel², which a long
// smear hides; the cost per pixel no longer depends on the length.
void alongLines(const Image& image, const Setup& s, ImageWriter& writer) {
    using simd::f4;
    // Everything below in (a, b): main-axis and cross-axis indices.
    const IRect src = image.dataRect();
    const IRect in = s.vertical ? IRect{src.y0, src.x0, src.y1, src.x1} : src;
    const IRect out = s.vertical ? IRect{s.out.y0, s.out.x0, s.out.y1, s.out.x1} : s.out;
    const double t = s.slope, R = s.half;
    const IRect& win = image.window();
    const Pixel cc = image.constantColor();
    const f4 constant{cc.r, cc.g, cc.b, cc.a};
    const auto texel = [&](int a, int b) -> f4 {
        const int x = s.vertical ? b : a, y = s.vertical ? a : b;
        if (!win.contains(x, y)) return simd::splat(0.0f);
        if (image.isConstant()) return constant;
        return simd::load(image.row(y) + 4 * std::ptrdiff_t(x - win.x0));
    };
    const auto target = [&](int a, int b) {
        return s.vertical ? writer.row(a) + 4 * (b - s.out.x0) : writer.row(b) + 4 * (a - s.out.x0);
    };

    // Lines needed: every output pixel lies between lines floor(b − a·t) and the next.
    const double ta0 = out.x0 * t, ta1 = (out.x1 - 1) * t;
    const int jlo = int(std::floor(out.y0 - std::max(ta0, ta1)));
    const int jhi = int(std::floor(out.y1 - 1 - std::min(ta0, ta1))) + 1;
    // Main-axis span of the samples each line needs, with the zero sample on either side of the
    // content so that the line ramps down to nothing between sample points as it should.
    const int reach = int(std::ceil(R)) + 1;
    const int k0 = std::max(out.x0 - reach, in.x0 - 1), k1 = std::min(out.x1 + reach, in.x1 + 1);
    const int nk = std::max(k1 - k0, 0), na = out.width();
    if (nk == 0) {
        for (int b = s.out.y0; b < s.out.y1; ++b) std::fill_n(writer.row(b), std::size_t(s.out.width()) * 4, 0.0f);
        return;
    }

    // Where each sample and each output sits relative to the lines: the same on every line.
    const auto nkz = static_cast<std::size_t>(nk), naz = static_cast<std::size_t>(na);
    std::vector<int> sampleRow(nkz), outRow(naz);
    std::vector<float> sampleFrac(nkz), outFrac(naz);
    for (int k = k0; k < k1; ++k) {
        const double h = k * t, fl = std::floor(h);
        sampleRow[std::size_t(k - k0)] = int(fl), sampleFrac[std::size_t(k - k0)] = float(h - fl);
    }
    for (int a = out.x0; a < out.x1; ++a) {
        const double h = a * t, fl = std::floor(h), fr = h - fl;
        // floor(b − a·t) = j − 1 for b = j − 1 + outRow; the pixel lies `outFrac` of the way on.
        outRow[std::size_t(a - out.x0)] = int(fl) + (fr > 0 ? 1 : 0);
        outFrac[std::size_t(a - out.x0)] = float(fr > 0 ? 1 - fr : 0);
    }
    // The running mean at a takes the line's integral between a − R and a + R; both ends have the
    // same fractional offset from the samples at every a.
    const int hiWhole = int(std::floor(R)), loWhole = -int(std::ceil(R));
    const float hiFrac = float(R - hiWhole), loFrac = float(-R - loWhole);
    const float inv = float(1.0 / (2.0 * R));

    tbb::parallel_for(tbb::blocked_range<int>(jlo + 1, jhi + 1, 8), [&](const tbb::blocked_range<int>& range) {
        f4* J = threadScratch<f4, 1>(std::size_t(nk) + 1);
        f4* P = threadScratch<f4, 2>(std::size_t(nk) + 1);
        f4* prev = threadScratch<f4, 3>(std::size_t(na));
        f4* cur = threadScratch<f4, 4>(std::size_t(na));
        // Integral of the sampled line from k0 to sample i plus f of a step (zero beyond the samples).
        const auto integral = [&](int i, float f) -> f4 {
            if (i < 0) return simd::splat(0.0f);
            if (i >= nk - 1) return P[nk - 1];
            return P[i] + f * J[i] + (0.5f * f * f) * (J[i + 1] - J[i]);
        };
        const auto line = [&](int j, f4* dst) {
            for (int i = 0; i < nk; ++i) {
                const int k = k0 + i, b = j + sampleRow[std::size_t(i)];
                const float fr = sampleFrac[std::size_t(i)];
                J[i] =
                    b + 1 < in.y0 || b >= in.y1 ? simd::splat(0.0f) : texel(k, b) * (1.0f - fr) + texel(k, b + 1) * fr;
            }
            P[0] = simd::splat(0.0f);
            for (int i = 0; i + 1 < nk; ++i) P[i + 1] = P[i] + 0.5f * (J[i] + J[i + 1]);
            for (int a = out.x0; a < out.x1; ++a) {
                const int i = a - k0;
                dst[a - out.x0] = (integral(i + hiWhole, hiFrac) - integral(i + loWhole, loFrac)) * inv;
            }
        };
        line(range.begin() - 1, prev);
        for (int j = range.begin(); j < range.end(); ++j) {
            line(j, cur);
            for (int a = out.x0; a < out.x1; ++a) {
                const std::size_t i = std::size_t(a - out.x0);
                const int b = j - 1 + outRow[i];
                if (b < out.y0 || b >= out.y1) continue;
                const float f = outFrac[i];
                simd::store(target(a, b), prev[i] * (1.0f - f) + cur[i] * f);
            }
            std::swap(prev, cur);
        }
    });
}

}  // namespace

SmearPlan planSmear(const Rect& extent, const IRect& data, double radiusIn, double angle, const Rect& region) {
    SmearPlan p;
    const double radius = effectiveRadius(extent, data, radiusIn);
    if (radius <= 0 || !std::isfinite(angle) || extent.isEmpty()) {
        p.kind = SmearPlan::same;
        return p;
    }
    const Setup s = plan(extent, data, radius, angle, region);
    if (s.half > kShortSmear) return p;
    p.kind = SmearPlan::convolve;
    p.extent = s.extent;
    p.window = s.out;
    p.taps = smearKernel(radius, angle);
    for (const Tap& t : p.taps)
        p.dx0 = std::min(p.dx0, t.dx), p.dx1 = std::max(p.dx1, t.dx), p.dy0 = std::min(p.dy0, t.dy),
        p.dy1 = std::max(p.dy1, t.dy);
    return p;
}

void smearRow(const SmearPlan& plan, const float* const* in, float* out, int n) {
    std::fill_n(out, std::size_t(n) * 4, 0.0f);
    for (const Tap& t : plan.taps) {
        const float* src = in[t.dy - plan.dy0] + 4 * (t.dx - plan.dx0);
        const simd::f4 k = simd::splat(t.w);
        for (int i = 0; i < n; ++i) simd::store(out + 4 * i, simd::load(out + 4 * i) + k * simd::load(src + 4 * i));
    }
}

Image directionalBlur(const Image& image, double radiusIn, double angle, const Rect& region) {
    const double radius = effectiveRadius(image.extent(), image.dataRect(), radiusIn);
    if (radius <= 0 || !std::isfinite(angle) || image.isEmpty()) return crop(image, region);
    // One colour without end stays that colour however it is smeared.
    if (image.isConstant() && !image.extent().isFinite() && image.window() == image.pixels())
        return crop(image, region);
    const Setup s = plan(image.extent(), image.dataRect(), radius, angle, region);
    if (s.out.isEmpty()) return Image::transparent(s.extent);
    ImageWriter writer(s.out, s.extent);
    if (writer.window().isEmpty()) return Image::transparent(s.extent);
    if (s.half <= kShortSmear)
        alongOwnLine(image, planSmear(image.extent(), image.dataRect(), radiusIn, angle, region), writer);
    else
        alongLines(image, s, writer);
    return std::move(writer).finish();
}

Image directionalBlurReference(const Image& image, double radiusIn, double angle) {
    const double radius = effectiveRadius(image.extent(), image.dataRect(), radiusIn);
    if (radius <= 0 || !std::isfinite(angle) || image.isEmpty()) return image;
    if (!image.extent().isFinite()) return {};
    const Setup s = plan(image.extent(), image.dataRect(), radius, angle, Rect::infinite());
    if (s.out.area() > (1 << 22)) return {};
    ImageWriter writer(s.out, s.extent);
    const auto bilinear = [&](double x, double y) {  // pixel-index coordinates
        const int i = int(std::floor(x)), j = int(std::floor(y));
        const double fx = x - i, fy = y - j;
        d4 acc{0, 0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const Pixel p = image.at(i + dx, j + dy);
                acc += d4{p.r, p.g, p.b, p.a} * ((dx ? fx : 1 - fx) * (dy ? fy : 1 - fy));
            }
        return acc;
    };
    const double c = std::cos(angle), sn = std::sin(angle);
    // Steps of 1/64 pixel on short segments, 1/16 on long ones, where the step error averages out.
    const int n = std::max(2, int(std::ceil(radius * (radius > 8 ? 16 : 64))));
    for (int y = s.out.y0; y < s.out.y1; ++y)
        for (int x = s.out.x0; x < s.out.x1; ++x) {
            d4 acc{0, 0, 0, 0};
            for (int k = 0; k <= n; ++k) {  // trapezoid rule over [−radius, radius]
                const double tt = -radius + 2 * radius * k / n;
                acc += bilinear(x + tt * c, y + tt * sn) * ((k == 0 || k == n) ? 0.5 : 1.0);
            }
            acc = acc / double(n);
            float* p = writer.row(y) + 4 * (x - s.out.x0);
            p[0] = float(acc[0]), p[1] = float(acc[1]), p[2] = float(acc[2]), p[3] = float(acc[3]);
        }
    return std::move(writer).finish();
}

}  // namespace kavren::img
