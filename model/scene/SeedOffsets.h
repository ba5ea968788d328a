#pragma once

#include "model/core/Values.h"
#include "model/project/Layer.h"
#include "model/project/PropID.h"
#include "model/project/Tracks.h"

// Offsets added to stableSeed(layer id) so that each randomised property of a layer draws its
// own noise. They are part of how a saved project renders: changing one changes every frame
// that wiggles the property.
namespace kavren::seedOffset {

// anchorX +1 … rotationY +15 in declaration order; opacity +40.
constexpr double forProp(PropID id) {
    return id == PropID::opacity ? 40.0 : static_cast<double>(static_cast<int>(id) + 1);
}

inline constexpr double cameraZoom = 21;
inline constexpr double cameraFocusDistance = 22;
inline constexpr double cameraAperture = 23;
inline constexpr double cameraPointOfInterestX = 24;
inline constexpr double cameraPointOfInterestY = 25;
inline constexpr double cameraPointOfInterestZ = 26;

inline constexpr double lightPointOfInterestX = 31;
inline constexpr double lightPointOfInterestY = 32;
inline constexpr double lightPointOfInterestZ = 33;
inline constexpr double lightIntensity = 34;
inline constexpr double lightConeAngle = 35;
inline constexpr double lightConeFeather = 36;
inline constexpr double lightFalloff = 37;

// The offset of a timeline track: its transform property's or its camera property's.
constexpr double forTrack(const TrackProp& track) {
    switch (track.kind()) {
    case TrackProp::Case::transform: return forProp(*track.propID());
    case TrackProp::Case::cameraZoom: return cameraZoom;
    case TrackProp::Case::cameraFocus: return cameraFocusDistance;
    case TrackProp::Case::cameraAperture: return cameraAperture;
    }
    return 0;
}

}  // namespace kavren::seedOffset

namespace kavren {

// The layer's own seed, to which each of its seeded values adds its offset. Masks and shape and
// text content read with it as it is.
inline double layerSeed(const Layer& layer) { return stableSeed(layer.id); }

// The seed a track's expression is evaluated with when its layer is drawn. A key or a value the
// editor takes from the expression must use the same, or it holds another value than the one
// shown. `layerSeed` is stableSeed(layer id), for callers that evaluate many tracks of one layer.
constexpr double trackSeed(double layerSeed, const TrackProp& track) { return layerSeed + seedOffset::forTrack(track); }
inline double trackSeed(const Layer& layer, const TrackProp& track) { return trackSeed(stableSeed(layer.id), track); }

// The seeds a camera's and a light's numbers are drawn with, from their layer's seed. Whatever
// shows one of these numbers reads it with the same seed, or a wiggle shows one value and draws
// another.
struct CameraSeeds {
    double zoom, focusDistance, aperture, pointOfInterestX, pointOfInterestY, pointOfInterestZ;
};
constexpr CameraSeeds cameraSeeds(double layerSeed) {
    return {trackSeed(layerSeed, TrackProp::cameraZoom()),     trackSeed(layerSeed, TrackProp::cameraFocus()),
            trackSeed(layerSeed, TrackProp::cameraAperture()), layerSeed + seedOffset::cameraPointOfInterestX,
            layerSeed + seedOffset::cameraPointOfInterestY,    layerSeed + seedOffset::cameraPointOfInterestZ};
}

struct LightSeeds {
    double pointOfInterestX, pointOfInterestY, pointOfInterestZ, intensity, coneAngle, coneFeather, falloff;
};
constexpr LightSeeds lightSeeds(double layerSeed) {
    return {layerSeed + seedOffset::lightPointOfInterestX, layerSeed + seedOffset::lightPointOfInterestY,
            layerSeed + seedOffset::lightPointOfInterestZ, layerSeed + seedOffset::lightIntensity,
            layerSeed + seedOffset::lightConeAngle,        layerSeed + seedOffset::lightConeFeather,
            layerSeed + seedOffset::lightFalloff};
}

// An effect's seed: its own id's plus its layer's. EffectInstance::number and ::color add the key's.
inline double effectSeed(double layerSeed, const EffectInstance& effect) { return stableSeed(effect.id) + layerSeed; }

}  // namespace kavren
