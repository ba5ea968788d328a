#include "app/render/DirectionalBlur.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "app/render/Geometry.h"
#include "app/render/Parallel.h"
#include "app/render/Simd.h"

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
    IRect out;              // result window in x, y
};

Setup plan(const Image& image, double radius, double angle, const Rect& region) {
    Setup s;
    const double c = std::cos(angle), sn = std::sin(angle);
    s.vertical = std::fabs(sn) > std::fabs(c);
    s.slope = s.vertical ? c / sn : sn / c;
    if (std::fabs(s.slope) < 1e-12) s.slope = 0;  // cos(π/2) and sin(π) are not quite 0 in floating point
    s.half = radius * (s.vertical ? std::fabs(sn) : std::fabs(c));
    const double gx = radius * std::fabs(c), gy = radius * std::fabs(sn);
    const Rect& e = image.extent();
    s.extent = Rect{e.x0 - gx, e.y0 - gy, e.x1 + gx, e.y1 + gy}.intersected(region);
    s.out = image.dataRect()
                .grown(int(std::ceil(gx)) + 1, int(std::ceil(gy)) + 1)
                .intersected(pixelsOf(s.extent));
    return s;
}

double effectiveRadius(const Image& image, double radius) {
    if (!(radius > 0)) return 0;
    const Rect span = image.extent().isFinite() ? image.extent() : Rect::of(image.dataRect());
    return std::min(radius, std::hypot(span.width(), span.height()));
}

// Up to this half-length (along the main axis) every pixel reads its own line.
constexpr double kShortSmear = 12.0;

// Short smears: the segment through a pixel is the same for every pixel, so the mean of the
// bilinear image along it is one fixed convolution: each tap's weight is the integral along the
// segment of that pixel's bilinear share. Between the points where the segment crosses a whole x
// or y the shares are quadratic in the distance, so Simpson's rule integrates them exactly.
struct Tap {
    int dx, dy;
    float w;
};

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

void alongOwnLine(const Image& image, double radius, double angle, ImageWriter& writer) {
    const std::vector<Tap> taps = smearKernel(radius, angle);
    int dx0 = 0, dx1 = 0, dy0 = 0, dy1 = 0;
    for (const Tap& t : taps) dx0 = std::min(dx0, t.dx), dx1 = std::max(dx1, t.dx), dy0 = std::min(dy0, t.dy), dy1 = std::max(dy1, t.dy);
    const IRect w = writer.window();
    const int span = w.width() + dx1 - dx0, rows = dy1 - dy0 + 1;
    parallelRows(w.y0, w.y1, std::int64_t{w.width()} * std::int64_t(taps.size()), [&](int ya, int yb) {
        RowScratch scratch{rows, span};
        std::vector<const float*> src(static_cast<std::size_t>(rows));
        for (int y = ya; y < yb; ++y) {
            for (int r = 0; r < rows; ++r)
                src[std::size_t(r)] = readRow(image, y + dy0 + r, w.x0 + dx0, w.x1 + dx1, scratch[r]);
            float* out = writer.row(y);
            std::fill_n(out, std::size_t(w.width()) * 4, 0.0f);
            for (const Tap& t : taps) {
                const float* in = src[std::size_t(t.dy - dy0)] + 4 * (t.dx - dx0);
                const simd::f4 k = simd::splat(t.w);
                for (int i = 0; i < w.width(); ++i)
                    simd::store(out + 4 * i, simd::load(out + 4 * i) + k * simd::load(in + 4 * i));
            }
        }
    });
}

// Long smears: the image is sampled once along each line b = j + a·slope; the exact running mean
// of each sampled line gives the result at whole j, and a pixel between two lines takes the linear
// blend of both. That blend softens across the smear by at most a quarter pixel², which a long
// smear hides; the cost per pixel no longer depends on the length.
void alongLines(const Image& image, const Setup& s, ImageWriter& writer) {

    // Everything below in (a, b): main-axis and cross-axis indices.
    const IRect src = image.dataRect();
    const IRect in = s.vertical ? IRect{src.y0, src.x0, src.y1, src.x1} : src;
    const IRect out = s.vertical ? IRect{s.out.y0, s.out.x0, s.out.y1, s.out.x1} : s.out;
    const double t = s.slope, R = s.half;
    const auto texel = [&](int a, int b) -> d4 {
        const Pixel p = s.vertical ? image.at(b, a) : image.at(a, b);
        return d4{p.r, p.g, p.b, p.a};
    };
    const auto store = [&](int a, int b, const d4& v) {
        float* p = s.vertical ? writer.row(a) + 4 * (b - s.out.x0) : writer.row(b) + 4 * (a - s.out.x0);
        p[0] = float(v[0]), p[1] = float(v[1]), p[2] = float(v[2]), p[3] = float(v[3]);
    };

    // Lines needed: every output pixel lies between lines floor(b − a·t) and the next.
    const double ta0 = out.x0 * t, ta1 = (out.x1 - 1) * t;
    const int jlo = int(std::floor(out.y0 - std::max(ta0, ta1)));
    const int jhi = int(std::floor(out.y1 - 1 - std::min(ta0, ta1))) + 1;
    // Main-axis span of the samples each line needs, with the zero sample on either side of the
    // content so that the line ramps down to nothing between sample points as it should.
    const int reach = int(std::ceil(R)) + 1;
    const int k0 = std::max(out.x0 - reach, in.x0 - 1), k1 = std::min(out.x1 + reach, in.x1 + 1);
    const int na = out.width();
    const double inv = 1.0 / (2.0 * R);

    tbb::parallel_for(tbb::blocked_range<int>(jlo + 1, jhi + 1, 8), [&](const tbb::blocked_range<int>& range) {
        const int nk = std::max(k1 - k0, 0);
        const std::size_t samples = std::size_t(nk) + 2, width = std::size_t(na);
        std::vector<d4> J(samples), P(samples), prev(width), cur(width);
        // The running mean of line j at every output a, into `dst`.
        const auto line = [&](int j, std::vector<d4>& dst) {
            for (int k = k0; k < k1; ++k) {
                const double kt = k * t, fl = std::floor(kt), fr = kt - fl;
                const int b = j + int(fl);
                const bool inside = b + 1 >= in.y0 && b < in.y1;
                J[std::size_t(k - k0)] = inside ? texel(k, b) * (1 - fr) + texel(k, b + 1) * fr : d4{0, 0, 0, 0};
            }
            // P(k) = integral of the piecewise-linear line from k0 to k (zero beyond the samples).
            P[0] = d4{0, 0, 0, 0};
            for (int i = 0; i + 1 < nk; ++i) P[std::size_t(i) + 1] = P[std::size_t(i)] + 0.5 * (J[std::size_t(i)] + J[std::size_t(i) + 1]);
            const auto integral = [&](double x) -> d4 {  // from k0 to x, x in main-axis indices
                const double u = x - k0;
                if (nk == 0 || u <= 0) return d4{0, 0, 0, 0};
                if (u >= nk - 1) return P[std::size_t(std::max(nk - 1, 0))];
                const int i = int(std::floor(u));
                const double f = u - i;
                const d4 j0 = J[std::size_t(i)], j1 = J[std::size_t(i) + 1];
                return P[std::size_t(i)] + f * j0 + (0.5 * f * f) * (j1 - j0);
            };
            for (int a = out.x0; a < out.x1; ++a) dst[std::size_t(a - out.x0)] = (integral(a + R) - integral(a - R)) * inv;
        };
        line(range.begin() - 1, prev);
        for (int j = range.begin(); j < range.end(); ++j) {
            line(j, cur);
            // Output pixels with floor(b − a·t) = j − 1 lie between these two lines.
            for (int a = out.x0; a < out.x1; ++a) {
                const double at = a * t, fl = std::floor(at), fr = at - fl;
                const int b = j - 1 + int(fl) + (fr > 0 ? 1 : 0);
                if (b < out.y0 || b >= out.y1) continue;
                const double f = fr > 0 ? 1 - fr : 0;
                const std::size_t i = std::size_t(a - out.x0);
                store(a, b, prev[i] * (1 - f) + cur[i] * f);
            }
            std::swap(prev, cur);
        }
    });
}

}  // namespace

Image directionalBlur(const Image& image, double radiusIn, double angle, const Rect& region) {
    const double radius = effectiveRadius(image, radiusIn);
    if (radius <= 0 || !std::isfinite(angle) || image.isEmpty()) return crop(image, region);
    const Setup s = plan(image, radius, angle, region);
    if (s.out.isEmpty()) return Image::transparent(s.extent);
    ImageWriter writer(s.out, s.extent);
    if (writer.window().isEmpty()) return Image::transparent(s.extent);
    if (s.half <= kShortSmear)
        alongOwnLine(image, radius, angle, writer);
    else
        alongLines(image, s, writer);
    return std::move(writer).finish();
}

Image directionalBlurReference(const Image& image, double radiusIn, double angle) {
    const double radius = effectiveRadius(image, radiusIn);
    if (radius <= 0 || !std::isfinite(angle) || image.isEmpty()) return image;
    if (!image.extent().isFinite()) return {};
    const Setup s = plan(image, radius, angle, Rect::infinite());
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
