#pragma once

#include <functional>

#include "model/animation/AnimProp.h"
#include "model/project/Layer.h"

namespace kavren {

// Calls `visit` once for every animatable number the layer holds, wherever it lives: the
// transform, the camera and light settings, the text's colour and animators, the shape's colours,
// stroke, trim and repeater, every mask and every effect parameter and colour channel. Whatever
// must reach every track (fresh key ids for a copy, say) goes through here, so a property added to
// any of these holds one place to be listed in. The order is fixed but not a contract.
void forEachAnim(Layer& layer, const std::function<void(AnimProp1&)>& visit);
void forEachAnim(const Layer& layer, const std::function<void(const AnimProp1&)>& visit);

}  // namespace kavren
