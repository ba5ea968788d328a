#pragma once

#include <span>
#include <vector>

#include "model/core/Values.h"
#include "model/project/CameraLightSettings.h"
#include "model/project/Composition.h"

namespace kavren {

// One light layer resolved at a time. Values are as evaluated; shadeLayer does the clamping.
struct LightEval {
    LightType type = LightType::point;
    Vec3 position;           // composition pixels
    Vec3 direction;          // unit, from the light toward its point of interest
    RGBA color;              // alpha unused
    double intensity = 0;    // percent
    double coneAngle = 0;    // full angle in degrees, spot only
    double coneFeather = 0;  // percent of the half cone, spot only
    double falloff = 0;      // pixels; 0.5 or less means none (point and spot)
    bool castsShadows = false;

    friend bool operator==(const LightEval&, const LightEval&) = default;
};

// A per-channel colour multiplier in 0…2.
struct Shade {
    double r = 1, g = 1, b = 1;

    static const Shade white;

    friend bool operator==(const Shade&, const Shade&) = default;
};

// Every visible light layer with settings whose inPoint <= time < outPoint, in layer order
// (index 0 first).
std::vector<LightEval> evaluateLights(const Composition& comp, double time);

// Ambient plus Lambert diffuse with optional distance falloff and a feathered spot cone, for a
// surface at `position` facing `normal` (need not be unit). No lights gives white: an unlit 3D
// layer keeps its colours. Any shadow-casting light darkens the result once by 0.72; each channel
// is then clamped to 0…2 (NaN gives 0).
Shade shadeLayer(const Vec3& position, const Vec3& normal, std::span<const LightEval> lights);

}  // namespace kavren
