#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/Json.h"

namespace kavren {

// The sixteen transform properties of a layer, each naming the `Layer` field of the same name.
// Stored as the case name; `json::enumFromRaw<PropID>` accepts exactly those texts (a display
// title such as "Anchor X" gives none) and `json::allCases<PropID>()` lists the declaration order.
enum class PropID {
    anchorX,
    anchorY,
    anchorZ,
    positionX,
    positionY,
    positionZ,
    scaleX,
    scaleY,
    scaleZ,
    rotation,
    orientationX,
    orientationY,
    orientationZ,
    rotationX,
    rotationY,
    opacity,
};

template <>
struct json::EnumTraits<PropID> {
    static constexpr std::array<std::pair<PropID, std::string_view>, 16> cases{{
        {PropID::anchorX, "anchorX"},
        {PropID::anchorY, "anchorY"},
        {PropID::anchorZ, "anchorZ"},
        {PropID::positionX, "positionX"},
        {PropID::positionY, "positionY"},
        {PropID::positionZ, "positionZ"},
        {PropID::scaleX, "scaleX"},
        {PropID::scaleY, "scaleY"},
        {PropID::scaleZ, "scaleZ"},
        {PropID::rotation, "rotation"},
        {PropID::orientationX, "orientationX"},
        {PropID::orientationY, "orientationY"},
        {PropID::orientationZ, "orientationZ"},
        {PropID::rotationX, "rotationX"},
        {PropID::rotationY, "rotationY"},
        {PropID::opacity, "opacity"},
    }};
};

// The display title on a 2D layer.
std::string_view title(PropID id);
// The display title on a 3D layer; differs from `title` only for rotation ("Z Rotation").
std::string_view title3D(PropID id);

// The properties a layer shows, in display order: eight for a 2D layer, sixteen for a 3D one,
// where rotation stands after rotationY. The lists are fixed.
const std::vector<PropID>& transformProperties(bool is3D);

}  // namespace kavren
