#include "app/render/effects/BlurStylizeEffects.h"

#include <algorithm>
#include <cmath>

#include "app/engine/DirectionalBlur.h"
#include "app/engine/Geometry.h"
#include "app/engine/ImageHelpers.h"
#include "app/render/effects/BlurOps.h"
#include "app/render/effects/DistortOps.h"
#include "app/render/effects/EffectGeometry.h"
#include "app/render/effects/StylizeOps.h"
#include "model/effects/PK.h"

namespace kavren {

using fx::contentPoint;
using fx::effectRadius;
using fx::radians;
using img::Image;

namespace {

// Centre fractions default to the middle of the content.
Vec2 centreOf(const EffectContext& ctx) {
    return contentPoint(ctx.content, ctx.number(PK::centerX, 0.5), ctx.number(PK::centerY, 0.5));
}

// max(v, floor) with NaN counting as 0.
double atLeast(double v, double floor) { return std::max(std::isnan(v) ? 0.0 : v, floor); }

Image cut(const Image& result, const Image& input) { return img::crop(result, input.extent()); }

}  // namespace

Image gaussianBlurEffect(const Image& input, const EffectContext& ctx) {
    return gaussianBlur(input, effectRadius(ctx.number(PK::radius, 20), input));
}

// The angle turns clockwise on screen, so it is negated for the engine's counter-clockwise sense.
Image directionalBlurEffect(const Image& input, const EffectContext& ctx) {
    const double angle = ctx.number(PK::angle, 0), radius = ctx.number(PK::radius, 20);
    return img::directionalBlur(input, effectRadius(radius, input), -radians(angle), input.extent());
}

// Spin strictly above 0.5 spins; otherwise zooms.
Image radialBlurEffect(const Image& input, const EffectContext& ctx) {
    const double spin = ctx.number(PK::spin, 0), amount = ctx.number(PK::amount, 12);
    const Vec2 centre = centreOf(ctx);
    if (spin > 0.5) return cut(fx::spinBlur(input, amount, centre), input);
    return cut(fx::zoomBlur(input, centre, amount), input);
}

Image glowEffect(const Image& input, const EffectContext& ctx) {
    const double radius = ctx.number(PK::radius, 18), intensity = ctx.number(PK::intensity, 1);
    return cut(fx::bloom(input, effectRadius(radius, input), intensity), input);
}

// Centred on the content, darkening towards its corners: the reach is half its diagonal.
Image vignetteEffect(const Image& input, const EffectContext& ctx) {
    const double intensity = ctx.number(PK::intensity, 0.8), radius = ctx.number(PK::radius, 1);
    const double reach = std::hypot(ctx.content.width, ctx.content.height) / 2;
    return cut(fx::vignette(input, fx::contentCentre(ctx.content), reach, intensity, radius), input);
}

// The catalogue gives mosaic no centre, so its cells sit on the content's middle unless a stored
// project says otherwise.
Image mosaicEffect(const Image& input, const EffectContext& ctx) {
    const double size = atLeast(ctx.number(PK::size, 16), 1);
    return cut(fx::pixellate(input, centreOf(ctx), effectRadius(size, input)), input);
}

Image posterizeEffect(const Image& input, const EffectContext& ctx) {
    return cut(fx::posterize(input, atLeast(ctx.number(PK::levels, 6), 2)), input);
}

Image findEdgesEffect(const Image& input, const EffectContext& ctx) {
    return cut(fx::edges(input, ctx.number(PK::intensity, 1)), input);
}

Image embossEffect(const Image& input, const EffectContext& ctx) {
    return cut(fx::emboss(input, ctx.number(PK::strength, 1)), input);
}

Image halftoneEffect(const Image& input, const EffectContext& ctx) {
    const double angle = ctx.number(PK::angle, 30), width = atLeast(ctx.number(PK::width, 6), 1);
    const double sharpness = ctx.number(PK::sharpness, 0.7);
    const double held = std::isnan(sharpness) ? 0.0 : std::clamp(sharpness, 0.0, 1.0);
    return cut(fx::dotScreen(input, fx::contentCentre(ctx.content), radians(angle), effectRadius(width, input), held),
               input);
}

Image bulgeEffect(const Image& input, const EffectContext& ctx) {
    const double radius = atLeast(ctx.number(PK::radius, 200), 1), amount = ctx.number(PK::amount, 0.5);
    return cut(fx::bumpDistortion(input, centreOf(ctx), effectRadius(radius, input), amount), input);
}

// Like the directional blur, a positive angle turns clockwise on screen.
Image twirlEffect(const Image& input, const EffectContext& ctx) {
    const double radius = atLeast(ctx.number(PK::radius, 220), 1), angle = ctx.number(PK::angle, 90);
    return cut(fx::twirlDistortion(input, centreOf(ctx), effectRadius(radius, input), -radians(angle)), input);
}

// Tiles repeat the whole padded picture scaled about the engine's origin, where the pipeline's
// picture starts.
Image motionTileEffect(const Image& input, const EffectContext& ctx) {
    const double s = atLeast(ctx.number(PK::scale, 100) / 100, 0.05);
    return cut(fx::affineTile(input, s), input);
}

}  // namespace kavren
