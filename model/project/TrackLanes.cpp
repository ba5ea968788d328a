/*
 * Builds the timeline rows for one layer: a transform header, a row for each transform property
 * that passes the filter, and a camera header with three rows when the layer is a camera with
 * camera settings. Row ids carry a group prefix, taken from the property's raw JSON name for
 * transform rows and from the title for camera rows.
 */
#include "model/project/TrackLanes.h"

namespace kavren {

const TrackProp* TrackLane::track() const {
    const auto* property = std::get_if<Property>(&kind);
    return property ? &property->track : nullptr;
}

std::vector<TrackLane> trackLanes(const Layer& layer, const std::optional<std::set<PropID>>& filter) {
    std::vector<TrackLane> lanes;
    lanes.push_back({"header-transform", TrackLane::Header{"Transform"}, "Transform"});
    for (const PropID id : transformProperties(layer.is3D)) {
        if (filter && !filter->contains(id)) continue;
        const auto track = TrackProp::transform(id);
        // Only the title differs between 2D and 3D; the id comes from the property, so it stays
        // the same.
        const auto title = layer.is3D ? track.title3D() : track.title();
        lanes.push_back({"xf-" + std::string(json::rawValue(id)), TrackLane::Property{track}, std::string(title)});
    }
    if (layer.kind == LayerKind::camera && layer.camera) {
        lanes.push_back({"header-camera", TrackLane::Header{"Camera Options"}, "Camera Options"});
        for (const auto track : {TrackProp::cameraZoom(), TrackProp::cameraFocus(), TrackProp::cameraAperture()}) {
            const std::string title(track.title());
            lanes.push_back({"cam-" + title, TrackLane::Property{track}, title});
        }
    }
    return lanes;
}

}  // namespace kavren
