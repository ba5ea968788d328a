#pragma once

// The three transitions: each paints a white reveal mask over the layer's content for the current
// parameters, softens it with a blur whose radius comes from "feather", and keeps the layer only
// where the softened mask is white. As "completion" goes from 0 to 1 the layer is hidden. The mask
// covers the content only, so whatever an earlier effect spread into the border is always hidden.

#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"

namespace kavren {

img::Image applyLinearWipe(const img::Image& input, const EffectContext& ctx);
img::Image applyRadialWipe(const img::Image& input, const EffectContext& ctx);
img::Image applyVenetianBlinds(const img::Image& input, const EffectContext& ctx);

// The reveal masks: grey images, every channel the coverage of the white shape (antialiased), over
// the canvas of the content's size rounded half away from zero (each side at least 2), its top-left
// pixel on the content's top-left corner. Empty when no canvas of that size can be made.
//
// Linear: the canvas's rotated frame (clockwise on screen by "angle" about its centre) is white left
// of an edge that moves from the far right (completion 0) to the far left (completion 1).
img::Image linearWipeMask(const EffectInstance& effect, const ContentRect& content, double time, double seed);
// Radial: the pie around ("centerX", "centerY") from "startAngle" (−90 is straight up) sweeping
// clockwise on screen over (1 − completion) of the full turn.
img::Image radialWipeMask(const EffectInstance& effect, const ContentRect& content, double time, double seed);
// Blinds: strips "width" pixels apart (at least 4), vertical at angle 0, each narrowing towards its
// left edge to (1 − completion) of the band.
img::Image blindsMask(const EffectInstance& effect, const ContentRect& content, double time, double seed);

// The picture kept where the mask, blurred by `radius` (negative or NaN as 0), is white, and
// transparent elsewhere; the picture's extent. `content` is not consulted.
img::Image featherMask(const img::Image& picture, const img::Image& mask, const ContentRect& content, double radius);

}  // namespace kavren
