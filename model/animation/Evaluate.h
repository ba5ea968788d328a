#pragma once

#include <string_view>
#include <vector>

#include "model/animation/AnimProp.h"

namespace kavren {

// The value of an animatable at `time`: the keyframes first, then the expression on top. The
// keyframed value is kept when the expression is blank, does not parse, or is not finite.
double evaluateProp(const AnimProp1& prop, double time, double seed);

// The keyframed value at `time` for keys in any stored order; `fallback` when there are none.
double interpolateKeyframes(const std::vector<AnimProp1::Key>& keys, double time, double fallback);

}  // namespace kavren
