#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/animation/AnimProp.h"
#include "model/core/Uuid.h"
#include "model/project/Layer.h"
#include "model/project/PropID.h"

namespace kavren {

// One animatable property of a layer that the timeline, the graph editor and the keyframe
// commands can show and edit: a transform property, or a camera layer's zoom, focus distance or
// aperture. Lives only in the editor's state; it has no stored form.
class TrackProp {
public:
    enum class Case { transform, cameraZoom, cameraFocus, cameraAperture };

    static constexpr TrackProp transform(PropID id) { return TrackProp(Case::transform, id); }
    static constexpr TrackProp cameraZoom() { return TrackProp(Case::cameraZoom); }
    static constexpr TrackProp cameraFocus() { return TrackProp(Case::cameraFocus); }
    static constexpr TrackProp cameraAperture() { return TrackProp(Case::cameraAperture); }

    constexpr Case kind() const { return case_; }
    // The transform property, or none for a camera track.
    constexpr std::optional<PropID> propID() const {
        return case_ == Case::transform ? std::optional<PropID>(prop_) : std::nullopt;
    }

    // The label on a 2D layer and on a 3D one; they differ only for rotation ("Z Rotation").
    std::string_view title() const;
    std::string_view title3D() const;
    // How many value units one pixel of scrubbing moves.
    double scrubScale() const;

    // The same case, and for a transform track the same property.
    friend constexpr bool operator==(const TrackProp&, const TrackProp&) = default;

private:
    // A camera track carries a fixed property so that the defaulted equality ignores it.
    constexpr explicit TrackProp(Case c, PropID id = PropID::anchorX) : case_(c), prop_(id) {}

    Case case_;
    PropID prop_;
};

// The animatable behind the track: a transform track always has one; a camera track has none when
// the layer has no camera settings, whatever its kind.
std::optional<AnimProp1> readTrack(const Layer& layer, const TrackProp& track);

// Stores `value` whole into the track. A camera track on a layer without camera settings is
// written nowhere: the layer stays as it was.
void writeTrack(Layer& layer, const TrackProp& track, AnimProp1 value);

// The open prompt in which the user types a new value for one keyframe; `text` starts as the
// key's current value.
struct KeyValuePrompt {
    Uuid layerID;
    TrackProp prop;
    Uuid keyID;
    std::string text;

    friend bool operator==(const KeyValuePrompt&, const KeyValuePrompt&) = default;
};

}  // namespace kavren

template <>
struct std::hash<kavren::TrackProp> {
    std::size_t operator()(const kavren::TrackProp& track) const noexcept;
};
