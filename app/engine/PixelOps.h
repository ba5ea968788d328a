#pragma once

// Drivers for per-pixel operations: they settle the output's extent and window, skip the work when
// every input is one colour there, and run the row kernel in parallel. Operations of every family
// build on these, so an effect that maps pixels needs only its row kernel.
//
// The shape every operation keeps: `Image op(inputs…, typed parameters…, const Rect& region)`.
//  1. The result's extent is what the operation defines (the input's, the union, the mapped box),
//     cut to the region; nothing outside the region is computed or allocated.
//  2. Its window covers only where content can be: pixels outside every input's data stay
//     transparent without being touched; uniform inputs give a constant image.
//  3. Pixels are read with readRow (or Image::row inside the window), written through an
//     ImageWriter (every pixel of its window), and rows run with parallelRows. A task body never
//     starts a parallel loop of its own.
//  4. Returning an input itself (or a view of it: withExtent, shifted) is the cheapest result and
//     is preferred wherever the operation would change nothing.

#include <array>
#include <cstddef>

#include "app/engine/Image.h"
#include "app/engine/Parallel.h"

namespace kavren::img {

// Computes `window` (cut to the extent's pixels) of an image of `extent` from N inputs.
// kernel(const float* const* in, float* out, int n) writes n pixels from the N input runs, which
// hold the inputs' values over the same pixels (transparent outside their windows). Outside the
// window the result is transparent, so the caller chooses a window outside which the kernel gives
// transparency. When every input is one colour over the window the kernel runs once and the result
// is a constant image.
template <std::size_t N, class Kernel>
Image combinePixels(const std::array<const Image*, N>& inputs, const Rect& extent, IRect window, Kernel&& kernel) {
    window = window.intersected(pixelsOf(extent));
    if (window.isEmpty()) return Image::transparent(extent);
    std::array<Pixel, N> uniform;
    bool allUniform = true;
    for (std::size_t i = 0; i < N && allUniform; ++i) allUniform = inputs[i]->uniformOver(window, &uniform[i]);
    if (allUniform) {
        std::array<const float*, N> rows;
        for (std::size_t i = 0; i < N; ++i) rows[i] = &uniform[i].r;
        Pixel out;
        kernel(rows.data(), &out.r, 1);
        return Image::constant(out, extent, window);
    }
    ImageWriter writer(window, extent);
    const IRect w = writer.window();
    parallelRows(w.y0, w.y1, std::int64_t{w.width()} * N, [&](int ya, int yb) {
        RowScratch scratch{int(N), w.width()};
        std::array<const float*, N> rows;
        for (int y = ya; y < yb; ++y) {
            for (std::size_t i = 0; i < N; ++i) rows[i] = readRow(*inputs[i], y, w.x0, w.x1, scratch[int(i)]);
            kernel(rows.data(), writer.row(y), w.width());
        }
    });
    return std::move(writer).finish();
}

// A per-pixel map of one image over its extent cut to `region`. kernel(const float* in, float* out,
// int n). When `keepsClear` (the kernel maps transparent to transparent) only the input's data is
// computed; otherwise every pixel of the extent within the region.
template <class Kernel>
Image mapPixels(const Image& in, const Rect& region, bool keepsClear, Kernel&& kernel) {
    const Rect extent = in.extent().intersected(region);
    const IRect window = keepsClear ? in.dataRect() : pixelsOf(extent);
    return combinePixels<1>({&in}, extent, window,
                            [&](const float* const* rows, float* out, int n) { kernel(rows[0], out, n); });
}

}  // namespace kavren::img
