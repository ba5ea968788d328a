#pragma once

#include <concepts>
#include <optional>
#include <utility>

#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/PixelSize.h"
#include "model/project/Project.h"

namespace kavren {

namespace LayerEditing {

// The lock rule: a switch may always change; any other edit only on an unlocked layer.
constexpr bool allowsChange(bool locked, bool isSwitch) { return !locked || isSwitch; }

}  // namespace LayerEditing

// The one funnel for single-layer edits: runs `edit` on the layer and returns true when the layer
// is unlocked; on a locked layer the edit is not run, the layer is untouched and the result is
// false. Switches bypass this and go through `toggleLayerSwitch`.
template <std::invocable<Layer&> Edit>
bool applyLayerEdit(Layer& layer, Edit&& edit) {
    if (!LayerEditing::allowsChange(layer.locked, false)) return false;
    std::forward<Edit>(edit)(layer);
    return true;
}

// The pixel size of what the layer shows: its footage item's or nested composition's size (the
// composition's when the reference names nothing), a solid's own size (the composition's where
// absent), a text raster, the composition for shapes and adjustments, 100 × 100 for nulls,
// cameras and lights. Footage sizes and solid sizes are raised to at least 1 (a NaN solid side
// gives 1); `comp` is the composition holding the layer.
PixelSize sourcePixelSize(const Layer& layer, const Project& project, const Composition& comp);

// The time in the layer's source that composition time `compTime` shows: (compTime − startTime)
// divided by the stretch as a fraction; 0 whenever the stretch is within 1e-4 % of zero.
double sourceTime(const Layer& layer, double compTime);

// Whether the layer takes part in the frame at `time`: visible, and within [inPoint, outPoint)
// with both ends moved 1e-7 s earlier. While any layer is soloed (`soloActive`, worked out by the
// caller) only soloed layers take part, and nulls, cameras and lights, which drive others.
bool layerIsActive(const Layer& layer, double time, bool soloActive);

// Whether giving `childID` the parent `parentID` would close a loop of parent links in `comp`.
// Walks up from the proposed parent until the chain reaches the child (a loop), ends (no parent,
// or a parent id naming no layer), or comes back to a layer already seen: a loop that was
// already there and does not pass through the child, which the new link does not close.
bool parentWouldCycle(const Uuid& childID, const std::optional<Uuid>& parentID, const Composition& comp);

}  // namespace kavren
