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

// The filter over `lanes` independent signals of length n: element (i, l) of the input is
// in(i)[l]. Results for i in [first, first + count) go to out(i)[l]. `causal` holds n·lanes values.
template <class T, class In, class Out>
void recursivePass(const Recursive& f, int n, int lanes, In in, int first, int count, Out out, std::vector<T>& causal) {
    const std::size_t L = std::size_t(lanes);
    causal.resize(std::size_t(n) * L);
    const Section &a = f.s[0], &b = f.s[1];
    const T an0 = T(a.n0), an1 = T(a.n1), ad1 = T(a.d1), ad2 = T(a.d2), am1 = T(a.m1), am2 = T(a.m2);
    const T bn0 = T(b.n0), bn1 = T(b.n1), bd1 = T(b.d1), bd2 = T(b.d2), bm1 = T(b.m1), bm2 = T(b.m2);
    std::vector<T> st(8 * L);  // y1, y2 of both sections, then the previous two inputs
    T* ya1 = &st[0];
    T* ya2 = &st[L];
    T* yb1 = &st[2 * L];
    T* yb2 = &st[3 * L];
    T* x1 = &st[4 * L];
    T* x2 = &st[5 * L];
    const float* first0 = in(0);
    for (std::size_t l = 0; l < L; ++l) {
        const T v = T(first0[l]);
        ya1[l] = ya2[l] = T(a.causalGain) * v;
        yb1[l] = yb2[l] = T(b.causalGain) * v;
        x1[l] = v;
    }
    for (int i = 0; i < n; ++i) {
        const float* x = in(i);
        T* c = &causal[std::size_t(i) * L];
        for (std::size_t l = 0; l < L; ++l) {
            const T v = T(x[l]);
            const T ya = an0 * v + an1 * x1[l] - ad1 * ya1[l] - ad2 * ya2[l];
            const T yb = bn0 * v + bn1 * x1[l] - bd1 * yb1[l] - bd2 * yb2[l];
            ya2[l] = ya1[l], ya1[l] = ya;
            yb2[l] = yb1[l], yb1[l] = yb;
            x1[l] = v;
            c[l] = ya + yb;
        }
    }
    const float* last = in(n - 1);
    for (std::size_t l = 0; l < L; ++l) {
        const T v = T(last[l]);
        ya1[l] = ya2[l] = T(a.antiGain) * v;
        yb1[l] = yb2[l] = T(b.antiGain) * v;
        x1[l] = x2[l] = v;
    }
    for (int i = n - 1; i >= 0; --i) {
        const float* x = in(i);
        const T* c = &causal[std::size_t(i) * L];
        float* o = i >= first && i < first + count ? out(i) : nullptr;
        for (std::size_t l = 0; l < L; ++l) {
            const T ya = am1 * x1[l] + am2 * x2[l] - ad1 * ya1[l] - ad2 * ya2[l];
            const T yb = bm1 * x1[l] + bm2 * x2[l] - bd1 * yb1[l] - bd2 * yb2[l];
            ya2[l] = ya1[l], ya1[l] = ya;
            yb2[l] = yb1[l], yb1[l] = yb;
            x2[l] = x1[l], x1[l] = T(x[l]);
            if (o) o[l] = float(c[l] + ya + yb);
        }
    }
}

// Up to this σ float state is accurate to a few parts in ten thousand.
constexpr double kFloatStateLimit = 256.0;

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

    parallelRows(work.y0, work.y1, std::int64_t{work.width()} * (direct ? r + 1 : 8), [&](int ya, int yb) {
        std::vector<float> padded(std::size_t(work.width() + 2 * r) * 4);
        std::vector<float> state;
        std::vector<double> wideState;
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
                const int skip = out.x0 - work.x0;
                const auto in = [&](int i) { return mid + 4 * i; };
                const auto to = [&](int i) { return dst + 4 * (i - skip); };
                if (wide)
                    recursivePass(rec, work.width(), 4, in, skip, ow, to, wideState);
                else
                    recursivePass(rec, work.width(), 4, in, skip, ow, to, state);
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
            std::vector<float> state;
            std::vector<double> wideState;
            for (int s = range.begin(); s < range.end(); ++s) {
                const int c0 = s * kStrip, lanes = std::min(kStrip, ow - c0) * 4;
                const auto in = [&](int i) { return plane.row(work.y0 + i) + 4 * c0; };
                const auto to = [&](int i) { return result.row(work.y0 + i) + 4 * c0; };
                if (wide)
                    recursivePass(rec, n, lanes, in, out.y0 - work.y0, out.height(), to, wideState);
                else
                    recursivePass(rec, n, lanes, in, out.y0 - work.y0, out.height(), to, state);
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
