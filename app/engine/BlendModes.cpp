// Row kernels of the blend equation (BlendModes.h) and the blend operations. The separable modes'
// rows live in BlendKernels.inc, built for the baseline and for AVX2; the whole-colour modes work
// on four pixels at a time here, one pixel per lane.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/engine/BlendMath.h"
#include "app/engine/BlendModes.h"
#include "app/engine/PixelOps.h"
#include "app/engine/RecursiveGaussian.h"
#include "app/engine/Simd.h"

namespace kavren::img {

namespace blendkernels {
void separableRowBaseline(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n);
void separableRowAvx2(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n);
}  // namespace blendkernels

namespace {

using namespace simd;

constexpr bool isWholeColour(LayerBlendMode m) {
    return m == LayerBlendMode::hue || m == LayerBlendMode::saturation || m == LayerBlendMode::color ||
           m == LayerBlendMode::luminosity;
}

// Four pixels from interleaved r, g, b, a to one vector per channel, and back (the same shuffle).
inline void transpose(f4& p0, f4& p1, f4& p2, f4& p3) {
    const f4 t0 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5);
    const f4 t1 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
    const f4 t2 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7);
    const f4 t3 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);
    p0 = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
    p1 = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
    p2 = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
    p3 = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
}

// The whole-colour modes, four pixels at a time with one pixel per lane.
template <LayerBlendMode M>
inline void wholeColour4(const float* fg, const float* bg, f4 k, float* out) {
    using blendmath::Rgb;
    f4 S[4], D[4];
    for (int p = 0; p < 4; ++p) S[p] = load(fg + 4 * p) * k, D[p] = load(bg + 4 * p);
    transpose(S[0], S[1], S[2], S[3]);
    transpose(D[0], D[1], D[2], D[3]);
    const f4 sa = S[3], da = D[3], zero = splat(0.0f);
    Rgb<f4> cs, cd;
    for (int c = 0; c < 3; ++c) {
        cs.c[c] = sa > 0.0f ? S[c] / sa : zero;
        cd.c[c] = da > 0.0f ? D[c] / da : zero;
    }
    Rgb<f4> B;
    if constexpr (M == LayerBlendMode::hue)
        B = blendmath::setLum(blendmath::setSat(cs, blendmath::sat(cd)), blendmath::lum(cd));
    else if constexpr (M == LayerBlendMode::saturation)
        B = blendmath::setLum(blendmath::setSat(cd, blendmath::sat(cs)), blendmath::lum(cd));
    else if constexpr (M == LayerBlendMode::color)
        B = blendmath::setLum(cs, blendmath::lum(cd));
    else
        B = blendmath::setLum(cd, blendmath::lum(cs));
    f4 O[4];
    for (int c = 0; c < 3; ++c) O[c] = S[c] * (1.0f - da) + D[c] * (1.0f - sa) + sa * da * B.c[c];
    O[3] = sa + da - sa * da;
    transpose(O[0], O[1], O[2], O[3]);
    for (int p = 0; p < 4; ++p) store(out + 4 * p, O[p]);
}

template <LayerBlendMode M>
void row(const float* fg, const float* bg, float opacity, float* out, int n) {
    const f4 k = splat(opacity);
    if constexpr (isWholeColour(M)) {
        int i = 0;
        for (; i + 4 <= n; i += 4) wholeColour4<M>(fg + 4 * i, bg + 4 * i, k, out + 4 * i);
        if (i < n) {  // the last one to three pixels, padded with transparency
            float s[16] = {}, d[16] = {}, o[16];
            std::copy(fg + 4 * i, fg + 4 * n, s);
            std::copy(bg + 4 * i, bg + 4 * n, d);
            wholeColour4<M>(s, d, k, o);
            std::copy(o, o + 4 * (n - i), out + 4 * i);
        }
    } else if (recursive::hasAvx2()) {
        blendkernels::separableRowAvx2(M, fg, bg, opacity, out, n);
    } else {
        blendkernels::separableRowBaseline(M, fg, bg, opacity, out, n);
    }
}

using RowFn = void (*)(const float*, const float*, float, float*, int);

template <int... I>
constexpr std::array<RowFn, sizeof...(I)> rowTable(std::integer_sequence<int, I...>) {
    return {&row<LayerBlendMode(I)>...};
}

constexpr auto kRows = rowTable(std::make_integer_sequence<int, kLayerBlendModeCount>{});

}  // namespace

void blendRow(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n) {
    const int m = int(mode);
    kRows[std::size_t(m >= 0 && m < kLayerBlendModeCount ? m : 0)](fg, bg, opacity, out, n);
}

void blendRowBaseline(LayerBlendMode mode, const float* fg, const float* bg, float opacity, float* out, int n) {
    if (isWholeColour(mode) || int(mode) < 0 || int(mode) >= kLayerBlendModeCount)
        blendRow(mode, fg, bg, opacity, out, n);
    else
        blendkernels::separableRowBaseline(mode, fg, bg, opacity, out, n);
}

namespace {

float layerOpacity(float opacity) { return std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f); }

}  // namespace

Image blendOnto(const Image& fg, Image&& bg, LayerBlendMode mode, float opacity, const Rect& region) {
    const float k = layerOpacity(opacity);
    const Rect extent = fg.extent().united(bg.extent()).intersected(region);
    const IRect layer = fg.dataRect().intersected(pixelsOf(extent));
    if (k != 0.0f && !layer.isEmpty() && bg.window().contains(layer)) {
        if (std::optional<ImageWriter> writer = ImageWriter::reuse(bg, extent)) {
            const int x0 = writer->window().x0;
            Pixel colour;
            const bool uniform = fg.uniformOver(layer, &colour);
            parallelRows(layer.y0, layer.y1, std::int64_t{layer.width()} * 2, [&](int ya, int yb) {
                RowScratch scratch(1, layer.width());
                // A one-colour layer's row is the same on every row: made once per task.
                if (uniform) readRow(fg, layer.y0, layer.x0, layer.x1, scratch[0]);
                for (int y = ya; y < yb; ++y) {
                    float* below = writer->row(y) + std::ptrdiff_t(layer.x0 - x0) * 4;
                    const float* over = uniform ? scratch[0] : readRow(fg, y, layer.x0, layer.x1, scratch[0]);
                    blendRow(mode, over, below, k, below, layer.width());
                }
            });
            return std::move(*writer).finish();
        }
    }
    return blend(fg, bg, mode, opacity, region);
}

Image blend(const Image& fg, const Image& bg, LayerBlendMode mode, float opacity, const Rect& region) {
    const float k = layerOpacity(opacity);
    const Rect extent = fg.extent().united(bg.extent()).intersected(region);
    const IRect pixels = pixelsOf(extent);
    // A transparent layer leaves the backdrop as it is, in every mode.
    if (k == 0.0f || fg.dataRect().intersected(pixels).isEmpty()) return bg.withExtent(extent);
    if (k == 1.0f && bg.dataRect().intersected(pixels).isEmpty()) return fg.withExtent(extent);
    const IRect window = fg.dataRect().united(bg.dataRect()).intersected(pixels);
    const IRect layer = fg.dataRect().intersected(window);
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
            if (x1 <= x0) return;
            const float* b = readRow(bg, y, x0, x1, dst);
            if (b != dst) std::memcpy(dst, b, std::size_t(x1 - x0) * 4 * sizeof(float));
        };
        for (int y = ya; y < yb; ++y) {
            float* dst = writer.row(y);
            if (y < layer.y0 || y >= layer.y1) {
                copyBackdrop(y, w.x0, w.x1, dst);
                continue;
            }
            copyBackdrop(y, w.x0, layer.x0, dst);
            float* mid = dst + std::ptrdiff_t(layer.x0 - w.x0) * 4;
            const float* b = readRow(bg, y, layer.x0, layer.x1, mid);
            blendRow(mode, readRow(fg, y, layer.x0, layer.x1, scratch[0]), b, k, mid, layer.width());
            copyBackdrop(y, layer.x1, w.x1, dst + std::ptrdiff_t(layer.x1 - w.x0) * 4);
        }
    });
    return std::move(writer).finish();
}

}  // namespace kavren::img
