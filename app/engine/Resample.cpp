#include "app/engine/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/engine/Bilinear.h"
#include "app/engine/Parallel.h"
#include "app/engine/Simd.h"

namespace kavren::img {

namespace {

using namespace simd;

// Where a row of the result starts in the source: the map applied to the centre of its first pixel.
// Both paths and the reference compute positions by exactly these expressions, so that they agree
// on which source pixels are read.
struct RowStart {
    double X0, Y0, W0;
};

RowStart rowStart(const Mat3& m, int x0, int y) {
    const double py = y + 0.5, px = x0 + 0.5;
    return {m[0] * px + m[1] * py + m[2], m[3] * px + m[4] * py + m[5], m[6] * px + m[7] * py + m[8]};
}

// A bilinear read of a one-colour window [lo, hi) at u (pixel-index coordinates): full between the
// centres of its outer pixels, falling linearly to 0 over the pixel beyond each edge.
inline double edgeCover(double u, int lo, int hi) {
    const double c = std::min(u - (lo - 1), hi - u);
    return c <= 0 ? 0 : c >= 1 ? 1 : c;
}

// The pixels i of a row (as reals) where every condition α + β·i > 0 holds: [lo, hi), possibly empty.
struct Span {
    double lo = -1e300, hi = 1e300;
    void require(double alpha, double beta) {
        if (beta > 0) lo = std::max(lo, -alpha / beta);
        else if (beta < 0) hi = std::min(hi, -alpha / beta);
        else if (!(alpha > 0)) lo = 1e300, hi = -1e300;
    }
};

// A one-colour source: colour × coverage. On each row the map's conditions are linear in the pixel
// index once multiplied by w, so the run that reads anything and the run that is fully covered
// (the preimage of a rectangle is convex where w > 0) are found in closed form; a pixel of margin
// on each side of both boundaries goes through the per-pixel coverage.
Image resampleConstant(const Image& src, const Mat3& m, const Rect& extent, const IRect& window) {
    ImageWriter out(window, extent);
    const IRect w = out.window();
    const IRect sw = src.window();
    const Pixel c = src.constantColor();
    const f4 color{c.r, c.g, c.b, c.a};
    parallelRows(w.y0, w.y1, std::int64_t{w.width()}, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            const RowStart s = rowStart(m, w.x0, y);
            float* dst = out.row(y);
            const auto cover = [&](int i) -> float {
                const double W = s.W0 + m[6] * i;
                if (!(W > 0.0)) return 0.0f;
                const double k = 1.0 / W;
                const double u = (s.X0 + m[0] * i) * k - 0.5, v = (s.Y0 + m[3] * i) * k - 0.5;
                return float(edgeCover(u, sw.x0, sw.x1) * edgeCover(v, sw.y0, sw.y1));
            };
            // u > a  ⟺  X − (a + ½)·W > 0 where W > 0, and so on for each side.
            const auto within = [&](double ulo, double uhi, double vlo, double vhi) {
                Span sp;
                sp.require(s.W0, m[6]);
                sp.require(s.X0 - (ulo + 0.5) * s.W0, m[0] - (ulo + 0.5) * m[6]);
                sp.require((uhi + 0.5) * s.W0 - s.X0, (uhi + 0.5) * m[6] - m[0]);
                sp.require(s.Y0 - (vlo + 0.5) * s.W0, m[3] - (vlo + 0.5) * m[6]);
                sp.require((vhi + 0.5) * s.W0 - s.Y0, (vhi + 0.5) * m[6] - m[3]);
                return sp;
            };
            const int n = w.width();
            const auto clampIndex = [n](double v) { return int(std::clamp(v, 0.0, double(n))); };
            const Span reach = within(sw.x0 - 1, sw.x1, sw.y0 - 1, sw.y1);
            const Span full = within(sw.x0, sw.x1 - 1, sw.y0, sw.y1 - 1);
            // Anything read: [a, b); fully covered: [fa, fb) within it.
            const int a = clampIndex(std::floor(reach.lo) - 1), b = std::max(a, clampIndex(std::ceil(reach.hi) + 1));
            int fa = clampIndex(std::ceil(full.lo) + 1), fb = clampIndex(std::floor(full.hi) - 1);
            if (!(full.lo < full.hi) || fb <= fa) fa = fb = b;
            fa = std::clamp(fa, a, b), fb = std::clamp(fb, fa, b);
            std::fill_n(dst, std::size_t(a) * 4, 0.0f);
            for (int i = a; i < fa; ++i) store(dst + 4 * i, color * cover(i));
            for (int i = fa; i < fb; ++i) store(dst + 4 * i, color);
            for (int i = fb; i < b; ++i) store(dst + 4 * i, color * cover(i));
            std::fill_n(dst + std::ptrdiff_t(b) * 4, std::size_t(n - b) * 4, 0.0f);
        }
    });
    return std::move(out).finish();
}

// A map without rotation, shear or perspective: each result column reads the same source columns
// with the same weight on every row, and each row the same source rows.
bool isAxisAligned(const Mat3& m) { return m[1] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0; }

Image resampleAxisAligned(const Image& src, const Mat3& m, const Rect& extent, const IRect& window) {
    ImageWriter out(window, extent);
    const IRect w = out.window();
    const IRect sw = src.window();
    const BilinearReader reader(src);
    enum Kind : std::uint8_t { inside, edge, outside };
    struct Column {
        int i;  // the left source column
        float fx;
        Kind kind;
    };
    // The row start's W0 and X0 do not depend on the row here (m[6] = m[7] = m[1] = 0 exactly).
    const RowStart s0 = rowStart(m, w.x0, w.y0);
    const double k = 1.0 / s0.W0;
    std::vector<Column> columns(std::size_t(w.width()));
    for (int i = 0; i < w.width(); ++i) {
        const double u = (s0.X0 + m[0] * i) * k - 0.5;
        Column& col = columns[std::size_t(i)];
        if (!(s0.W0 > 0.0) || !(u > sw.x0 - 1 && u < sw.x1)) {
            col = {0, 0.0f, outside};
            continue;
        }
        const double fu = std::floor(u);
        col.i = int(fu);
        col.fx = float(u - fu);
        col.kind = col.i >= sw.x0 && col.i + 1 < sw.x1 ? inside : edge;
    }
    parallelRows(w.y0, w.y1, std::int64_t{w.width()} * 2, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            const RowStart s = rowStart(m, w.x0, y);
            const double v = (s.Y0 + m[3] * 0) * k - 0.5;
            float* dst = out.row(y);
            if (!(v > sw.y0 - 1 && v < sw.y1)) {
                std::fill_n(dst, std::size_t(w.width()) * 4, 0.0f);
                continue;
            }
            const double fv = std::floor(v);
            const int j = int(fv);
            const f4 fy = splat(float(v - fv));
            const bool rowsInside = j >= sw.y0 && j + 1 < sw.y1;
            const float* r0 = rowsInside ? src.row(j) : nullptr;
            const float* r1 = rowsInside ? src.row(j + 1) : nullptr;
            for (int i = 0; i < w.width(); ++i) {
                const Column& col = columns[std::size_t(i)];
                f4 value = splat(0.0f);
                if (col.kind != outside) {
                    const f4 fx = splat(col.fx);
                    f4 t00, t10, t01, t11;
                    if (rowsInside && col.kind == inside) {
                        const std::ptrdiff_t o = std::ptrdiff_t(col.i - sw.x0) * 4;
                        t00 = load(r0 + o), t10 = load(r0 + o + 4), t01 = load(r1 + o), t11 = load(r1 + o + 4);
                    } else {
                        t00 = reader.texel(col.i, j), t10 = reader.texel(col.i + 1, j);
                        t01 = reader.texel(col.i, j + 1), t11 = reader.texel(col.i + 1, j + 1);
                    }
                    value = (t00 * (1.0f - fx) + t10 * fx) * (1.0f - fy) + (t01 * (1.0f - fx) + t11 * fx) * fy;
                }
                store(dst + 4 * i, value);
            }
        }
    });
    return std::move(out).finish();
}

}  // namespace

Image resampleReference(const Image& src, const Mat3& m, const Rect& extent, const IRect& window) {
    ImageWriter out(window, extent);
    const IRect w = out.window();
    const BilinearReader sampler(src);
    parallelRows(w.y0, w.y1, std::int64_t{w.width()} * 4, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            const RowStart s = rowStart(m, w.x0, y);
            float* dst = out.row(y);
            for (int i = 0; i < w.width(); ++i) {
                const double W = s.W0 + m[6] * i;
                f4 v = splat(0.0f);
                if (W > 0.0) {
                    const double k = 1.0 / W;
                    v = sampler.at((s.X0 + m[0] * i) * k - 0.5, (s.Y0 + m[3] * i) * k - 0.5);
                }
                store(dst + 4 * i, v);
            }
        }
    });
    return std::move(out).finish();
}

Image resample(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window) {
    if (src.isConstant()) return resampleConstant(src, inverse, extent, window);
    if (isAxisAligned(inverse)) return resampleAxisAligned(src, inverse, extent, window);
    return resampleReference(src, inverse, extent, window);
}

}  // namespace kavren::img
