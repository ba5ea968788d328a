#pragma once

// The effect engine's one entry point: one effect instance applied to one layer picture.

#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"

namespace kavren {

// The picture with the effect applied, by the arm of `effect.kind`; always with the input's extent.
// `content` is where the layer's own pixels lie in the picture (engine coordinates); `seed` is the
// effect's seed (stableSeed of its id plus the layer's seed). The caller skips disabled effects.
// Never fails: an arm that cannot do its work returns the picture as it came in.
img::Image applyEffect(const img::Image& image, const EffectInstance& effect, const ContentRect& content, double time,
                       double seed, const LutTable& luts);

}  // namespace kavren
