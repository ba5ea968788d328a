#pragma once

#include <cstddef>

#include "model/project/Project.h"

namespace kavren {

// Gives every later holder of an id already held within its scope a fresh id, so that an edit or
// a delete by id reaches one item only. The scopes are the ones commands look ids up in: the
// project's compositions, footage items, folders and render-queue entries; a composition's layers
// and markers; a layer's masks, effects, markers, text animators, shape items and keys (all its
// animated values together); a mask's or a shape item's points. References are left as they
// stand, so a parent, precomp, footage, folder or render-queue reference still names the first
// holder, as every lookup by id already resolves it. Returns how many ids were renewed; a project
// without repeats is left exactly as it was. Run on every project read from a file.
std::size_t renewDuplicateIDs(Project& project);

}  // namespace kavren
