#pragma once

#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"

namespace kavren {

// Layer space is the layer's own pixel space (origin top-left, y down); composition space is the
// composition's pixel space. Every property is evaluated at `time` as given (composition time):
// no start offset or time stretch is applied. All functions are pure and thread-safe.

// T(position) × R × S(scale ÷ 100) × T(−anchor). A 2D layer ignores anchorZ, positionZ, scaleZ,
// the orientations and the X/Y rotations; a 3D layer rotates by orientation first (X, Y, Z), then
// X, Y and Z rotation.
Mat4 localMatrix(const Layer& layer, double time);

// The layer's matrix through its parent chain: parentWorld × local, resolved from the first layer
// with this id. An id not in the composition gives the identity; a parent id naming no layer, or
// one already met on the way up (a loop), contributes the identity. The chain is walked without
// recursion, so a chain as long as the layer list is fine.
Mat4 worldMatrix(const Uuid& layerID, const Composition& comp, double time);

// The layer's anchor (anchorZ only when 3D) through its world matrix; for an unparented layer
// this is its position. A layer missing from the composition gives its raw anchor.
Vec3 anchorWorld(const Layer& layer, const Composition& comp, double time);

}  // namespace kavren
