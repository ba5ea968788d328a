#include "app/engine/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <oneapi/tbb/blocked_range2d.h>
#include <oneapi/tbb/parallel_for.h>

#include "app/engine/Bilinear.h"
#include "app/engine/CpuFeatures.h"
#include "app/engine/Parallel.h"
#include "app/engine/ResampleRun.h"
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
        if (beta > 0)
            lo = std::max(lo, -alpha / beta);
        else if (beta < 0)
            hi = std::min(hi, -alpha / beta);
        else if (!(alpha > 0))
            lo = 1e300, hi = -1e300;
    }
};

// The runs of one result row, by pixel index: [0, a) and [b, n) read nothing; [inA, inB) lies
// inside the source's window [lo, hi) (in pixel-centre coordinates u, v: lo.x ≤ u ≤ hi.x and so
// on); the rest lies near its edges. Each condition, u > c say, is X − (c + ½)·W > 0 with W > 0:
// linear in the index, so the runs come in closed form (the preimage of a rectangle is convex
// where w > 0). A pixel of margin on each side of every boundary absorbs rounding; callers that
// must not read outside the window still check each pixel of the inner run.
struct RowRuns {
    int a, inA, inB, b;
};

RowRuns rowRuns(const Mat3& m, const RowStart& s, const IRect& sw, double inset, int n) {
    const auto within = [&](double ulo, double uhi, double vlo, double vhi) {
        Span sp;
        sp.require(s.W0, m[6]);
        sp.require(s.X0 - (ulo + 0.5) * s.W0, m[0] - (ulo + 0.5) * m[6]);
        sp.require((uhi + 0.5) * s.W0 - s.X0, (uhi + 0.5) * m[6] - m[0]);
        sp.require(s.Y0 - (vlo + 0.5) * s.W0, m[3] - (vlo + 0.5) * m[6]);
        sp.require((vhi + 0.5) * s.W0 - s.Y0, (vhi + 0.5) * m[6] - m[3]);
        return sp;
    };
    const auto clampIndex = [n](double v) { return int(std::clamp(v, 0.0, double(n))); };
    const Span reach = within(sw.x0 - 1, sw.x1, sw.y0 - 1, sw.y1);
    const Span inner = within(sw.x0, sw.x1 - inset, sw.y0, sw.y1 - inset);
    RowRuns r;
    r.a = clampIndex(std::floor(reach.lo) - 1);
    r.b = std::max(r.a, clampIndex(std::ceil(reach.hi) + 1));
    r.inA = clampIndex(std::ceil(inner.lo) + 1), r.inB = clampIndex(std::floor(inner.hi) - 1);
    if (!(inner.lo < inner.hi) || r.inB <= r.inA) r.inA = r.inB = r.b;
    r.inA = std::clamp(r.inA, r.a, r.b), r.inB = std::clamp(r.inB, r.inA, r.b);
    return r;
}

}  // namespace

ConstantRowRuns constantRowRuns(const IRect& sw, const Mat3& m, int x0, int n, int y, int i0, int i1) {
    RowRuns r = rowRuns(m, rowStart(m, x0, y), sw, 1.0, n);
    r.a = std::clamp(r.a, i0, i1), r.inA = std::clamp(r.inA, i0, i1);
    r.inB = std::clamp(r.inB, i0, i1), r.b = std::clamp(r.b, i0, i1);
    return {r.a, r.inA, r.inB, r.b};
}

ConstantRowRuns resampleConstantRow(const Pixel& c, const IRect& sw, const Mat3& m, int x0, int n, int y, int i0,
                                    int i1, float* out) {
    const f4 color{c.r, c.g, c.b, c.a};
    const RowStart s = rowStart(m, x0, y);
    const auto dst = [&](int i) { return out + std::ptrdiff_t(i - i0) * 4; };
    const auto cover = [&](int i) -> float {
        const double W = s.W0 + m[6] * i;
        if (!(W > 0.0)) return 0.0f;
        const double k = 1.0 / W;
        const double u = (s.X0 + m[0] * i) * k - 0.5, v = (s.Y0 + m[3] * i) * k - 0.5;
        return float(edgeCover(u, sw.x0, sw.x1) * edgeCover(v, sw.y0, sw.y1));
    };
    const ConstantRowRuns r = constantRowRuns(sw, m, x0, n, y, i0, i1);
    std::fill_n(out, std::size_t(r.a - i0) * 4, 0.0f);
    for (int i = r.a; i < r.inA; ++i) store(dst(i), color * cover(i));
    for (int i = r.inA; i < r.inB; ++i) store(dst(i), color);
    for (int i = r.inB; i < r.b; ++i) store(dst(i), color * cover(i));
    std::fill_n(dst(r.b), std::size_t(i1 - r.b) * 4, 0.0f);
    return r;
}

namespace {

// A one-colour source: colour × coverage, the colour itself over the fully covered run.
Image resampleConstant(const Image& src, const Mat3& m, const Rect& extent, const IRect& window) {
    ImageWriter out(window, extent);
    const IRect w = out.window();
    parallelRows(w.y0, w.y1, std::int64_t{w.width()}, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y)
            resampleConstantRow(src.constantColor(), src.window(), m, w.x0, w.width(), y, 0, w.width(), out.row(y));
    });
    return std::move(out).finish();
}

// How far in bytes the source position of pixel i moves from row y to row y + kPrefetchRows, for
// the prefetches of the vector build: those rows read what this one reads, moved along.
constexpr int kPrefetchRows = 4;
std::ptrdiff_t aheadBytes(const Mat3& m, int x0, int y, std::ptrdiff_t stride, int i) {
    const RowStart a = rowStart(m, x0 + i, y), b = rowStart(m, x0 + i, y + kPrefetchRows);
    if (!(a.W0 > 0 && b.W0 > 0)) return 0;
    const double du = b.X0 / b.W0 - a.X0 / a.W0, dv = b.Y0 / b.W0 - a.Y0 / a.W0;
    if (!(std::abs(du) < 1e6 && std::abs(dv) < 1e6)) return 0;
    return (std::ptrdiff_t(floorSmall(du + 0.5)) * 4 + std::ptrdiff_t(floorSmall(dv + 0.5)) * stride) *
           std::ptrdiff_t(sizeof(float));
}

// Any other map of a buffered source: nothing is computed where the row reads nothing, and over the
// inner run the four texels are read straight from the rows, by the reader's own arithmetic (with
// `wide`, four pixels a step by the AVX2 build wherever a whole step reads inside the buffer).
Image resampleGeneral(const Image& src, const Mat3& m, const Rect& extent, const IRect& window, bool wide) {
    ImageWriter out(window, extent);
    const IRect w = out.window();
    const IRect sw = src.window();
    const BilinearReader reader(src);
    // Tiles rather than whole rows: a turned row walks across many source rows, and a tile keeps
    // what its rows read in cache (and in the page tables' cache) for the rows after.
    const int n = w.width();
    const auto tile = [&](int ya, int yb, int c0, int c1) {
        resamplerun::Row row{};
        row.src = src.row(sw.y0), row.stride = sw.height() > 1 ? src.row(sw.y0 + 1) - src.row(sw.y0) : 0;
        row.sx0 = sw.x0, row.sy0 = sw.y0, row.sx1 = sw.x1, row.sy1 = sw.y1;
        row.mx = m[0], row.my = m[3], row.mw = m[6], row.affine = m[6] == 0;
        for (int y = ya; y < yb; ++y) {
            const RowStart s = rowStart(m, w.x0, y);
            float* dst = out.row(y);
            const auto read = [&](int i) {
                const double W = s.W0 + m[6] * i;
                if (!(W > 0.0)) return splat(0.0f);
                const double k = 1.0 / W;
                return reader.at((s.X0 + m[0] * i) * k - 0.5, (s.Y0 + m[3] * i) * k - 0.5);
            };
            RowRuns r = rowRuns(m, s, sw, 1.0, n);
            r.a = std::clamp(r.a, c0, c1), r.inA = std::clamp(r.inA, c0, c1);
            r.inB = std::clamp(r.inB, c0, c1), r.b = std::clamp(r.b, c0, c1);
            std::fill_n(dst + std::ptrdiff_t(c0) * 4, std::size_t(r.a - c0) * 4, 0.0f);
            for (int i = r.a; i < r.inA; ++i) store(dst + 4 * i, read(i));
            const bool affine = m[6] == 0;  // then w is the same along the row
            const double rowK = 1.0 / s.W0;
            row.X0 = s.X0, row.Y0 = s.Y0, row.W0 = s.W0, row.out = dst;
            row.aheadBytes = aheadBytes(m, w.x0, y, row.stride, (r.inA + r.inB) / 2);
            for (int i = r.inA; i < r.inB; ++i) {
                if (wide && (i = resamplerun::innerAvx2(row, i, r.inB)) == r.inB) break;
                const double k = affine ? rowK : 1.0 / (s.W0 + m[6] * i);
                const double u = (s.X0 + m[0] * i) * k - 0.5, v = (s.Y0 + m[3] * i) * k - 0.5;
                if (!(u >= sw.x0 && u < sw.x1 - 1 && v >= sw.y0 && v < sw.y1 - 1)) {
                    store(dst + 4 * i, read(i));
                    continue;
                }
                const double fu = floorSmall(u), fv = floorSmall(v);
                const int ix = int(fu), iy = int(fv);
                const f4 fx = splat(float(u - fu)), fy = splat(float(v - fv));
                const float* r0 = src.row(iy) + std::ptrdiff_t(ix - sw.x0) * 4;
                const float* r1 = src.row(iy + 1) + std::ptrdiff_t(ix - sw.x0) * 4;
                const f4 t00 = load(r0), t10 = load(r0 + 4), t01 = load(r1), t11 = load(r1 + 4);
                store(dst + 4 * i, (t00 * (1.0f - fx) + t10 * fx) * (1.0f - fy) + (t01 * (1.0f - fx) + t11 * fx) * fy);
            }
            for (int i = r.inB; i < r.b; ++i) store(dst + 4 * i, read(i));
            std::fill_n(dst + std::ptrdiff_t(r.b) * 4, std::size_t(c1 - r.b) * 4, 0.0f);
        }
    };
    constexpr int kTileRows = 32, kTileColumns = 256;
    if (std::int64_t{n} * w.height() <= std::int64_t{kTileRows} * kTileColumns) {
        tile(w.y0, w.y1, 0, n);
    } else {
        tbb::parallel_for(tbb::blocked_range2d<int>(w.y0, w.y1, kTileRows, 0, n, kTileColumns),
                          [&](const tbb::blocked_range2d<int>& t) {
                              tile(t.rows().begin(), t.rows().end(), t.cols().begin(), t.cols().end());
                          });
    }
    return std::move(out).finish();
}

Image resampleAxisAligned(const Image& src, const Mat3& m, const Rect& extent, const IRect& window) {
    ImageWriter out(window, extent);
    const IRect w = out.window();
    const AxisAlignedRows rows(src, m, w);
    parallelRows(w.y0, w.y1, std::int64_t{w.width()} * 2, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) rows.row(y, w.x0, w.x1, out.row(y));
    });
    return std::move(out).finish();
}

}  // namespace

// A map without rotation, shear or perspective: each result column reads the same source columns
// with the same weight on every row, and each row the same source rows.
bool isAxisAligned(const Mat3& m) { return m[1] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0; }

AxisAlignedRows::AxisAlignedRows(const Image& src, const Mat3& m, const IRect& window)
    : src_(src), m_(m), window_(window), columns_(std::size_t(std::max(window.width(), 0))) {
    const IRect sw = src.window();
    // The row start's W0 and X0 do not depend on the row here (m[6] = m[7] = m[1] = 0 exactly).
    const RowStart s0 = rowStart(m, window.x0, window.y0);
    k_ = 1.0 / s0.W0;
    reachLo_ = window.width(), reachHi_ = 0;
    for (int i = 0; i < window.width(); ++i) {
        const double u = (s0.X0 + m[0] * i) * k_ - 0.5;
        Column& col = columns_[std::size_t(i)];
        if (!(s0.W0 > 0.0) || !(u > sw.x0 - 1 && u < sw.x1)) {
            col = {0, 0.0f, outside};
            continue;
        }
        const double fu = floorSmall(u);
        col.i = int(fu);
        col.fx = float(u - fu);
        col.kind = col.i >= sw.x0 && col.i + 1 < sw.x1 ? inside : edge;
        reachLo_ = std::min(reachLo_, i), reachHi_ = std::max(reachHi_, i + 1);
    }
}

bool AxisAlignedRows::rowReads(int y, double* v) const {
    const IRect sw = src_.window();
    const RowStart s = rowStart(m_, window_.x0, y);
    *v = (s.Y0 + m_[3] * 0) * k_ - 0.5;
    return y >= window_.y0 && y<window_.y1&& * v> sw.y0 - 1 && *v < sw.y1;
}

std::array<int, 2> AxisAlignedRows::reach(int y, int x0, int x1) const {
    double v;
    if (!rowReads(y, &v) || reachHi_ <= reachLo_) return {x0, x0};
    const int a = std::clamp(window_.x0 + reachLo_, x0, x1);
    return {a, std::clamp(window_.x0 + reachHi_, a, x1)};
}

void AxisAlignedRows::row(int y, int x0, int x1, float* out) const {
    const IRect sw = src_.window();
    double v;
    if (!rowReads(y, &v)) {
        std::fill_n(out, std::size_t(x1 - x0) * 4, 0.0f);
        return;
    }
    const BilinearReader reader(src_);
    const double fv = floorSmall(v);
    const int j = int(fv);
    const f4 fy = splat(float(v - fv));
    const bool rowsInside = j >= sw.y0 && j + 1 < sw.y1;
    const float* r0 = rowsInside ? src_.row(j) : nullptr;
    const float* r1 = rowsInside ? src_.row(j + 1) : nullptr;
    for (int x = x0; x < x1; ++x) {
        const Column& col = columns_[std::size_t(x - window_.x0)];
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
        store(out + std::ptrdiff_t(x - x0) * 4, value);
    }
}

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

namespace {

Image resampleWith(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window, bool wide) {
    if (src.isConstant()) return resampleConstant(src, inverse, extent, window);
    if (isAxisAligned(inverse)) return resampleAxisAligned(src, inverse, extent, window);
    return resampleGeneral(src, inverse, extent, window, wide);
}

}  // namespace

Image resample(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window) {
    return resampleWith(src, inverse, extent, window, hasAvx2());
}

Image resampleBaseline(const Image& src, const Mat3& inverse, const Rect& extent, const IRect& window) {
    return resampleWith(src, inverse, extent, window, false);
}

}  // namespace kavren::img
