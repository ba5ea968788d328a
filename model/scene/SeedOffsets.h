#pragma once

#include "model/project/PropID.h"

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

}  // namespace kavren::seedOffset
