#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/core/Json.h"

namespace kavren {

// Where a layer goes on one axis of its composition: the left or top edge, the centre, or the
// right or bottom edge. Stored as the case name; `json::enumFromRaw<AlignSide>` accepts exactly
// those texts.
enum class AlignSide { start, center, end };

template <>
struct json::EnumTraits<AlignSide> {
    static constexpr std::array<std::pair<AlignSide, std::string_view>, 3> cases{{
        {AlignSide::start, "start"},
        {AlignSide::center, "center"},
        {AlignSide::end, "end"},
    }};
};

// The position on one axis that puts a layer `layerExtent` wide, with its anchor at `anchor`
// inside its source, against `side` of a composition `compExtent` wide. Scale, rotation and
// parenting are left out on purpose: the align panel promises only anchor and source size. No
// clamping or rounding, so a source wider than the composition lands before its anchor.
double alignedAnchor(double compExtent, double layerExtent, double anchor, AlignSide side);

}  // namespace kavren
