#pragma once

// Which layers of a composition are composited by themselves, and in which order: from the bottom
// of the stack up, with each run of consecutive 3D layers sorted by depth.

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/scene/Camera.h"

namespace kavren::pipeline {

// The ids of the layers that serve as the track matte of the layer directly below them. The top
// layer's matte has no source.
std::unordered_set<Uuid> matteSources(const Composition& comp);

// Indices into comp.layers in compositing order (the first is composited first, onto the
// background). Matte sources are left out. A run of consecutive 3D layers that are not nulls,
// cameras or lights is sorted farthest first by anchor depth along the view, ties keeping the
// stack's bottom-up order; anything else ends a run. `camera` is asked at most once, and only
// when there is a run. Nothing is gated here: hidden layers are listed too.
std::vector<std::size_t> compositingOrder(const Composition& comp, double time,
                                          const std::function<const CameraFrame&()>& camera);

}  // namespace kavren::pipeline
