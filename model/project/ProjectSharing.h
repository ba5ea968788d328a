#pragma once

// What two versions of a project share, for bounding the editor's undo history in bytes: copies of
// a project share every composition and layer neither changed (see CowList), so what a snapshot
// costs is what it holds apart from its neighbour.

#include <cstddef>

#include "model/project/Layer.h"
#include "model/project/Project.h"

namespace kavren {

// An estimate of the heap a layer holds: the record itself, its name, the keyframes of its
// transform properties, its masks' points, its effects' parameters and its text and shape
// content. Counts element storage, not allocator overhead.
std::size_t approxBytes(const Layer& layer);

// An estimate of the bytes `kept` holds that `other` does not share: the project record and its
// small lists, and every composition and layer of `kept` that is not the very same object in
// `other` (compared by identity, not by value). Linear in the compositions, and in the layers of
// each composition whose layer list is not shared.
std::size_t unsharedBytes(const Project& kept, const Project& other);

}  // namespace kavren
