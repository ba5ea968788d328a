#pragma once

#include <string_view>
#include <vector>

#include "model/animation/AnimProp.h"

namespace kavren {

// The value of an animatable at `time`: the keyframes first, then the expression on top. The
// keyframed value is kept when the expression is blank, does not parse, or is not finite.
// Safe to call from any thread; parsed expressions are shared through a bounded cache.
double evaluateProp(const AnimProp1& prop, double time, double seed);

// The keyframed value at `time` for keys in any stored order; `fallback` when there are none.
// Keys with equal times keep their stored order; a NaN time falls into the first segment.
double interpolateKeyframes(const std::vector<AnimProp1::Key>& keys, double time, double fallback);

// The parameter s in [0, 1] at which the ease curve's x-coordinate
// 3(1 − s)²s·x1 + 3(1 − s)s²·x2 + s³ equals x: a fixed 32-step bisection, so the answer is exactly
// reproducible (never Newton's method, never an early exit).
double solveBezierX(double x, double x1, double x2);

// The keys repeated after the last key: "pingpong", "offset", "continue", and "cycle" for any other
// mode text (compared case-sensitively). At or before the last key, the plain keyframed value.
double loopOutValue(std::string_view mode, const std::vector<AnimProp1::Key>& keyframes, double time, double fallback);

// base plus two octaves of value noise scaled by amp; repeatable, and within base ± |amp|.
// The second octave uses seed + 19.
double wiggleValue(double freq, double amp, double time, double seed, double base);

// Smooth one-dimensional value noise in [−1, 1); equal to the lattice hash at whole numbers.
double valueNoise(double x, double seed);

}  // namespace kavren
