// The blend operations (BlendModes.h). The row kernels live in BlendKernels.inc, built for the
// baseline and for AVX2 and chosen here by what the processor has.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/engine/BlendModes.h"
#include "app/engine/CpuFeatures.h"
#include "app/engine/PixelOps.h"

namespace kavren::img {

namespace blendkernels {
// Declared only: each is defined by one build of the row kernels, with the same signature, so
// `blendRow` can choose either at run time.
void rowBaseline(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n);
void rowAvx2(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n);
}  // namespace blendkernels

namespace {

// Unknown modes composite as normal.
LayerBlendMode knownMode(LayerBlendMode mode) {
    // Depends on the modes being numbered 0 to kLayerBlendModeCount − 1 without gaps; a value of
    // −1 or kLayerBlendModeCount becomes normal, so the kernels never get a mode outside that
    // range.
    return int(mode) >= 0 && int(mode) < kLayerBlendModeCount ? mode : LayerBlendMode::normal;
}

float layerOpacity(float opacity) { return std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f); }

}  // namespace

void blendRow(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n) {
    // The processor is checked on every row. Both paths get the same normalised mode, and the two
    // builds give the same bits, so the choice never changes the output.
    if (hasAvx2())
        blendkernels::rowAvx2(knownMode(mode), fg, bg, opacity, out, n);
    else
        blendkernels::rowBaseline(knownMode(mode), fg, bg, opacity, out, n);
}

// Skips the processor check, so tests can compare the baseline build with the one `blendRow`
// picks.
void blendRowBaseline(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n) {
    blendkernels::rowBaseline(knownMode(mode), fg, bg, opacity, out, n);
}

Image blendOnto(const Image& fg, Image&& bg, LayerBlendMode mode, float opacity, const Rect& region) {
    const float k = layerOpacity(opacity);
    const Rect extent = fg.extent().united(bg.extent()).intersected(region);
    const IRect layer = fg.dataRect().intersected(pixelsOf(extent));
    // The in-place path needs a visible layer, some layer data inside the region's pixels, and a
    // backdrop window that covers all of it, because rows are written only inside `bg`'s own
    // buffer.
    if (k != 0.0f && !layer.isEmpty() && bg.window().contains(layer)) {
        // When `reuse` gives nothing, control falls through to `blend` with `bg` still intact.
        if (std::optional<ImageWriter> writer = ImageWriter::reuse(bg, extent)) {
            const int x0 = writer->window().x0;
            Pixel colour;
            // Only the flag is used; `colour` just receives the value.
            const bool uniform = fg.uniformOver(layer, &colour);
            parallelRows(layer.y0, layer.y1, std::int64_t{layer.width()} * 2, [&](int ya, int yb) {
                // One scratch row per task, so tasks running in parallel never share the buffer
                // that `readRow` may fill.
                RowScratch scratch(1, layer.width());
                // A one-colour layer's row is the same on every row: made once per task.
                if (uniform) readRow(fg, layer.y0, layer.x0, layer.x1, scratch[0]);
                for (int y = ya; y < yb; ++y) {
                    float* below = writer->row(y) + std::ptrdiff_t(layer.x0 - x0) * 4;
                    const float* over = uniform ? scratch[0] : readRow(fg, y, layer.x0, layer.x1, scratch[0]);
                    // `below` is both the backdrop and the output, so the kernel blends into the
                    // buffer in place.
                    blendRow(mode, over, below, k, below, layer.width());
                }
            });
            return std::move(*writer).finish();
        }
    }
    // `bg` is an lvalue here, so it binds to `blend`'s const reference and is left as it was.
    return blend(fg, bg, mode, opacity, region);
}

Image blend(const Image& fg, const Image& bg, LayerBlendMode mode, float opacity, const Rect& region) {
    const float k = layerOpacity(opacity);
    const Rect extent = fg.extent().united(bg.extent()).intersected(region);
    const IRect pixels = pixelsOf(extent);
    // A transparent layer leaves the backdrop as it is, in every mode.
    if (k == 0.0f || fg.dataRect().intersected(pixels).isEmpty()) return bg.withExtent(extent);
    // With no backdrop data d = 0, and the equation gives result colour s and alpha αs. At full
    // opacity that is exactly `fg`, so it is returned without computing anything.
    if (k == 1.0f && bg.dataRect().intersected(pixels).isEmpty()) return fg.withExtent(extent);
    // Pixels are computed only where either input has data; the rest of the extent stays
    // transparent.
    const IRect window = fg.dataRect().united(bg.dataRect()).intersected(pixels);
    const IRect layer = fg.dataRect().intersected(window);
    // When the layer's data fills the whole window, no pixel is pure backdrop, and every row is
    // blended from both inputs.
    if (layer == window)
        return combinePixels<2>({&fg, &bg}, extent, window, [&](const float* const* in, float* out, int n) {
            blendRow(mode, in[0], in[1], k, out, n);
        });
    // Beyond the layer's data every mode gives the backdrop: there it is only copied.
    ImageWriter writer(window, extent);
    const IRect w = writer.window();
    parallelRows(w.y0, w.y1, std::int64_t{w.width()}, [&](int ya, int yb) {
        RowScratch scratch(1, layer.width());
        const auto copyBackdrop = [&](int y, int x0, int x1, float* dst) {
            // A span can be empty, for example when layer.x0 == w.x0.
            if (x1 <= x0) return;
            // `readRow` either fills `dst` and returns it, or returns a pointer to data held
            // elsewhere; only in the second case are the pixels copied.
            const float* b = readRow(bg, y, x0, x1, dst);
            if (b != dst) std::memcpy(dst, b, std::size_t(x1 - x0) * 4 * sizeof(float));
        };
        for (int y = ya; y < yb; ++y) {
            float* dst = writer.row(y);
            // Rows above or below the layer are pure backdrop.
            if (y < layer.y0 || y >= layer.y1) {
                copyBackdrop(y, w.x0, w.x1, dst);
                continue;
            }
            copyBackdrop(y, w.x0, layer.x0, dst);
            float* mid = dst + std::ptrdiff_t(layer.x0 - w.x0) * 4;
            // The backdrop's middle span lands straight in the output, and `blendRow` then
            // overwrites it in place.
            const float* b = readRow(bg, y, layer.x0, layer.x1, mid);
            blendRow(mode, readRow(fg, y, layer.x0, layer.x1, scratch[0]), b, k, mid, layer.width());
            copyBackdrop(y, layer.x1, w.x1, dst + std::ptrdiff_t(layer.x1 - w.x0) * 4);
        }
    });
    return std::move(writer).finish();
}

}  // namespace kavren::img
