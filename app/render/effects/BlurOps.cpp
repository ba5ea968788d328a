#include "app/render/effects/BlurOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/engine/Compositing.h"
#include "app/engine/Geometry.h"
#include "app/engine/ImageHelpers.h"
#include "app/engine/PixelOps.h"
#include "app/render/effects/RadialRows.h"
#include "app/render/effects/RowDriver.h"
#include "app/render/effects/Sampling.h"

namespace kavren::fx {

using img::Image;
using img::IRect;
using img::Pixel;
using img::Rect;
using namespace img::simd;

namespace {

// At most 2^12 samples; each pass reads up to kZoomRadix of them.
constexpr int kMaxZoomPasses = 12;
constexpr int kZoomRadix = 8;
static_assert(kZoomRadix - 1 <= radialrows::Reads::kMax);

// The pixels whose values can reach `data` through reads at c + (p − c)·f: those p with
// c + (p − c)·f in the data, and the data itself.
IRect zoomReach(const IRect& data, Vec2 c, double f) {
    const Rect d = Rect::of(data.grown(1, 1));
    const auto out = [&](double v, double cv) { return cv + (v - cv) / f; };
    const Rect scaled{std::min(out(d.x0, c.x), out(d.x1, c.x)), std::min(out(d.y0, c.y), out(d.y1, c.y)),
                      std::max(out(d.x0, c.x), out(d.x1, c.x)), std::max(out(d.y0, c.y), out(d.y1, c.y))};
    return data.united(img::pixelsOf(scaled));
}

double farthestCorner(const IRect& r, Vec2 c) {
    double far = 0;
    for (const double x : {double(r.x0), double(r.x1)})
        for (const double y : {double(r.y0), double(r.y1)}) far = std::max(far, std::hypot(x - c.x, y - c.y));
    return far;
}

// log S of the zoom, or 0 when the zoom does nothing.
double zoomLog(double amount) {
    if (!std::isfinite(amount)) return 0;
    return std::log(std::clamp(1.0 - amount / 100.0, 0.05, 2.0));
}

}  // namespace

int zoomBlurSamples(const Image& image, Vec2 c, double amount) {
    const double L = zoomLog(amount);
    const IRect data = image.dataRect();
    if (L == 0 || !finite(c) || data.isEmpty() || image.isEmpty()) return 1;
    const IRect reach = zoomReach(data, c, std::exp(L)).intersected(image.pixels());
    const double spread = farthestCorner(reach, c) * std::fabs(L);
    int m = 1;
    while (m < kMaxZoomPasses && double(1 << m) - 1 < spread) ++m;
    return 1 << m;
}

namespace {

// The scales of one pass: f[j] = S^(j·span / (N − 1)), j < radix.
std::array<double, kZoomRadix> passScales(double L, int span, int radix, int N) {
    std::array<double, kZoomRadix> f{};
    for (int j = 0; j < radix; ++j) f[std::size_t(j)] = std::exp(L * double(j) * span / (N - 1));
    return f;
}

// One pass of the zoom, row by row. A read at scale f about c lands, for every pixel of a row, on
// the same source height and at columns that do not depend on the row: the two source rows are
// blended once per row and scale, and the columns come from a table made once per pass. The reads
// are the bilinear reader's, up to the order of the float operations: each pixel sums the left and
// the right columns of its reads apart and adds the two sums at the end.
Image zoomPass(const Image& source, const Rect& extent, const IRect& window, Vec2 c,
               const std::array<double, kZoomRadix>& f, int radix) {
    const IRect out = window.intersected(img::pixelsOf(extent));
    // Only the source pixels the reads can touch: a constant source may have a window far wider.
    IRect reach = out;
    for (int j = 1; j < radix; ++j) {
        const double k = f[std::size_t(j)];
        const auto at = [&](double v, double cv) { return cv + (v - cv) * k; };
        reach = reach.united(img::pixelsOf(
            Rect{std::min(at(out.x0, c.x), at(out.x1, c.x)), std::min(at(out.y0, c.y), at(out.y1, c.y)),
                 std::max(at(out.x0, c.x), at(out.x1, c.x)), std::max(at(out.y0, c.y), at(out.y1, c.y))}));
    }
    const IRect w = source.window().intersected(reach.grown(2, 2));
    if (out.isEmpty() || w.isEmpty()) return Image::transparent(extent);
    const int n = out.width(), padded = w.width() + 2, taps = radix - 1;
    // Per scale 1 … radix − 1 and column: the padded column of the blended row where the read lands
    // (column 0 is the one left of the source's window) and the weights of it and the next. A read outside weighs 0, as
    // the bilinear reader reads transparent there, and points at the nearest column read, so that the columns stay in
    // order along the row and every one pointed at is blended. Scales no read of which lands are marked by lo > hi.
    std::vector<radialrows::Tap> index(std::size_t(n) * std::size_t(taps));
    std::array<int, kZoomRadix> lo{}, hi{};
    for (int j = 1; j < radix; ++j) {
        const double k = f[std::size_t(j)];
        int a = padded, b = -1;
        radialrows::Tap* column = index.data() + std::size_t(j - 1) * std::size_t(n);
        for (int i = 0; i < n; ++i) {
            const double u = c.x + (out.x0 + i + 0.5 - c.x) * k - 0.5;
            column[i] = {u < w.x1 ? -1 : padded, 0.0f, 0.0f};
            if (u > w.x0 - 1 && u < w.x1) {
                const double fu = img::floorSmall(u);
                const float fx = float(u - fu);
                column[i] = {int(fu) - w.x0 + 1, 1.0f - fx, fx};
                a = std::min(a, column[i].index), b = std::max(b, column[i].index + 1);
            }
        }
        for (int i = 0; i < n; ++i) column[i].index = std::clamp(column[i].index, a, std::max(a, b - 1));
        lo[std::size_t(j)] = a, hi[std::size_t(j)] = b;
    }
    // Source rows by height: the zero row outside the window, one row of the colour for a constant.
    const std::vector<float> zeros(std::size_t(w.width()) * 4, 0.0f);
    std::vector<float> flat;
    if (source.isConstant()) {
        const Pixel p = source.constantColor();
        flat.resize(zeros.size());
        for (std::size_t i = 0; i < flat.size(); i += 4)
            flat[i] = p.r, flat[i + 1] = p.g, flat[i + 2] = p.b, flat[i + 3] = p.a;
    }
    const auto rowAt = [&](int r) {
        if (r < w.y0 || r >= w.y1) return zeros.data();
        return source.isConstant() ? flat.data() : source.row(r) + std::ptrdiff_t(w.x0 - source.window().x0) * 4;
    };
    const float weight = 1.0f / float(radix);
    return generateRows(extent, out, std::int64_t{radix} * 2, [&](int y, int x0, int count, float* dst) {
        img::RowScratch rows(taps, padded);
        // The scales whose reads land in this row, with their two source rows and heights.
        std::array<int, kZoomRadix> live{};
        std::array<const float*, kZoomRadix> upper{}, lower{};
        std::array<float, kZoomRadix> fys{};
        int lives = 0;
        for (int j = 1; j < radix; ++j) {
            const double v = c.y + (y + 0.5 - c.y) * f[std::size_t(j)] - 0.5;
            if (!(v > w.y0 - 1 && v < w.y1) || lo[std::size_t(j)] > hi[std::size_t(j)]) continue;
            const double fv = img::floorSmall(v);
            const auto l = std::size_t(lives++);
            live[l] = j, fys[l] = float(v - fv);
            upper[l] = rowAt(int(fv));  // padded column q is pixel q − 1 of these
            lower[l] = rowAt(int(fv) + 1);
        }
        radialrows::Reads reads{};
        reads.count = lives;
        for (int l = 0; l < lives; ++l) {
            const std::size_t at = std::size_t(live[std::size_t(l)] - 1) * std::size_t(n) + std::size_t(x0 - out.x0);
            reads.row[l] = rows[l];
            reads.tap[l] = index.data() + at;
        }
        // The pixel itself, which the source holds only inside its window.
        const float* centre = y >= w.y0 && y < w.y1 ? rowAt(y) : nullptr;
        const auto run = [&](int from, int to, const float* c0) {
            if (to <= from) return;
            radialrows::Reads part = reads;
            for (int l = 0; l < lives; ++l) part.tap[l] += from - x0;
            radialrows::sum(part, c0, weight, dst + std::ptrdiff_t(from - x0) * 4, to - from);
        };
        // Runs of the row whose blended columns stay in the first cache: blend what the run reads,
        // then sum.
        constexpr int kRun = 256;
        for (int r0 = x0; r0 < x0 + count; r0 += kRun) {
            const int r1 = std::min(r0 + kRun, x0 + count);
            for (int l = 0; l < lives; ++l) {
                const int qa = reads.tap[l][r0 - x0].index, qb = reads.tap[l][r1 - 1 - x0].index + 1;
                float* blended = rows[l];
                if (qa == 0) store(blended, splat(0.0f));
                if (qb == padded - 1) store(blended + 4 * qb, splat(0.0f));
                const int q0 = std::max(qa, 1), q1 = std::min(qb, padded - 2);
                const float fy = fys[std::size_t(l)];
                if (q1 >= q0)
                    radialrows::blend(upper[std::size_t(l)] + 4 * (q0 - 1), lower[std::size_t(l)] + 4 * (q0 - 1),
                                      1.0f - fy, fy, blended + 4 * q0, q1 - q0 + 1);
            }
            const int a = std::clamp(w.x0, r0, r1), b = std::clamp(w.x1, a, r1);
            run(r0, a, nullptr);
            run(a, b, centre ? centre + std::ptrdiff_t(a - w.x0) * 4 : nullptr);
            run(b, r1, nullptr);
        }
    });
}

}  // namespace

Image zoomBlur(const Image& image, Vec2 c, double amount) {
    const int N = zoomBlurSamples(image, c, amount);
    if (N == 1) return image;
    const double L = zoomLog(amount);
    Image current = image;
    for (int span = 1; span < N;) {
        const int radix = std::min(kZoomRadix, N / span);
        const std::array<double, kZoomRadix> f = passScales(L, span, radix, N);
        const IRect data = current.dataRect();
        if (data.isEmpty()) break;
        current = zoomPass(current, image.extent(), zoomReach(data, c, f[std::size_t(radix - 1)]), c, f, radix);
        span *= radix;
    }
    return current;
}

Image zoomBlurPasses(const Image& image, Vec2 c, double amount) {
    const int N = zoomBlurSamples(image, c, amount);
    if (N == 1) return image;
    const double L = zoomLog(amount);
    Image current = image;
    // Mixed radix: a pass of radix r after passes whose radices multiply to `span` averages r reads at
    // exponents j·span, j < r; all passes together read every exponent 0 … N − 1 once.
    for (int span = 1; span < N;) {
        const int radix = std::min(kZoomRadix, N / span);
        std::array<double, kZoomRadix> f{};
        for (int j = 0; j < radix; ++j) f[std::size_t(j)] = std::exp(L * double(j) * span / (N - 1));
        const Image source = current;
        const IRect data = source.dataRect();
        if (data.isEmpty()) break;
        const Bilinear read(source);
        const f4 weight = splat(1.0f / float(radix));
        const IRect window = zoomReach(data, c, f[std::size_t(radix - 1)]);
        current = generateTiles(image.extent(), window, [&](int y, int x0, int n, float* out) {
            const double dy = y + 0.5 - c.y;
            for (int i = 0; i < n; ++i) {
                const double dx = x0 + i + 0.5 - c.x;
                f4 sum = read.texel(x0 + i, y);
                for (int j = 1; j < radix; ++j) {
                    const double k = f[std::size_t(j)];
                    sum += read.at(c.x + dx * k - 0.5, c.y + dy * k - 0.5);
                }
                store(out + 4 * i, sum * weight);
            }
        });
        span *= radix;
    }
    return current;
}

Image zoomBlurReference(const Image& image, Vec2 c, double amount) {
    const int N = zoomBlurSamples(image, c, amount);
    if (N == 1) return image;
    const double L = zoomLog(amount);
    const Bilinear read(image);
    const IRect reach = zoomReach(image.dataRect(), c, std::exp(L));
    return generateRows(image.extent(), reach, N, [&](int y, int x0, int n, float* out) {
        for (int i = 0; i < n; ++i) {
            std::array<double, 4> sum{};
            for (int j = 0; j < N; ++j) {
                const double s = std::exp(L * j / (N - 1));
                const f4 v = read.at(c.x + (x0 + i + 0.5 - c.x) * s - 0.5, c.y + (y + 0.5 - c.y) * s - 0.5);
                for (int k = 0; k < 4; ++k) sum[std::size_t(k)] += v[k];
            }
            for (int k = 0; k < 4; ++k) out[4 * i + k] = float(sum[std::size_t(k)] / N);
        }
    });
}

namespace {

constexpr int kSpinCopies = 7;
static_assert(kSpinCopies <= radialrows::SpinRun::kMax);
const float kSpinWeight = float(0.14285714285714285);

double spinAngle(int k, double range) { return (k / 6.0 - 0.5) * range; }

// The copies' cosines and sines, and the pixels their reads can reach the data from; false when the
// spin does nothing.
struct SpinSetup {
    std::array<double, kSpinCopies> cs, sn;
    IRect window;
};

bool spinSetup(const Image& image, double amountDegrees, Vec2 c, SpinSetup& out) {
    const double range = amountDegrees * 3.141592653589793 / 180.0;
    if (!std::isfinite(range) || range == 0 || !finite(c) || image.isEmpty()) return false;
    const IRect data = image.dataRect();
    if (data.isEmpty()) return false;
    out.window = {};
    for (int k = 0; k < kSpinCopies; ++k) {
        const double t = spinAngle(k, range);
        out.cs[std::size_t(k)] = std::cos(t), out.sn[std::size_t(k)] = std::sin(t);
        const img::Affine about = img::Affine::translation(-c.x, -c.y)
                                      .then(img::Affine::rotation(t))
                                      .then(img::Affine::translation(c.x, c.y));
        const Rect d = Rect::of(data.grown(1, 1));
        Rect box{1e300, 1e300, -1e300, -1e300};
        for (const Vec2 p : {Vec2{d.x0, d.y0}, Vec2{d.x1, d.y0}, Vec2{d.x0, d.y1}, Vec2{d.x1, d.y1}}) {
            const Vec2 q = about.map(p);
            box = {std::min(box.x0, q.x), std::min(box.y0, q.y), std::max(box.x1, q.x), std::max(box.y1, q.y)};
        }
        out.window = out.window.united(img::pixelsOf(box));
    }
    return true;
}

}  // namespace

Image spinBlurPixels(const Image& image, double amountDegrees, Vec2 c) {
    SpinSetup setup;
    if (!spinSetup(image, amountDegrees, c, setup)) return image;
    const Bilinear read(image);
    const f4 weight = splat(kSpinWeight);
    return generateTiles(image.extent(), setup.window, [&](int y, int x0, int n, float* out) {
        const double dy = y + 0.5 - c.y;
        for (int i = 0; i < n; ++i) {
            const double dx = x0 + i + 0.5 - c.x;
            f4 acc = splat(0.0f);
            for (std::size_t k = 0; k < kSpinCopies; ++k) {
                const double u = c.x + setup.cs[k] * dx + setup.sn[k] * dy - 0.5;
                const double v = c.y - setup.sn[k] * dx + setup.cs[k] * dy - 0.5;
                f4 s = read.at(u, v) * weight;
                s[3] = std::min(s[3], 1.0f);
                acc = s + acc;
                acc[3] = std::clamp(acc[3], 0.0f, 1.0f);
            }
            store(out + 4 * i, acc);
        }
    });
}

Image spinBlur(const Image& image, double amountDegrees, Vec2 c) {
    SpinSetup setup;
    if (!spinSetup(image, amountDegrees, c, setup)) return image;
    // A one-colour source has no rows to read.
    if (image.isConstant()) return spinBlurPixels(image, amountDegrees, c);
    // The same reads a run of pixels at a time: along a row each copy's coordinates are affine. Runs
    // of 64 pixels keep the source lines one row of the tile reads in the first cache for the next.
    const IRect& w = image.window();
    radialrows::SpinRun base{};
    base.base = image.row(w.y0);
    base.stride = w.height() > 1 ? image.row(w.y0 + 1) - image.row(w.y0) : 0;
    base.x0 = w.x0, base.y0 = w.y0, base.x1 = w.x1, base.y1 = w.y1;
    base.copies = kSpinCopies;
    base.weight = kSpinWeight;
    return generateTiles<32, 64>(image.extent(), setup.window, [&](int y, int x0, int n, float* out) {
        const double dy = y + 0.5 - c.y, dx = x0 + 0.5 - c.x;
        radialrows::SpinRun run = base;
        for (std::size_t k = 0; k < kSpinCopies; ++k) {
            run.u0[k] = c.x + setup.cs[k] * dx + setup.sn[k] * dy - 0.5, run.du[k] = setup.cs[k];
            run.v0[k] = c.y - setup.sn[k] * dx + setup.cs[k] * dy - 0.5, run.dv[k] = -setup.sn[k];
        }
        radialrows::spin(run, out, n);
    });
}

Image spinBlurReference(const Image& image, double amountDegrees, Vec2 c) {
    const double range = amountDegrees * 3.141592653589793 / 180.0;
    if (!std::isfinite(range) || range == 0 || !finite(c) || image.isEmpty()) return image;
    const Rect& e = image.extent();
    Image acc = Image::transparent(e);
    for (int k = 0; k < kSpinCopies; ++k) {
        const img::Affine about = img::Affine::translation(-c.x, -c.y)
                                      .then(img::Affine::rotation(spinAngle(k, range)))
                                      .then(img::Affine::translation(c.x, c.y));
        const Image sample = withOpacity(img::crop(img::transform(image, about, e), e), 0.14285714285714285);
        acc = img::crop(img::addition(sample, acc, e), e);
    }
    return acc;
}

Image bloom(const Image& image, double radius, double intensity) {
    if (!(intensity > 0) || image.isEmpty()) return image;
    const Image blurred = gaussianBlur(image, std::isnan(radius) ? 0.0 : radius);
    const float k = float(std::min(intensity, 1e6));
    const IRect window = image.dataRect().united(blurred.dataRect());
    return img::combinePixels<2>({&image, &blurred}, image.extent(), window,
                                 [k](const float* const* in, float* out, int n) {
                                     const float* a = in[0];
                                     const float* b = in[1];
                                     for (int i = 0; i < 4 * n; ++i) {
                                         const float g = std::clamp(k * b[i], 0.0f, 1.0f);
                                         out[i] = a[i] + g * std::max(0.0f, 1.0f - a[i]);
                                         if (i % 4 == 3) out[i] = std::min(out[i], 1.0f);
                                     }
                                 });
}

}  // namespace kavren::fx
