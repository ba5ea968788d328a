#include "app/render/effects/ApplyEffect.h"

#include "app/render/Geometry.h"
#include "app/render/effects/BlurStylizeEffects.h"

namespace kavren {

namespace {

// The arm of each kind, in the catalogue's order. Kinds whose family is not wired yet pass the
// picture through (marked "unwired").
img::Image dispatch(const img::Image& in, const EffectContext& ctx) {
    using K = EffectKind;
    switch (ctx.effect.kind) {
        case K::gaussianBlur: return gaussianBlurEffect(in, ctx);
        case K::directionalBlur: return directionalBlurEffect(in, ctx);
        case K::radialBlur: return radialBlurEffect(in, ctx);
        case K::glow: return glowEffect(in, ctx);
        case K::levels: return in;  // unwired: colour family
        case K::curves: return in;  // unwired: colour family
        case K::hueSaturation: return in;  // unwired: colour family
        case K::tint: return in;  // unwired: colour family
        case K::fill: return in;  // unwired: colour family
        case K::exposure: return in;  // unwired: colour family
        case K::lut: return in;  // unwired: colour family
        case K::chromaKey: return in;  // unwired: colour family
        case K::lumaKey: return in;  // unwired: colour family
        case K::dropShadow: return in;  // unwired: transform family
        case K::stroke: return in;  // unwired: transform family
        case K::noise: return in;  // unwired: generator family
        case K::fractalNoise: return in;  // unwired: generator family
        case K::gradientRamp: return in;  // unwired: generator family
        case K::fourColorGradient: return in;  // unwired: generator family
        case K::vignette: return vignetteEffect(in, ctx);
        case K::mosaic: return mosaicEffect(in, ctx);
        case K::posterize: return posterizeEffect(in, ctx);
        case K::findEdges: return findEdgesEffect(in, ctx);
        case K::emboss: return embossEffect(in, ctx);
        case K::halftone: return halftoneEffect(in, ctx);
        case K::turbulentDisplace: return in;  // unwired: generator family
        case K::waveWarp: return in;  // unwired: generator family
        case K::bulge: return bulgeEffect(in, ctx);
        case K::twirl: return twirlEffect(in, ctx);
        case K::mirror: return in;  // unwired: transform family
        case K::motionTile: return motionTileEffect(in, ctx);
        case K::transform: return in;  // unwired: transform family
        case K::linearWipe: return in;  // unwired: wipe family
        case K::radialWipe: return in;  // unwired: wipe family
        case K::venetianBlinds: return in;  // unwired: wipe family
        case K::lightLeak: return in;  // unwired: generator family
        case K::particles: return in;  // unwired: generator family
    }
    return in;  // a kind outside the catalogue (a damaged value): nothing to do
}

}  // namespace

img::Image applyEffect(const img::Image& image, const EffectInstance& effect, const ContentRect& content, double time,
                       double seed, const KernelStore& kernels, const LutTable& luts) {
    const EffectContext ctx{effect, content, time, seed, kernels, luts};
    return img::crop(dispatch(image, ctx), image.extent());
}

}  // namespace kavren
