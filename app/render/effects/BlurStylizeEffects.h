#pragma once

// The blur, stylize and distortion arms of the effect engine: thirteen kinds, each one operation
// fed from the effect's parameters (fallbacks in BlurStylizeEffects.cpp). Every arm returns a
// picture with the input's extent.

#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"

namespace kavren {

img::Image gaussianBlurEffect(const img::Image& input, const EffectContext& ctx);
img::Image directionalBlurEffect(const img::Image& input, const EffectContext& ctx);
img::Image radialBlurEffect(const img::Image& input, const EffectContext& ctx);
img::Image glowEffect(const img::Image& input, const EffectContext& ctx);
img::Image vignetteEffect(const img::Image& input, const EffectContext& ctx);
img::Image mosaicEffect(const img::Image& input, const EffectContext& ctx);
img::Image posterizeEffect(const img::Image& input, const EffectContext& ctx);
img::Image findEdgesEffect(const img::Image& input, const EffectContext& ctx);
img::Image embossEffect(const img::Image& input, const EffectContext& ctx);
img::Image halftoneEffect(const img::Image& input, const EffectContext& ctx);
img::Image bulgeEffect(const img::Image& input, const EffectContext& ctx);
img::Image twirlEffect(const img::Image& input, const EffectContext& ctx);
img::Image motionTileEffect(const img::Image& input, const EffectContext& ctx);

}  // namespace kavren
