/*
 * Applies one effect to one picture. applyEffect gathers the effect, content rectangle, time, seed
 * and LUT table into one EffectContext, passes it with the picture to dispatch, and crops what
 * comes back to the input's extent. Dispatch picks the function for the effect's kind through a
 * switch over the catalogue, and every arm gets the same picture and context. A kind the switch
 * does not list returns the input unchanged.
 */
#include "app/render/effects/ApplyEffect.h"

#include "app/engine/Geometry.h"
#include "app/render/effects/BlurStylizeEffects.h"
#include "app/render/effects/ColourEffects.h"
#include "app/render/effects/GeneratorEffects.h"
#include "app/render/effects/TransformEffects.h"
#include "app/render/effects/WipeEffects.h"

namespace kavren {

namespace {

// The arm of each kind, in the catalogue's order.
img::Image dispatch(const img::Image& in, const EffectContext& ctx) {
    using K = EffectKind;
    // There is no default arm: each listed case returns, so only a kind value outside these cases
    // reaches the return after the switch.
    switch (ctx.effect.kind) {
    case K::gaussianBlur: return gaussianBlurEffect(in, ctx);
    case K::directionalBlur: return directionalBlurEffect(in, ctx);
    case K::radialBlur: return radialBlurEffect(in, ctx);
    case K::glow: return glowEffect(in, ctx);
    case K::levels: return applyLevels(in, ctx);
    case K::curves: return applyCurves(in, ctx);
    case K::hueSaturation: return applyHueSaturation(in, ctx);
    case K::tint: return applyTint(in, ctx);
    case K::fill: return applyFill(in, ctx);
    case K::exposure: return applyExposure(in, ctx);
    case K::lut: return applyLut(in, ctx);
    case K::chromaKey: return applyChromaKey(in, ctx);
    case K::lumaKey: return applyLumaKey(in, ctx);
    case K::dropShadow: return applyDropShadow(in, ctx);
    case K::stroke: return applyStroke(in, ctx);
    case K::noise: return applyNoise(in, ctx);
    case K::fractalNoise: return applyFractalNoise(in, ctx);
    case K::gradientRamp: return applyGradientRamp(in, ctx);
    case K::fourColorGradient: return applyFourColorGradient(in, ctx);
    case K::vignette: return vignetteEffect(in, ctx);
    case K::mosaic: return mosaicEffect(in, ctx);
    case K::posterize: return posterizeEffect(in, ctx);
    case K::findEdges: return findEdgesEffect(in, ctx);
    case K::emboss: return embossEffect(in, ctx);
    case K::halftone: return halftoneEffect(in, ctx);
    case K::turbulentDisplace: return applyTurbulentDisplace(in, ctx);
    case K::waveWarp: return applyWaveWarp(in, ctx);
    case K::bulge: return bulgeEffect(in, ctx);
    case K::twirl: return twirlEffect(in, ctx);
    case K::mirror: return applyMirror(in, ctx);
    case K::motionTile: return motionTileEffect(in, ctx);
    case K::transform: return applyTransform(in, ctx);
    case K::linearWipe: return applyLinearWipe(in, ctx);
    case K::radialWipe: return applyRadialWipe(in, ctx);
    case K::venetianBlinds: return applyVenetianBlinds(in, ctx);
    case K::lightLeak: return applyLightLeak(in, ctx);
    case K::particles: return applyParticles(in, ctx);
    }
    return in;  // a kind outside the catalogue (a damaged value): nothing to do
}

}  // namespace

img::Image applyEffect(const img::Image& image, const EffectInstance& effect, const ContentRect& content, double time,
                       double seed, const LutTable& luts) {
    // Bundling the arguments lets every arm take the same two parameters, so adding a kind only
    // needs a new case here.
    const EffectContext ctx{effect, content, time, seed, luts};
    // Whatever extent the arm returns, the crop cuts it to image.extent(), which keeps the
    // header's promise that the result has the input's extent.
    return img::crop(dispatch(image, ctx), image.extent());
}

}  // namespace kavren
