#pragma once

// A driver for operations whose pixels depend on where they are (distortions, screens, cells):
// the window of a new image of `extent` is filled row by row in parallel.

#include <cstdint>

#include "app/engine/Image.h"
#include "app/engine/Parallel.h"

#include <oneapi/tbb/blocked_range2d.h>

namespace kavren::fx {

// kernel(int y, int x0, int n, float* out) writes pixels x0 … x0 + n − 1 of row y. `pixelCost` is
// the work of one pixel in pixel-equivalents, for sizing the parallel tasks. Pixels of the extent
// outside the window are transparent.
template <class Kernel>
img::Image generateRows(const img::Rect& extent, const img::IRect& window, std::int64_t pixelCost, Kernel&& kernel) {
    const img::IRect w = window.intersected(img::pixelsOf(extent));
    if (w.isEmpty()) return img::Image::transparent(extent);
    img::ImageWriter writer(w, extent);
    const img::IRect& ww = writer.window();
    img::parallelRows(ww.y0, ww.y1, std::int64_t{ww.width()} * pixelCost, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) kernel(y, ww.x0, ww.width(), writer.row(y));
    });
    return std::move(writer).finish();
}

// As generateRows, but in tiles of rows × columns: for kernels that read the image along rotated or
// scaled paths, whose reads a tile keeps in cache for its next rows. kernel(y, x0, n, out) gets a
// part of a row.
template <int kTileRows = 32, int kTileColumns = 256, class Kernel>
img::Image generateTiles(const img::Rect& extent, const img::IRect& window, Kernel&& kernel) {
    const img::IRect w = window.intersected(img::pixelsOf(extent));
    if (w.isEmpty()) return img::Image::transparent(extent);
    img::ImageWriter writer(w, extent);
    const img::IRect& ww = writer.window();
    tbb::parallel_for(tbb::blocked_range2d<int>(ww.y0, ww.y1, kTileRows, ww.x0, ww.x1, kTileColumns),
                      [&](const tbb::blocked_range2d<int>& t) {
                          const int x0 = t.cols().begin(), n = t.cols().end() - x0;
                          for (int y = t.rows().begin(); y < t.rows().end(); ++y)
                              kernel(y, x0, n, writer.row(y) + std::ptrdiff_t(x0 - ww.x0) * 4);
                      });
    return std::move(writer).finish();
}

}  // namespace kavren::fx
