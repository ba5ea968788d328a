/*
 * Implements the transform, mirror, drop shadow and stroke effects. Each apply function reads its
 * parameters from the effect context. It then builds an affine map, a shadow or a morphed alpha,
 * and composites that with the engine's helpers into the input's extent. An empty input comes back
 * as it is.
 */
#include "app/render/effects/TransformEffects.h"

#include <algorithm>
#include <cmath>

#include "app/engine/Compositing.h"
#include "app/engine/ImageHelpers.h"
#include "app/engine/PixelOps.h"
#include "app/engine/Simd.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/DropShadow.h"
#include "app/render/effects/GeneratorEffectsSupport.h"
#include "app/render/effects/TransformEffectsMorphology.h"
#include "model/effects/PK.h"

namespace kavren {

using img::Image;
using namespace img::simd;
using fx::finiteOr;
using fx::lanes;

namespace {

// The opacity rule of the engine's helpers: held to [0, 1] (NaN as 0), full from 0.999 up.
float opacityFactor(double opacity) {
    const double o = clampDouble(opacity, 0.0, 1.0);
    // A value of 0.9995 becomes exactly 1.
    return o >= 0.999 ? 1.0f : float(o);
}

}  // namespace

img::Affine transformEffectMap(Vec2 anchor, double skew, double scaleX, double scaleY, double rotation,
                               double positionX, double positionY) {
    // Skew is the first step after the anchor moves to the origin, so it acts on the layer's
    // unscaled, unrotated axes.
    const img::Affine skewing{1, 0, std::tan(fx::radians(skew)), 1, 0, 0};
    // Scale is in percent, so 100 leaves the layer unchanged. Rotation is negated and positionY
    // subtracted, so in y-up space positive values turn clockwise and move down.
    return img::Affine::translation(-anchor.x, -anchor.y)
        .then(skewing)
        .then(img::Affine::scale(scaleX / 100.0, scaleY / 100.0))
        .then(img::Affine::rotation(-fx::radians(rotation)))
        .then(img::Affine::translation(anchor.x + positionX, anchor.y - positionY));
}

Image applyTransform(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const auto read = [&](std::string_view key, double fallback) { return fx::param(ctx, key, fallback); };
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(ctx.content, 0);
    // The anchor fractions are measured down from the content's top-left: with top 30 and height
    // 20, anchorY 0.5 gives y 20.
    const Vec2 anchor{canvas.left + read(PK::anchorX, 0.5) * canvas.contentWidth,
                      canvas.top - read(PK::anchorY, 0.5) * canvas.contentHeight};
    const img::Affine m = transformEffectMap(anchor, read(PK::skew, 0), read(PK::scaleX, 100), read(PK::scaleY, 100),
                                             read(PK::rotation, 0), read(PK::positionX, 0), read(PK::positionY, 0));
    // A map that flattens the layer (a scale of 0) leaves nothing to see.
    const Image moved = fx::fitExtent(img::transform(input, m, input.extent()), input.extent());
    // Opacity is in percent here, so 100 leaves the image as it is.
    return withOpacity(moved, ctx.number(PK::opacity, 100) / 100.0);
}

Image mirror(const Image& input, bool horizontal, double offset) {
    const img::Rect& e = input.extent();
    if (input.isEmpty() || !e.isFinite()) return input;
    // Offset 0 reflects about the bottom (or left) edge and 1 about the top (or right) edge. Only
    // the band above the axis (or to its right) receives the reflection.
    const double o = clampDouble(offset, 0.0, 1.0);
    img::Affine m;
    img::Rect band;
    if (horizontal) {
        const double y0 = e.y0 + o * e.height();
        m = img::Affine::translation(0, -y0).then(img::Affine::scale(1, -1)).then(img::Affine::translation(0, y0));
        band = {e.x0, y0, e.x1, e.y1};
    } else {
        const double x0 = e.x0 + o * e.width();
        m = img::Affine::translation(-x0, 0).then(img::Affine::scale(-1, 1)).then(img::Affine::translation(x0, 0));
        band = {x0, e.y0, e.x1, e.y1};
    }
    // Offset 1 gives an empty band, which leaves the input unchanged.
    if (band.isEmpty()) return input;
    const Image reflection = img::transform(input, m, band);
    if (reflection.isEmpty()) return input;
    return fx::fitExtent(img::sourceOver(reflection, input, e), e);
}

Image applyMirror(const Image& input, const EffectContext& ctx) {
    return mirror(input, ctx.number(PK::axis, 0) > 0.5, ctx.number(PK::offset, 0.5));
}

Image applyDropShadow(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    // The colour is converted to linear light, and then all four channels are scaled by opacity.
    // Here the opacity is a fraction, default 0.75, not a percent.
    const f4 colour = lanes(img::linearColor(fx::colourParam(ctx, "color", RGBA::black))) *
                      opacityFactor(ctx.number(PK::opacity, 0.75));
    const double distance = fx::param(ctx, PK::distance, 16);
    const double angle = fx::radians(fx::param(ctx, PK::angle, 135));
    // Clockwise on screen from the right: 135 puts the shadow down and to the left.
    const Vec2 offset{std::cos(angle) * distance, -std::sin(angle) * distance};
    return fx::dropShadow(input, {{colour[0], colour[1], colour[2], colour[3]}, offset, ctx.number(PK::radius, 12)});
}

Image applyStroke(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const f4 colour =
        lanes(img::linearColor(fx::colourParam(ctx, "color", RGBA::white))) * opacityFactor(ctx.number(PK::opacity, 1));
    // A fully transparent colour would add nothing, so the input is returned without morphing.
    if (colour[0] == 0 && colour[1] == 0 && colour[2] == 0 && colour[3] == 0) return input;
    const bool inside = ctx.number(PK::inside, 0) > 0.5;
    const Image morphed = fx::morphAlpha(input, ctx.number(PK::width, 4), !inside);
    if (inside) {
        // The shrunk interior in the colour over the layer: a rim of the layer shows around it.
        return img::combinePixels<2>({&input, &morphed}, input.extent(), input.dataRect(),
                                     [=](const float* const* in, float* out, int n) {
                                         for (int i = 0; i < n; ++i) {
                                             // out = c + layer·(1 − c.a), premultiplied
                                             // source-over; shrinking never reaches past the data,
                                             // so the window is the input's data.
                                             const f4 c = colour * in[1][4 * i + 3];
                                             store(out + 4 * i, c + load(in[0] + 4 * i) * (1.0f - c[3]));
                                         }
                                     });
    }
    // The layer over its grown silhouette: a band of the colour shows around its outline.
    return img::combinePixels<2>({&input, &morphed}, input.extent(), input.dataRect().united(morphed.dataRect()),
                                 [=](const float* const* in, float* out, int n) {
                                     for (int i = 0; i < n; ++i) {
                                         const f4 p = load(in[0] + 4 * i);
                                         // The colour shows only where the layer is less than
                                         // opaque: out = p + colour·grownAlpha·(1 − p.a). The
                                         // window takes in the grown data as well.
                                         store(out + 4 * i, p + colour * (in[1][4 * i + 3] * (1.0f - p[3])));
                                     }
                                 });
}

}  // namespace kavren
