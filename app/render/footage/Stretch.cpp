/*
 * Resamples an image onto a width×height raster by bilinear interpolation, with a slower per-pixel
 * twin for tests. AxisMap turns each output column or row into a Tap: two source indices and the
 * weight of the second. stretchToSize reads the two source rows named by a row Tap into per-band
 * scratch and mixes the four neighbours per channel, in parallel bands of rows.
 * stretchToSizeReference does the same arithmetic pixel by pixel through Image::at. Both clamp
 * source coordinates between the outermost pixel centres, so reads at the border repeat the edge
 * pixel.
 */
#include "app/render/footage/Stretch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/engine/Geometry.h"
#include "app/engine/Parallel.h"

namespace kavren::img {

namespace {

// Where output pixel `i` reads along one axis: the two source pixel indices and the weight of the
// second. The source coordinate of the output pixel's centre is clamped between the outermost
// source pixel centres.
struct Tap {
    // i1 equals i0 when u sits on the last source centre; f lies in [0, 1).
    int i0 = 0, i1 = 0;
    float f = 0;
};

class AxisMap {
public:
    // Output pixels [0, size) over source extent side [e0, e1) with source pixels [p0, p1).
    AxisMap(int size, double e0, double e1, int p0, int p1) : scale_((e1 - e0) / size), e0_(e0), p0_(p0), p1_(p1) {}

    Tap at(int i) const {
        // The −0.5 moves from edge coordinates to centre coordinates. With scale 0.5 over source
        // pixels [0, 2): output 0 gives −0.25, clamped to 0 (i0 0, i1 1, f 0); output 1 gives 0.25
        // (f 0.25); output 3 gives 1.25, clamped to 1 (i0 1, i1 1, f 0).
        const double u = std::clamp(e0_ + (i + 0.5) * scale_ - 0.5, double(p0_), double(p1_ - 1));
        const double fu = std::floor(u);
        Tap t;
        t.i0 = int(fu);
        // Keeps i1 inside the source when u is clamped onto the last centre.
        t.i1 = std::min(t.i0 + 1, p1_ - 1);
        t.f = float(u - fu);
        return t;
    }

private:
    double scale_, e0_;
    int p0_, p1_;
};

// Shared guard for both forms: a positive target size and a non-empty, finite source that has
// stored pixels.
bool validRequest(const Image& image, int width, int height) {
    return width >= 1 && height >= 1 && !image.isEmpty() && image.extent().isFinite() && !image.pixels().isEmpty();
}

}  // namespace

Image stretchToSize(const Image& image, int width, int height, const Rect& region) {
    if (!validRequest(image, width, height)) return {};
    const Rect target{0, 0, double(width), double(height)};
    const Rect extent = target.intersected(region);
    if (extent.isEmpty()) return {};
    const Rect& e = image.extent();
    // An extent that already equals the target needs no resampling, only cutting to the region.
    if (e == target) return crop(image, extent);

    const IRect p = image.pixels();
    Pixel uniform;
    // A source that is one colour everywhere stays that colour under any bilinear mix, so a
    // constant over the region stands in for sampling.
    if (image.uniformOver(p, &uniform)) return Image::constant(uniform, extent);

    ImageWriter out(pixelsOf(extent), extent);
    const IRect w = out.window();
    // When the writer has no pixel window to fill, its result is returned without sampling.
    if (w.isEmpty()) return std::move(out).finish();
    const AxisMap xs(width, e.x0, e.x1, p.x0, p.x1);
    const AxisMap ys(height, e.y0, e.y1, p.y0, p.y1);
    // The per-row weight counts two output-width terms plus one source row read.
    parallelRows(w.y0, w.y1, std::int64_t{w.width()} * 2 + p.width(), [&](int ya, int yb) {
        // Scratch for the two source rows a Tap names, one set per band so threads never share it;
        // readRow returns the row to read from.
        RowScratch scratch{2, p.width()};
        for (int y = ya; y < yb; ++y) {
            const Tap ty = ys.at(y);
            const float* r0 = readRow(image, ty.i0, p.x0, p.x1, scratch[0]);
            const float* r1 = readRow(image, ty.i1, p.x0, p.x1, scratch[1]);
            float* dst = out.row(y);
            for (int x = w.x0; x < w.x1; ++x) {
                const Tap tx = xs.at(x);
                // Offsets into the row buffers are relative to p.x0, four floats a pixel.
                const std::ptrdiff_t a = std::ptrdiff_t(tx.i0 - p.x0) * 4, b = std::ptrdiff_t(tx.i1 - p.x0) * 4;
                float* d = dst + std::ptrdiff_t(x - w.x0) * 4;
                for (int c = 0; c < 4; ++c) {
                    const float top = r0[a + c] * (1.0f - tx.f) + r0[b + c] * tx.f;
                    const float bottom = r1[a + c] * (1.0f - tx.f) + r1[b + c] * tx.f;
                    d[c] = top * (1.0f - ty.f) + bottom * ty.f;
                }
            }
        }
    });
    return std::move(out).finish();
}

Image stretchToSizeReference(const Image& image, int width, int height) {
    if (!validRequest(image, width, height)) return {};
    const Rect& e = image.extent();
    const IRect p = image.pixels();
    const Rect target{0, 0, double(width), double(height)};
    ImageWriter out(pixelsOf(target), target);
    const IRect w = out.window();
    for (int y = w.y0; y < w.y1; ++y) {
        // The same clamped centre mapping as AxisMap::at, recomputed for each row.
        const double v = std::clamp(e.y0 + (y + 0.5) * (e.height() / height) - 0.5, double(p.y0), double(p.y1 - 1));
        const int j0 = int(std::floor(v)), j1 = std::min(j0 + 1, p.y1 - 1);
        const float fy = float(v - std::floor(v));
        for (int x = w.x0; x < w.x1; ++x) {
            const double u = std::clamp(e.x0 + (x + 0.5) * (e.width() / width) - 0.5, double(p.x0), double(p.x1 - 1));
            const int i0 = int(std::floor(u)), i1 = std::min(i0 + 1, p.x1 - 1);
            const float fx = float(u - std::floor(u));
            // The four neighbours; on the last row or column i1 or j1 repeats the edge pixel.
            const Pixel q00 = image.at(i0, j0), q10 = image.at(i1, j0), q01 = image.at(i0, j1), q11 = image.at(i1, j1);
            auto mix = [&](float Pixel::*ch) {
                const float top = q00.*ch * (1.0f - fx) + q10.*ch * fx;
                const float bottom = q01.*ch * (1.0f - fx) + q11.*ch * fx;
                return top * (1.0f - fy) + bottom * fy;
            };
            float* d = out.row(y) + std::ptrdiff_t(x - w.x0) * 4;
            d[0] = mix(&Pixel::r), d[1] = mix(&Pixel::g), d[2] = mix(&Pixel::b), d[3] = mix(&Pixel::a);
        }
    }
    return std::move(out).finish();
}

}  // namespace kavren::img
