#pragma once

// The arms that move or re-draw the layer's own pixels: the transform effect, mirror, drop shadow
// and stroke. Every arm returns a picture with the input's extent and never fails.

#include "app/engine/Geometry.h"
#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"

namespace kavren {

img::Image applyTransform(const img::Image& input, const EffectContext& ctx);
img::Image applyMirror(const img::Image& input, const EffectContext& ctx);
img::Image applyDropShadow(const img::Image& input, const EffectContext& ctx);
img::Image applyStroke(const img::Image& input, const EffectContext& ctx);

// The transform effect's map of engine space, applied to a point in this order: move by −anchor,
// skew x by tan(skew)·y, scale by (scaleX, scaleY) / 100, rotate clockwise on screen by `rotation`
// degrees, move by anchor + (positionX, −positionY) (positionY positive moves down on screen).
// `anchor` is in engine coordinates.
img::Affine transformEffectMap(Vec2 anchor, double skew, double scaleX, double scaleY, double rotation,
                               double positionX, double positionY);

// The picture reflected across a line onto one side of it, over itself. horizontal: the line lies
// at offset (0 … 1, NaN as 0) of the extent's height from its bottom, and the part below it shows
// again, mirrored, above it; otherwise the line lies at offset of the width from the left edge, and
// the left part shows again on the right. The result keeps the extent.
img::Image mirror(const img::Image& input, bool horizontal, double offset);

}  // namespace kavren
