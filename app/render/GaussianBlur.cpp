#include "app/render/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "app/render/Geometry.h"
#include "app/render/Parallel.h"
#include "app/render/Simd.h"

namespace kavren::img {

namespace {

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

// The recursive Gaussian: the sampled kernel exp(−n²/2σ²) approximated, within 1e-3 of its peak,
// by a sum of two damped cosines on each side,
//     g(n) ≈ Σ (A·cos(ω·n/σ) + A'·sin(ω·n/σ))·exp(−β·n/σ),   n ≥ 0,
// so that it splits into a causal part (n ≥ 0) and an anti-causal part (n ≥ 1), each of them two
// second-order recursions run straight over the input and added. Second-order sections keep the
// poles exact where one fourth-order recursion would lose them to rounding at large σ. The ends
// start from the steady state of a constant input, which is exactly what repeating the edge pixel
// gives. Float state suffices up to σ in the hundreds; beyond, the sums of rounding errors grow,
// and the state is kept in double.
struct Section {
    double n0, n1;  // causal feed-forward: x[i], x[i−1]
    double m1, m2;  // anti-causal feed-forward: x[i+1], x[i+2]
    double d1, d2;  // feedback of both: y[i∓1], y[i∓2]
    double causalGain, antiGain;  // steady state per unit of constant input
};

struct Recursive {
    std::array<Section, 2> s;
    explicit Recursive(double sigma) {
        // (A, A', β, ω) of the two terms.
        constexpr double terms[2][4] = {{1.680, 3.735, 1.783, 0.6318}, {-0.6803, -0.2598, 1.723, 1.997}};
        double sum = 0;
        for (int k = 0; k < 2; ++k) {
            const double A = terms[k][0], A2 = terms[k][1], r = std::exp(-terms[k][2] / sigma);
            const double th = terms[k][3] / sigma;
            Section& q = s[std::size_t(k)];
            q.n0 = A;
            q.n1 = r * (A2 * std::sin(th) - A * std::cos(th));
            q.d1 = -2 * r * std::cos(th);
            q.d2 = r * r;
            q.m1 = q.n1 - q.n0 * q.d1;
            q.m2 = -q.n0 * q.d2;
            sum += (q.n0 + q.n1 + q.m1 + q.m2) / (1 + q.d1 + q.d2);
        }
        for (Section& q : s) {  // the whole kernel sums to 1
            q.n0 /= sum, q.n1 /= sum, q.m1 /= sum, q.m2 /= sum;
            q.causalGain = (q.n0 + q.n1) / (1 + q.d1 + q.d2);
            q.antiGain = (q.m1 + q.m2) / (1 + q.d1 + q.d2);
        }
    }
};

// Pixels as float or double 4-lane vectors.
using f4 = simd::f4;
using d4 = double __attribute__((vector_size(32)));

template <class V>
V loadAs(const float* p) {
    const f4 v = simd::load(p);
    if constexpr (std::is_same_v<V, f4>)
        return v;
    else
        return V{v[0], v[1], v[2], v[3]};
}

template <class V>
void storeFrom(float* p, const V& v) {
    if constexpr (std::is_same_v<V, f4>)
        simd::store(p, v);
    else
        simd::store(p, f4{float(v[0]), float(v[1]), float(v[2]), float(v[3])});
}

// The filter over P neighbouring pixels of n samples each: in(i) points at the P pixels of sample
// i. Results for samples [first, first + count) go to out(i). `causal` holds n·P values. The state
// lives in local arrays, so the compiler keeps it in registers and runs the P pixels side by side.
template <class V, int P, class In, class Out>
void recursivePass(const Recursive& f, int n, In in, int first, int count, Out out) {
    V* causal = threadScratch<V, 1>(std::size_t(n) * P);
    using S = std::conditional_t<std::is_same_v<V, f4>, float, double>;
    const Section &a = f.s[0], &b = f.s[1];
    const S an0 = S(a.n0), an1 = S(a.n1), ad1 = S(a.d1), ad2 = S(a.d2), am1 = S(a.m1), am2 = S(a.m2);
    const S bn0 = S(b.n0), bn1 = S(b.n1), bd1 = S(b.d1), bd2 = S(b.d2), bm1 = S(b.m1), bm2 = S(b.m2);
    V ya1[P], ya2[P], yb1[P], yb2[P], x1[P], x2[P];
    for (int p = 0; p < P; ++p) {
        const V v = loadAs<V>(in(0) + 4 * p);
        ya1[p] = ya2[p] = S(a.causalGain) * v;
        yb1[p] = yb2[p] = S(b.causalGain) * v;
        x1[p] = v;
    }
    for (int i = 0; i < n; ++i) {
        const float* x = in(i);
        V* c = &causal[std::size_t(i) * P];
        for (int p = 0; p < P; ++p) {
            const V v = loadAs<V>(x + 4 * p);
            const V ya = an0 * v + an1 * x1[p] - ad1 * ya1[p] - ad2 * ya2[p];
            const V yb = bn0 * v + bn1 * x1[p] - bd1 * yb1[p] - bd2 * yb2[p];
            ya2[p] = ya1[p], ya1[p] = ya;
            yb2[p] = yb1[p], yb1[p] = yb;
            x1[p] = v;
            c[p] = ya + yb;
        }
    }
    for (int p = 0; p < P; ++p) {
        const V v = loadAs<V>(in(n - 1) + 4 * p);
        ya1[p] = ya2[p] = S(a.antiGain) * v;
        yb1[p] = yb2[p] = S(b.antiGain) * v;
        x1[p] = x2[p] = v;
    }
    for (int i = n - 1; i >= 0; --i) {
        const float* x = in(i);
        const V* c = &causal[std::size_t(i) * P];
        float* o = i >= first && i < first + count ? out(i) : nullptr;
        for (int p = 0; p < P; ++p) {
            const V ya = am1 * x1[p] + am2 * x2[p] - ad1 * ya1[p] - ad2 * ya2[p];
            const V yb = bm1 * x1[p] + bm2 * x2[p] - bd1 * yb1[p] - bd2 * yb2[p];
            ya2[p] = ya1[p], ya1[p] = ya;
            yb2[p] = yb1[p], yb1[p] = yb;
            x2[p] = x1[p], x1[p] = loadAs<V>(x + 4 * p);
            if (o) storeFrom(o + 4 * p, c[p] + ya + yb);
        }
    }
}

// Up to this σ float state keeps a blurred step within about 1e-3 of its height.
constexpr double kFloatStateLimit = 512.0;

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
    const bool wide = sigma > kFloatStateLimit;

    const auto zeroRow = [&](int y) { std::fill_n(plane.row(y), rowFloats, 0.0f); };
    const auto inData = [&](int y) { return y >= plan.data.y0 && y < plan.data.y1; };
    const int skip = out.x0 - work.x0, n = work.width();

    if (direct) {
        parallelRows(work.y0, work.y1, std::int64_t{n} * (r + 1), [&](int ya, int yb) {
            float* padded = threadScratch<float, 2>(std::size_t(n + 2 * r) * 4);
            for (int y = ya; y < yb; ++y) {
                if (!inData(y)) {
                    zeroRow(y);
                    continue;
                }
                float* dst = plane.row(y);
                float* mid = padded + 4 * r;
                const float* src = readRow(image, y, work.x0, work.x1, mid);
                if (src != mid) std::memcpy(mid, src, std::size_t(n) * 4 * sizeof(float));
                for (int k = 1; k <= r; ++k) {  // repeat the edge pixels outward
                    std::memcpy(mid - 4 * k, mid, 4 * sizeof(float));
                    std::memcpy(mid + 4 * (n - 1 + k), mid + 4 * (n - 1), 4 * sizeof(float));
                }
                const float* c = mid + 4 * skip;
                for (int i = 0; i < ow; ++i, c += 4) {
                    simd::f4 acc = wf[0] * simd::load(c);
                    for (int k = 1; k <= r; ++k)
                        acc += wf[std::size_t(k)] * (simd::load(c - 4 * k) + simd::load(c + 4 * k));
                    simd::store(dst + 4 * i, acc);
                }
            }
        });
    } else {
        // Rows eight at a time, interleaved pixel by pixel so that their eight recursions run side
        // by side as the columns' do; a short last group goes row by row.
        constexpr int kGroup = 8;
        const int groups = (work.height() + kGroup - 1) / kGroup;
        tbb::parallel_for(tbb::blocked_range<int>(0, groups, 1), [&](const tbb::blocked_range<int>& range) {
            float* row = threadScratch<float, 2>(std::size_t(n) * 4);
            float* mixed = threadScratch<float, 3>(std::size_t(n) * kGroup * 4);
            float* done = threadScratch<float, 4>(std::size_t(ow) * kGroup * 4);
            for (int g = range.begin(); g < range.end(); ++g) {
                const int y0 = work.y0 + g * kGroup, y1 = std::min(y0 + kGroup, work.y1);
                bool full = y1 - y0 == kGroup;
                for (int y = y0; y < y1; ++y) full = full && inData(y);
                if (full) {
                    for (int p = 0; p < kGroup; ++p) {
                        const float* src = readRow(image, y0 + p, work.x0, work.x1, row);
                        for (int i = 0; i < n; ++i) std::memcpy(&mixed[(std::size_t(i) * kGroup + p) * 4], src + 4 * i, 16);
                    }
                    const auto in = [&](int i) { return &mixed[std::size_t(i) * kGroup * 4]; };
                    const auto to = [&](int i) { return &done[std::size_t(i - skip) * kGroup * 4]; };
                    if (wide)
                        recursivePass<d4, kGroup>(rec, n, in, skip, ow, to);
                    else
                        recursivePass<f4, kGroup>(rec, n, in, skip, ow, to);
                    for (int p = 0; p < kGroup; ++p) {
                        float* dst = plane.row(y0 + p);
                        for (int i = 0; i < ow; ++i) std::memcpy(dst + 4 * i, &done[(std::size_t(i) * kGroup + p) * 4], 16);
                    }
                    continue;
                }
                for (int y = y0; y < y1; ++y) {
                    if (!inData(y)) {
                        zeroRow(y);
                        continue;
                    }
                    const float* src = readRow(image, y, work.x0, work.x1, row);
                    float* dst = plane.row(y);
                    const auto in = [&](int i) { return src + 4 * i; };
                    const auto to = [&](int i) { return dst + 4 * (i - skip); };
                    if (wide)
                        recursivePass<d4, 1>(rec, n, in, skip, ow, to);
                    else
                        recursivePass<f4, 1>(rec, n, in, skip, ow, to);
                }
            }
        });
    }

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
        constexpr int kStrip = 8;  // pixels per strip: enough independent work to fill the pipeline
        const int strips = (ow + kStrip - 1) / kStrip;
        const int n = work.height(), first = out.y0 - work.y0;
        tbb::parallel_for(tbb::blocked_range<int>(0, strips, 1), [&](const tbb::blocked_range<int>& range) {
            for (int s = range.begin(); s < range.end(); ++s) {
                // Full strips side by side; the ragged end one pixel at a time.
                const int c0 = s * kStrip, c1 = std::min(c0 + kStrip, ow);
                for (int c = c0; c < c1; c += c1 - c0 == kStrip ? kStrip : 1) {
                    const auto in = [&](int i) { return plane.row(work.y0 + i) + 4 * c; };
                    const auto to = [&](int i) { return result.row(work.y0 + i) + 4 * c; };
                    if (c1 - c0 == kStrip) {
                        if (wide)
                            recursivePass<d4, kStrip>(rec, n, in, first, out.height(), to);
                        else
                            recursivePass<f4, kStrip>(rec, n, in, first, out.height(), to);
                    } else if (wide) {
                        recursivePass<d4, 1>(rec, n, in, first, out.height(), to);
                    } else {
                        recursivePass<f4, 1>(rec, n, in, first, out.height(), to);
                    }
                }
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
