#pragma once

#include <optional>
#include <string_view>

#include "model/animation/AnimProp.h"
#include "model/core/Json.h"
#include "model/core/Values.h"

namespace kavren {

enum class CameraNodeType { oneNode, twoNode };

template <>
struct json::EnumTraits<CameraNodeType> {
    static constexpr std::array<std::pair<CameraNodeType, std::string_view>, 2> cases{{
        {CameraNodeType::oneNode, "oneNode"},
        {CameraNodeType::twoNode, "twoNode"},
    }};
};

// "One-Node", "Two-Node".
std::string_view title(CameraNodeType type);

// Declaration order is the order of the type pickers: json::allCases<LightType>().
enum class LightType { parallel, spot, point, ambient };

template <>
struct json::EnumTraits<LightType> {
    static constexpr std::array<std::pair<LightType, std::string_view>, 4> cases{{
        {LightType::parallel, "parallel"},
        {LightType::spot, "spot"},
        {LightType::point, "point"},
        {LightType::ambient, "ambient"},
    }};
};

// "Parallel", "Spot", "Point", "Ambient".
std::string_view title(LightType type);

// The lens of a camera layer. Distances are composition pixels.
struct CameraSettings {
    CameraNodeType nodeType = CameraNodeType::oneNode;
    AnimProp1 zoom;         // depth shown at 100 %
    AnimProp1 focalLength;  // millimetres, 36 mm film width
    AnimProp1 focusDistance;
    AnimProp1 aperture = AnimProp1::constant(5.6);  // f-number
    bool depthOfField = false;
    AnimProp1 pointOfInterestX;  // aimed at by a two-node camera
    AnimProp1 pointOfInterestY;
    AnimProp1 pointOfInterestZ;

    CameraSettings() = default;
    // Every value a constant; the point of interest is the composition's centre at z 0.
    CameraSettings(CameraNodeType nodeType, double zoom, double focalLength, double focusDistance, double compWidth,
                   double compHeight);

    friend bool operator==(const CameraSettings&, const CameraSettings&) = default;
    // All nine keys are required; nothing is filled in.
    static CameraSettings fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

struct LightSettings {
    LightType lightType = LightType::point;
    RGBA color;           // not animatable
    AnimProp1 intensity;  // percent
    AnimProp1 coneAngle;  // degrees, spot lights
    AnimProp1 coneFeather;
    AnimProp1 falloff;  // ignored by parallel lights
    AnimProp1 pointOfInterestX;
    AnimProp1 pointOfInterestY;
    AnimProp1 pointOfInterestZ;
    // Absent counts as false. Lights made by the initialiser always hold a value; only lights
    // read without the key (or built field by field) leave it absent, and they write no key.
    std::optional<bool> castsShadows;

    LightSettings() = default;
    // Every value a constant: cone angle 40 for a spot and 90 otherwise, feather 50, falloff 0,
    // the point of interest at the composition's centre at z 0.
    LightSettings(LightType lightType, const RGBA& color, double intensity, double compWidth, double compHeight,
                  bool castsShadows);

    friend bool operator==(const LightSettings&, const LightSettings&) = default;
    // The first nine keys are required; "castsShadows" may be missing or null.
    static LightSettings fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
