#pragma once

#include <set>
#include <string>
#include <vector>

#include "model/core/Uuid.h"
#include "model/project/Project.h"

// The edits of a composition's layer stack that touch more than one layer. Each takes the project
// by value and returns the edited copy; an unknown composition or layer, an empty selection or a
// move past either end returns the project unchanged. None consults the lock: callers pass only
// layers that may be edited.
namespace kavren::ProjectOps {

using LayerIDs = std::set<Uuid>;

// Removes the layers of `compID` named in `layerIDs`. A remaining layer whose parent is removed
// takes its nearest ancestor that survives, found along the parent links as they were before the
// delete: none when the chain ends, or loops, among removed layers; a parent id that names no
// layer at all is handed on as it stands. Ids naming no layer of the composition are ignored.
Project deleting(const LayerIDs& layerIDs, Project project, const Uuid& compID);

// Swaps the layer with its neighbour below (direction >= 0, away from index 0) or above
// (direction < 0). Only the sign counts.
Project moving(const Uuid& layerID, int direction, Project project, const Uuid& compID);

// Moves the chosen layers (order and repeats of `layerIDs` do not matter) into a new composition
// named `name`, with the parent's size, rate and duration, a clear background and every other
// setting at its default, appended at the end of the project's compositions. The moved layers
// keep their ids, timing and content; a parent link survives only when it names another moved
// layer. A precomp layer named `name` takes the place of the topmost chosen layer. Layers left
// behind keep their parent ids, even one naming a moved layer (which then means no parent).
Project precompose(Project project, const Uuid& compID, const std::vector<Uuid>& layerIDs, const std::string& name);

}  // namespace kavren::ProjectOps
