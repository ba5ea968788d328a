#pragma once

#include <vector>

#include "model/animation/AnimProp.h"
#include "model/animation/ExpressionTree.h"

namespace kavren {

// Evaluates a tree at `time`, where `value` is the keyframed value and `keyframes` the property's
// keys in stored order (for loopOut). Raises nothing: dividing by a number within 1e-12 of zero
// gives 0, and a NaN or infinite result is returned for the caller to judge.
double eval(const Expr& expr, double time, double value, const std::vector<AnimProp1::Key>& keyframes, double seed);

}  // namespace kavren
