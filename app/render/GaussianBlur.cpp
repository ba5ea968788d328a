#include "app/render/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/render/Geometry.h"
#include "app/render/Parallel.h"
#include "app/render/Simd.h"

namespace kavren::img {

namespace {

using d4 = double __attribute__((vector_size(32)));

int kernelRadius(double sigma) { return int(std::ceil(4.0 * sigma)); }

// Weights w[0..r] of the sampled Gaussian, normalised so that w[0] + 2·Σ w[k≥1] = 1.
std::vector<double> halfKernel(double sigma) {
    const int r = kernelRadius(sigma);
    std::vector<double> w(std::size_t(r) + 1);
    double sum = 0;
    for (int k = 0; k <= r; ++k) {
        w[std::size_t(k)] = std::exp(-double(k) * k / (2 * sigma * sigma));
        sum += k == 0 ? w[0] : 2 * w[std::size_t(k)];
    }
    for (double& v : w) v /= sum;
    return w;
}

double effectiveSigma(const Image& image, double sigma) {
    if (!(sigma > 0)) return 0;
    const Rect span = image.extent().isFinite() ? image.extent() : Rect::of(image.dataRect());
    return std::min(sigma, std::hypot(span.width(), span.height()));
}

// The third-order recursive Gaussian: a causal pass w[n] = B·x[n] + a1·w[n−1] + a2·w[n−2] + a3·w[n−3]
// and the same pass backwards over w. The left end starts from the steady state of a constant
// input (the clamped edge); the right end from the exact continuation of a constant input, whose
// 3 × 3 response `right` is found once per σ by running the filter on the three unit states.
// State is kept in double: with σ in the hundreds the feedback sums nearly cancel, and float state
// would drown the signal in rounding noise.
struct Recursive {
    double B = 1, a1 = 0, a2 = 0, a3 = 0;
    std::array<std::array<double, 3>, 3> right{};  // y[N−1+k] − u = Σ_j right[k][j]·(w[N−1−j] − u)

    explicit Recursive(double sigma) {
        const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
        const double q2 = q * q, q3 = q2 * q;
        const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
        a1 = (2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0;
        a2 = -(1.4281 * q2 + 1.26661 * q3) / b0;
        a3 = 0.422205 * q3 / b0;
        B = 1 - (a1 + a2 + a3);
        for (int j = 0; j < 3; ++j) {
            std::vector<double> w{0, 0, 0};  // w[N−3], w[N−2], w[N−1] as deviations
            w[std::size_t(2 - j)] = 1;
            for (std::size_t n = 3; n < 4'000'000; ++n) {
                w.push_back(a1 * w[n - 1] + a2 * w[n - 2] + a3 * w[n - 3]);
                if (n > 64 && std::fabs(w[n]) + std::fabs(w[n - 1]) + std::fabs(w[n - 2]) < 1e-17) break;
            }
            double y1 = 0, y2 = 0, y3 = 0;
            for (std::size_t n = w.size(); n-- > 2;) {
                const double y = B * w[n] + a1 * y1 + a2 * y2 + a3 * y3;
                y3 = y2, y2 = y1, y1 = y;
                if (n <= 4) right[n - 2][std::size_t(j)] = y;
            }
        }
    }
};

// Horizontal pass over `n` pixels `x` into `out` (pixels [first, first + count) of the run).
void recursiveRow(const Recursive& f, const float* x, int n, int first, int count, float* out, std::vector<d4>& w) {
    w.resize(std::size_t(n) + 3);
    const d4 x0{x[0], x[1], x[2], x[3]};
    w[0] = w[1] = w[2] = x0;
    for (int i = 0; i < n; ++i) {
        const float* p = x + 4 * i;
        const d4 xi{p[0], p[1], p[2], p[3]};
        d4* s = &w[std::size_t(i) + 3];
        *s = f.B * xi + f.a3 * s[-3] + f.a2 * s[-2] + f.a1 * s[-1];
    }
    const float* last = x + 4 * (n - 1);
    const d4 u{last[0], last[1], last[2], last[3]};
    const d4 e0 = w[std::size_t(n) + 2] - u, e1 = w[std::size_t(n) + 1] - u, e2 = w[std::size_t(n)] - u;
    d4 y1 = u + f.right[0][0] * e0 + f.right[0][1] * e1 + f.right[0][2] * e2;
    d4 y2 = u + f.right[1][0] * e0 + f.right[1][1] * e1 + f.right[1][2] * e2;
    d4 y3 = u + f.right[2][0] * e0 + f.right[2][1] * e1 + f.right[2][2] * e2;
    const auto put = [&](int i, const d4& v) {
        if (i >= first && i < first + count) {
            float* o = out + 4 * (i - first);
            o[0] = float(v[0]), o[1] = float(v[1]), o[2] = float(v[2]), o[3] = float(v[3]);
        }
    };
    put(n - 1, y1);
    for (int i = n - 2; i >= 0; --i) {
        const d4 y = f.B * w[std::size_t(i) + 3] + f.a3 * y3 + f.a2 * y2 + f.a1 * y1;
        y3 = y2, y2 = y1, y1 = y;
        put(i, y);
    }
}

// Vertical pass over a strip of `lanes` floats in each of `n` rows `rowAt(r)`, writing rows
// [first, first + count) through `outAt(r)`.
template <class In, class Out>
void recursiveStrip(const Recursive& f, int n, int lanes, In rowAt, int first, int count, Out outAt,
                    std::vector<double>& w) {
    const std::size_t L = std::size_t(lanes);
    w.resize((std::size_t(n) + 3) * L);
    std::vector<double> y(4 * L);  // rows i+1, i+2, i+3 and the new one, rotating
    const float* x0 = rowAt(0);
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t l = 0; l < L; ++l) w[k * L + l] = x0[l];
    for (int i = 0; i < n; ++i) {
        const float* x = rowAt(i);
        double* s = &w[(std::size_t(i) + 3) * L];
        const double* s1 = s - L;
        const double* s2 = s - 2 * L;
        const double* s3 = s - 3 * L;
        for (std::size_t l = 0; l < L; ++l) s[l] = f.B * x[l] + f.a3 * s3[l] + f.a2 * s2[l] + f.a1 * s1[l];
    }
    const float* u = rowAt(n - 1);
    double* y1 = &y[0];
    double* y2 = &y[L];
    double* y3 = &y[2 * L];
    double* yn = &y[3 * L];
    const double* wl0 = &w[(std::size_t(n) + 2) * L];
    const double* wl1 = &w[(std::size_t(n) + 1) * L];
    const double* wl2 = &w[std::size_t(n) * L];
    for (std::size_t l = 0; l < L; ++l) {
        const double e0 = wl0[l] - u[l], e1 = wl1[l] - u[l], e2 = wl2[l] - u[l];
        y1[l] = u[l] + f.right[0][0] * e0 + f.right[0][1] * e1 + f.right[0][2] * e2;
        y2[l] = u[l] + f.right[1][0] * e0 + f.right[1][1] * e1 + f.right[1][2] * e2;
        y3[l] = u[l] + f.right[2][0] * e0 + f.right[2][1] * e1 + f.right[2][2] * e2;
    }
    const auto put = [&](int i, const double* v) {
        if (i < first || i >= first + count) return;
        float* o = outAt(i);
        for (std::size_t l = 0; l < L; ++l) o[l] = float(v[l]);
    };
    put(n - 1, y1);
    for (int i = n - 2; i >= 0; --i) {
        const double* s = &w[(std::size_t(i) + 3) * L];
        for (std::size_t l = 0; l < L; ++l) yn[l] = f.B * s[l] + f.a3 * y3[l] + f.a2 * y2[l] + f.a1 * y1[l];
        double* t = y3;
        y3 = y2, y2 = y1, y1 = yn, yn = t;
        put(i, y1);
    }
}

struct Plan {
    IRect out;   // pixels the result computes
    IRect work;  // pixels of the input they depend on (clamped at the extent's pixels)
    IRect data;  // where the input has content
};

}  // namespace

Image clampedGaussianBlur(const Image& image, double sigmaIn, const Rect& region) {
    const double sigma = effectiveSigma(image, sigmaIn);
    const IRect all = image.pixels();
    Pixel uniform;
    if (sigma <= 0 || image.isEmpty() || image.uniformOver(all, &uniform)) return crop(image, region);

    const int margin = kernelRadius(sigma);
    Plan plan;
    plan.data = image.dataRect();
    plan.out = plan.data.grown(margin, margin).intersected(all).intersected(pixelsOf(image.extent().intersected(region)));
    plan.work = plan.out.grown(margin, margin).intersected(all);
    const Rect extent = image.extent().intersected(region);
    if (plan.out.isEmpty()) return Image::transparent(extent);
    const IRect& out = plan.out;
    const IRect& work = plan.work;

    // Rows first, into a plane over the output's columns and the work's rows.
    ImageWriter plane(IRect{out.x0, work.y0, out.x1, work.y1}, Rect::of(IRect{out.x0, work.y0, out.x1, work.y1}));
    ImageWriter result(out, extent);
    if (plane.window().isEmpty() || result.window().isEmpty()) return Image::transparent(extent);
    const int ow = out.width();
    const std::size_t rowFloats = std::size_t(ow) * 4;
    const bool direct = sigma <= kDirectBlurLimit;
    const std::vector<double> kernel = direct ? halfKernel(sigma) : std::vector<double>{};
    const std::vector<float> wf(kernel.begin(), kernel.end());
    const int r = direct ? margin : 0;
    const Recursive rec(direct ? 1.0 : sigma);

    parallelRows(work.y0, work.y1, std::int64_t{work.width()} * (direct ? r + 1 : 8), [&](int ya, int yb) {
        std::vector<float> padded(std::size_t(work.width() + 2 * r) * 4);
        std::vector<d4> state;
        for (int y = ya; y < yb; ++y) {
            float* dst = plane.row(y);
            if (y < plan.data.y0 || y >= plan.data.y1) {
                std::fill_n(dst, rowFloats, 0.0f);
                continue;
            }
            float* mid = padded.data() + 4 * r;
            const float* src = readRow(image, y, work.x0, work.x1, mid);
            if (src != mid) std::memcpy(mid, src, std::size_t(work.width()) * 4 * sizeof(float));
            if (!direct) {
                recursiveRow(rec, mid, work.width(), out.x0 - work.x0, ow, dst, state);
                continue;
            }
            for (int k = 1; k <= r; ++k) {  // repeat the edge pixels outward
                std::memcpy(mid - 4 * k, mid, 4 * sizeof(float));
                std::memcpy(mid + 4 * (work.width() - 1 + k), mid + 4 * (work.width() - 1), 4 * sizeof(float));
            }
            const float* c = mid + 4 * (out.x0 - work.x0);
            for (int i = 0; i < ow; ++i, c += 4) {
                simd::f4 acc = wf[0] * simd::load(c);
                for (int k = 1; k <= r; ++k) acc += wf[std::size_t(k)] * (simd::load(c - 4 * k) + simd::load(c + 4 * k));
                simd::store(dst + 4 * i, acc);
            }
        }
    });

    // Then columns, from the plane into the result.
    if (direct) {
        parallelRows(out.y0, out.y1, std::int64_t{ow} * (r + 1), [&](int ya, int yb) {
            for (int y = ya; y < yb; ++y) {
                float* dst = result.row(y);
                const float* c = plane.row(y);
                for (std::size_t j = 0; j < rowFloats; ++j) dst[j] = wf[0] * c[j];
                for (int k = 1; k <= r; ++k) {
                    const float* a = plane.row(std::max(y - k, work.y0));
                    const float* b = plane.row(std::min(y + k, work.y1 - 1));
                    const float wk = wf[std::size_t(k)];
                    for (std::size_t j = 0; j < rowFloats; ++j) dst[j] += wk * (a[j] + b[j]);
                }
            }
        });
    } else {
        constexpr int kStrip = 8;  // pixels per strip: enough independent lanes to fill the pipeline
        const int strips = (ow + kStrip - 1) / kStrip;
        const int n = work.height();
        tbb::parallel_for(tbb::blocked_range<int>(0, strips, 1), [&](const tbb::blocked_range<int>& range) {
            std::vector<double> state;
            for (int s = range.begin(); s < range.end(); ++s) {
                const int c0 = s * kStrip, lanes = std::min(kStrip, ow - c0) * 4;
                recursiveStrip(
                    rec, n, lanes, [&](int i) { return plane.row(work.y0 + i) + 4 * c0; }, out.y0 - work.y0,
                    out.height(), [&](int i) { return result.row(work.y0 + i) + 4 * c0; }, state);
            }
        });
    }
    return std::move(result).finish();
}

Image gaussianBlurReference(const Image& image, double sigmaIn) {
    const double sigma = effectiveSigma(image, sigmaIn);
    const IRect all = image.pixels();
    if (sigma <= 0 || image.isEmpty()) return image;
    if (!image.extent().isFinite() || all.area() > (1 << 22)) return {};
    const int w = all.width(), h = all.height();
    const std::vector<double> k = halfKernel(sigma);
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
