#pragma once

// Soft coverage: a one-channel plane (a wipe's mask, a shadow's silhouette) blurred with clamped
// edges and read back anywhere.
//
// Wide blurs do not need every pixel. The plane is held at a grid of points a cell (an odd number
// of pixels) apart, the first on the first pixel and the last on or just beyond the last. Each
// holds the plane's mean over the cell around it, except that points on the edge hold the edge line
// itself, which the clamped blur repeats outward. The grid is blurred with its share of the radius
// and read back bilinearly: the cell mean, the blur and the bilinear read together spread the plane
// by the requested radius (their variances add up to it). Cells are small beside the blur, so the
// result stays within about a thousandth of blurring every pixel, and within about a hundredth near
// the edges, where single edge pixels weigh more. Below a radius of 12 the grid is the pixels
// themselves and the result is the engine's blur of the plane (within 1e-5).

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/engine/Image.h"
#include "app/engine/Parallel.h"

namespace kavren::fx {

// The cell size (in pixels) for a blur of `sigma`: 1 below 12, then an odd number near a sixth of
// the radius.
int softCellFor(double sigma);

class SoftPlane {
public:
    SoftPlane() = default;

    // A grid over the engine pixels `area` with points `cell` pixels apart. mean(x, y, w, h) gives
    // the plane's mean over the box of w × h pixels around engine point (x, y), inside the area.
    template <class Mean>
    static SoftPlane fromMeans(const img::IRect& area, int cell, Mean&& mean) {
        SoftPlane p(area, cell);
        if (p.columns_ == 0) return p;
        img::ImageWriter grid(img::IRect{0, 0, p.columns_, p.rows_}, p.gridExtent());
        if (grid.window().isEmpty()) return SoftPlane();
        const double s = p.cell_;
        // Points on the area's first and last rows and columns stand for that edge line alone, as
        // the clamped blur repeats it outward; the other points take their whole cell (a cell cut
        // by the edge takes, for the part beyond, the edge line below it).
        const auto span = [&](int index, int lo, int hi, double& a, double& b, double& edge) {
            const double c = lo + 0.5 + index * s;
            if (index == 0 || c >= hi - 0.5 || hi - lo <= 1) {
                edge = index == 0 ? lo + 0.5 : hi - 0.5;
                a = edge - 0.5, b = edge + 0.5;
                return 1.0;
            }
            a = std::max(c - s / 2, double(lo)), b = std::min(c + s / 2, double(hi));
            edge = c - s / 2 < lo ? lo + 0.5 : hi - 0.5;
            return s;
        };
        img::parallelRows(0, p.rows_, std::int64_t{p.columns_} * 8, [&](int ja, int jb) {
            for (int j = ja; j < jb; ++j) {
                double y0, y1, edgeY;
                const double sy = span(j, area.y0, area.y1, y0, y1, edgeY);
                const double hy = y1 - y0;
                float* row = grid.row(j);
                for (int i = 0; i < p.columns_; ++i) {
                    double x0, x1, edgeX;
                    const double sx = span(i, area.x0, area.x1, x0, x1, edgeX);
                    const double wx = x1 - x0;
                    double sum = mean((x0 + x1) / 2, (y0 + y1) / 2, wx, hy) * wx * hy;
                    if (hy < sy) sum += mean((x0 + x1) / 2, edgeY, wx, 1.0) * wx * (sy - hy);
                    if (wx < sx) sum += mean(edgeX, (y0 + y1) / 2, 1.0, hy) * (sx - wx) * hy;
                    if (wx < sx && hy < sy) sum += mean(edgeX, edgeY, 1.0, 1.0) * (sx - wx) * (sy - hy);
                    const float v = float(sum / (sx * sy));
                    row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = row[4 * i + 3] = v;
                }
            }
        });
        p.grid_ = std::move(grid).finish();
        p.survey();
        return p;
    }

    // The mean alpha of `image` around each grid point, over the image's pixels, the same way.
    static SoftPlane fromAlpha(const img::Image& image, int cell);

    bool empty() const { return grid_.isEmpty(); }
    // Whether every point holds exactly 1, or exactly 0.
    bool allOne() const { return !empty() && lowest_ == 1.0f && highest_ == 1.0f; }
    bool allZero() const { return highest_ == 0.0f && lowest_ == 0.0f; }

    // Blurred by `sigma` pixels with the edge values repeated outward, the way the engine's Gaussian
    // blur treats the edge of its picture. Below 0.15 (and for NaN) nothing changes.
    void blur(double sigma);

    // The plane at engine point (x, y): bilinear between grid points, and beyond the edge pixels'
    // centres fading to 0 over one pixel, as a resampled picture fades into the transparency
    // around it. Exact on the grid points.
    float at(double x, double y) const;

    // n values along the engine row at height y, at x, x + 1, …: the same as at(), row at a time.
    void sampleRow(double x, double y, int n, float* out) const;

    // Engine pixels outside which the plane reads 0.
    img::IRect support() const { return support_; }

private:
    SoftPlane(const img::IRect& area, int cell);
    // Pixel offsets of the grid points from the area's first pixel; the last may lie beyond the area.
    int offsetX(int i) const { return i * cell_; }
    int offsetY(int j) const { return j * cell_; }
    img::Rect gridExtent() const { return {0, 0, double(columns_), double(rows_)}; }
    // The point's value: every channel of the grey grid holds it; 0 outside the grid's window.
    float value(int i, int j) const {
        const img::IRect& w = grid_.window();
        if (!w.contains(i, j)) return 0.0f;
        return grid_.isConstant() ? grid_.constantColor().a : grid_.row(j)[4 * (i - w.x0) + 3];
    }
    // Settles the support and the lowest and highest values.
    void survey();

    img::IRect area_, support_;
    int cell_ = 1, columns_ = 0, rows_ = 0;
    // The points as a grey engine picture, one pixel per point: its buffers come from the engine's
    // pool, and the blur takes it as it is.
    img::Image grid_;
    float lowest_ = 0, highest_ = 0;
};

}  // namespace kavren::fx
