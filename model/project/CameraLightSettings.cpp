/*
 * Gives camera node types and light types their display titles, and builds, reads and writes the
 * settings of camera and light layers. The constructors turn plain numbers into constant animated
 * values and place the point of interest at the composition's centre. fromJson instead takes every
 * animated value from the file.
 */
#include "model/project/CameraLightSettings.h"

namespace kavren {

std::string_view title(CameraNodeType type) {
    switch (type) {
    case CameraNodeType::oneNode: return "One-Node";
    case CameraNodeType::twoNode: return "Two-Node";
    }
    // Reached only for a value outside the listed enumerators, such as a cast integer. An empty
    // view is returned instead of running off the end of the function.
    return {};
}

std::string_view title(LightType type) {
    switch (type) {
    case LightType::parallel: return "Parallel";
    case LightType::spot: return "Spot";
    case LightType::point: return "Point";
    case LightType::ambient: return "Ambient";
    }
    return {};
}

// aperture and depthOfField are not set here, so they keep their member defaults of 5.6 and false.
// A 1920×1080 composition gives a point of interest of (960, 540, 0).
CameraSettings::CameraSettings(CameraNodeType nodeType_, double zoom_, double focalLength_, double focusDistance_,
                               double compWidth, double compHeight)
    : nodeType(nodeType_),
      zoom(AnimProp1::constant(zoom_)),
      focalLength(AnimProp1::constant(focalLength_)),
      focusDistance(AnimProp1::constant(focusDistance_)),
      pointOfInterestX(AnimProp1::constant(compWidth * 0.5)),
      pointOfInterestY(AnimProp1::constant(compHeight * 0.5)),
      pointOfInterestZ(AnimProp1::constant(0)) {}

// Every field is overwritten, so none of the member defaults, aperture 5.6 included, survives into
// a camera read from JSON.
CameraSettings CameraSettings::fromJson(const Json& j) {
    CameraSettings c;
    c.nodeType = json::required<CameraNodeType>(j, "nodeType");
    c.zoom = json::required<AnimProp1>(j, "zoom");
    c.focalLength = json::required<AnimProp1>(j, "focalLength");
    c.focusDistance = json::required<AnimProp1>(j, "focusDistance");
    c.aperture = json::required<AnimProp1>(j, "aperture");
    c.depthOfField = json::required<bool>(j, "depthOfField");
    c.pointOfInterestX = json::required<AnimProp1>(j, "pointOfInterestX");
    c.pointOfInterestY = json::required<AnimProp1>(j, "pointOfInterestY");
    c.pointOfInterestZ = json::required<AnimProp1>(j, "pointOfInterestZ");
    return c;
}

// Keys are written in alphabetical order. Reading is by name, so the order does not matter to
// fromJson.
void CameraSettings::write(json::Writer& out) const {
    json::put(out, "aperture", aperture);
    json::put(out, "depthOfField", depthOfField);
    json::put(out, "focalLength", focalLength);
    json::put(out, "focusDistance", focusDistance);
    json::put(out, "nodeType", nodeType);
    json::put(out, "pointOfInterestX", pointOfInterestX);
    json::put(out, "pointOfInterestY", pointOfInterestY);
    json::put(out, "pointOfInterestZ", pointOfInterestZ);
    json::put(out, "zoom", zoom);
}

// The cone angle is chosen from the lightType_ argument: a spot gets 40, and a parallel, point or
// ambient light gets 90.
LightSettings::LightSettings(LightType lightType_, const RGBA& color_, double intensity_, double compWidth,
                             double compHeight, bool castsShadows_)
    : lightType(lightType_),
      color(color_),
      intensity(AnimProp1::constant(intensity_)),
      coneAngle(AnimProp1::constant(lightType_ == LightType::spot ? 40 : 90)),
      coneFeather(AnimProp1::constant(50)),
      falloff(AnimProp1::constant(0)),
      pointOfInterestX(AnimProp1::constant(compWidth * 0.5)),
      pointOfInterestY(AnimProp1::constant(compHeight * 0.5)),
      pointOfInterestZ(AnimProp1::constant(0)),
      castsShadows(castsShadows_) {}

LightSettings LightSettings::fromJson(const Json& j) {
    LightSettings l;
    l.lightType = json::required<LightType>(j, "lightType");
    l.color = json::required<RGBA>(j, "color");
    l.intensity = json::required<AnimProp1>(j, "intensity");
    l.coneAngle = json::required<AnimProp1>(j, "coneAngle");
    l.coneFeather = json::required<AnimProp1>(j, "coneFeather");
    l.falloff = json::required<AnimProp1>(j, "falloff");
    l.pointOfInterestX = json::required<AnimProp1>(j, "pointOfInterestX");
    l.pointOfInterestY = json::required<AnimProp1>(j, "pointOfInterestY");
    l.pointOfInterestZ = json::required<AnimProp1>(j, "pointOfInterestZ");
    // A missing or null key leaves the optional empty, so a light read without the key stays
    // without a value and is not given false.
    l.castsShadows = json::optional<bool>(j, "castsShadows");
    return l;
}

void LightSettings::write(json::Writer& out) const {
    json::put(out, "castsShadows", castsShadows);
    json::put(out, "color", color);
    json::put(out, "coneAngle", coneAngle);
    json::put(out, "coneFeather", coneFeather);
    json::put(out, "falloff", falloff);
    json::put(out, "intensity", intensity);
    json::put(out, "lightType", lightType);
    json::put(out, "pointOfInterestX", pointOfInterestX);
    json::put(out, "pointOfInterestY", pointOfInterestY);
    json::put(out, "pointOfInterestZ", pointOfInterestZ);
}

}  // namespace kavren
