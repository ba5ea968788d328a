/*
 * Connects a `TrackProp` to its label, its scrub speed and the `AnimProp1` it stands for on a
 * layer. Transform tracks go through the layer's `anim` and `setAnim` by property id. Camera
 * tracks reach a field of `CameraSettings` through a member pointer. A hash that agrees with the
 * defaulted equality is also defined.
 */
#include "model/project/Tracks.h"

namespace kavren {

namespace {

// Null for a transform track; `readTrack` and `writeTrack` call this only when `propID()` is
// empty, which is exactly the camera cases.
AnimProp1 CameraSettings::*cameraField(TrackProp::Case c) {
    switch (c) {
    case TrackProp::Case::cameraZoom: return &CameraSettings::zoom;
    case TrackProp::Case::cameraFocus: return &CameraSettings::focusDistance;
    case TrackProp::Case::cameraAperture: return &CameraSettings::aperture;
    case TrackProp::Case::transform: break;
    }
    return nullptr;
}

}  // namespace

std::string_view TrackProp::title() const {
    switch (case_) {
    case Case::transform: return kavren::title(prop_);
    case Case::cameraZoom: return "Zoom";
    case Case::cameraFocus: return "Focus Distance";
    case Case::cameraAperture: return "Aperture";
    }
    return {};
}

std::string_view TrackProp::title3D() const { return case_ == Case::transform ? kavren::title3D(prop_) : title(); }

// Value units per pixel dragged: 40 pixels move opacity by 10 (0.25 each), and 50 pixels move
// aperture by 1.
double TrackProp::scrubScale() const {
    switch (case_) {
    case Case::transform:
        switch (prop_) {
        case PropID::rotation:
        case PropID::orientationX:
        case PropID::orientationY:
        case PropID::orientationZ:
        case PropID::rotationX:
        case PropID::rotationY: return 0.4;
        case PropID::opacity: return 0.25;
        default: return 1.0;
        }
    case Case::cameraZoom:
    case Case::cameraFocus: return 2.0;
    case Case::cameraAperture: return 0.02;
    }
    return 1.0;
}

std::optional<AnimProp1> readTrack(const Layer& layer, const TrackProp& track) {
    if (const auto id = track.propID()) return layer.anim(*id);
    // Checked before the member pointer is applied, because a camera track on a layer without
    // settings has nothing to read.
    if (!layer.camera) return std::nullopt;
    return (*layer.camera).*cameraField(track.kind());
}

void writeTrack(Layer& layer, const TrackProp& track, AnimProp1 value) {
    if (const auto id = track.propID()) {
        layer.setAnim(*id, std::move(value));
        return;
    }
    if (layer.camera) (*layer.camera).*cameraField(track.kind()) = std::move(value);
}

}  // namespace kavren

std::size_t std::hash<kavren::TrackProp>::operator()(const kavren::TrackProp& track) const noexcept {
    // Camera tracks hash only their case, matching the equality, which ignores their fixed
    // property.
    std::size_t h = std::hash<int>{}(static_cast<int>(track.kind()));
    if (const auto id = track.propID()) {
        const auto raw = kavren::json::rawValue(*id);
        // Mixes in the transform property's raw name with a golden-ratio constant and shifts, so
        // tracks of the same case spread apart.
        h ^= std::hash<std::string_view>{}(raw) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}
