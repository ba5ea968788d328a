#pragma once

// Pieces shared by the colour, generator, transform and wipe arms: safe number handling, the
// canvas an arm paints over the layer's content, and a row driver whose kernels know where they are.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "app/engine/Image.h"
#include "app/engine/Parallel.h"
#include "app/engine/Simd.h"
#include "app/render/effects/EffectContext.h"
#include "app/render/effects/EffectGeometry.h"

namespace kavren::fx {

// `v`, or `otherwise` when it is not a finite number (an expression gone wrong).
inline double finiteOr(double v, double otherwise) { return std::isfinite(v) ? v : otherwise; }

// Parameters that reach pixel arithmetic: a value that is not a finite number (an expression gone
// wrong) reads as the fallback, and magnitudes beyond any sensible setting are held to kParamLimit,
// so that no parameter can turn a picture into infinities or NaNs.
inline constexpr double kParamLimit = 1e6;
inline double param(const EffectContext& ctx, std::string_view key, double fallback) {
    const double v = ctx.number(key, fallback);
    return std::isfinite(v) ? std::clamp(v, -kParamLimit, kParamLimit) : fallback;
}
// A colour slot likewise: channels that are not finite read as 0, and are held to ±1000.
RGBA colourParam(const EffectContext& ctx, std::string_view key, const RGBA& fallback);
RGBA finiteColour(const RGBA& c);

// A content size as a pixel count: rounded half away from zero, at least `floor`. Sizes that are not
// finite, and sizes beyond any picture the engine makes, give `floor` and the cap respectively.
inline constexpr int kMaxCanvasSide = 1 << 15;
int pixelSide(double size, int floor);

// A picture an arm paints over the layer's content, `width` × `height` pixels, its top-left pixel on
// the content's top-left corner. Canvas coordinates run from that corner with y down, as the
// painting code sees them; `contentWidth` and `contentHeight` are the content's unrounded size.
struct ContentCanvas {
    int width = 0, height = 0;
    double left = 0, top = 0;  // the content's top-left corner in engine coordinates (y up)
    double contentWidth = 0, contentHeight = 0;

    // Sides rounded half away from zero and held to at least `floor`.
    static ContentCanvas of(const ContentRect& content, int floor);

    img::Rect rect() const { return {left, top - height, left + width, top}; }
    // Canvas coordinates of the centre of engine pixel (x, y).
    double canvasX(int x) const { return x + 0.5 - left; }
    double canvasY(int y) const { return top - (y + 0.5); }
    // Whether a canvas of this size may be made at all.
    bool fits() const { return std::int64_t{width} * height <= img::kMaxPixels; }
};

// Computes `window` (cut to the extent's pixels) of a new image of `extent`, rows in parallel.
// kernel(int y, int x0, int n, const float* in, float* out) writes pixels x0 … x0 + n − 1 of row y;
// `in` holds the same pixels of `input` (transparent outside its window), or is null without an
// input. Pixels outside the window are transparent. `costPerPixel` weighs the kernel for the
// scheduler.
template <class Kernel>
img::Image produceRows(const img::Image* input, const img::Rect& extent, img::IRect window, int costPerPixel,
                       Kernel&& kernel) {
    window = window.intersected(img::pixelsOf(extent));
    if (window.isEmpty()) return img::Image::transparent(extent);
    img::ImageWriter writer(window, extent);
    const img::IRect w = writer.window();
    img::parallelRows(w.y0, w.y1, std::int64_t{w.width()} * costPerPixel, [&](int ya, int yb) {
        std::vector<float> scratch(input ? std::size_t(w.width()) * 4 : 0);
        for (int y = ya; y < yb; ++y) {
            const float* in = input ? img::readRow(*input, y, w.x0, w.x1, scratch.data()) : nullptr;
            kernel(y, w.x0, w.width(), in, writer.row(y));
        }
    });
    return std::move(writer).finish();
}

// A pixel's channels as one vector.
inline img::simd::f4 lanes(const img::Pixel& p) { return img::simd::f4{p.r, p.g, p.b, p.a}; }

// `image` seen through exactly `extent`: grown with transparency or cut. An empty image becomes a
// transparent one, so that an arm always returns a picture of its input's extent.
inline img::Image fitExtent(const img::Image& image, const img::Rect& extent) {
    if (image.isEmpty()) return img::Image::transparent(extent);
    return image.extent() == extent ? image : image.withExtent(extent);
}

}  // namespace kavren::fx
