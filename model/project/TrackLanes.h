#pragma once

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "model/project/Layer.h"
#include "model/project/PropID.h"
#include "model/project/Tracks.h"

namespace kavren {

// One row of the timeline's property list for a layer: a group heading or one track.
struct TrackLane {
    struct Header {
        std::string name;
        friend bool operator==(const Header&, const Header&) = default;
    };
    struct Property {
        TrackProp track;
        friend bool operator==(const Property&, const Property&) = default;
    };
    using Kind = std::variant<Header, Property>;

    std::string id;  // unique within one layer's rows, and the same whether the layer is 2D or 3D
    Kind kind;
    std::string title;

    // The track a property row shows; null for a header.
    const TrackProp* track() const;

    friend bool operator==(const TrackLane&, const TrackLane&) = default;
};

// The rows the timeline shows for a layer: the "Transform" header (always, even with no row under
// it), then the 8 (2D) or 16 (3D) transform rows in display order that pass `filter` (absent:
// all; empty: none); then, for a camera layer with camera settings only, the "Camera Options"
// header and its zoom, focus distance and aperture rows, which the filter does not touch.
std::vector<TrackLane> trackLanes(const Layer& layer, const std::optional<std::set<PropID>>& filter);

}  // namespace kavren
