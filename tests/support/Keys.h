#pragma once

#include "model/animation/AnimProp.h"

namespace kavren::testing {

// A key of a fresh id at `time` holding `value`, with linear ease on both sides.
inline AnimProp1::Key key(double time, double value, KeyInterpolation mode = KeyInterpolation::linear) {
    return {Uuid::random(), time, value, mode, TemporalEase::linear, TemporalEase::linear};
}

}  // namespace kavren::testing
