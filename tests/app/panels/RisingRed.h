#pragma once

#include "model/animation/AnimProp.h"

namespace kavren::testing {

// An opaque colour whose red rises linearly from 0 at 0 s to 1 at 2 s: a colour that changes with
// the playhead.
inline AnimColor risingRed() {
    AnimProp1 red = AnimProp1::constant(0);
    red.upsertKey(0, 0.0, KeyInterpolation::linear);
    red.upsertKey(2, 1.0, KeyInterpolation::linear);
    return AnimColor(red, AnimProp1::constant(0), AnimProp1::constant(0), AnimProp1::constant(1));
}

}  // namespace kavren::testing
