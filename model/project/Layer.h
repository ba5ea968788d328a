#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/animation/AnimProp.h"
#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/effects/EffectInstance.h"
#include "model/project/CameraLightSettings.h"
#include "model/project/LayerKinds.h"
#include "model/project/Marker.h"
#include "model/project/Mask.h"
#include "model/project/PropID.h"
#include "model/project/ShapeContent.h"
#include "model/project/TextContent.h"

namespace kavren {

// One layer of a composition's stack: a plain value that shares nothing with any other layer.
// Nothing here is clamped or tied to `kind`: the factories fill the kind-specific field the kind
// uses, and whoever uses a value clamps it where it is used.
struct Layer {
    Uuid id;
    std::string name;
    LayerKind kind = LayerKind::solid;
    std::int64_t label = 0;  // index into the preferences' label colours

    bool visible = true;
    bool solo = false;
    bool shy = false;
    bool locked = false;
    bool is3D = false;
    bool motionBlur = false;
    // Absent: audio and effects on, draft quality and frame blending off, adjustment on only for
    // adjustment layers.
    std::optional<bool> audioOn;
    std::optional<bool> draftQuality;
    std::optional<bool> frameBlend;
    std::optional<bool> effectsOn;
    std::optional<bool> adjustmentOn;

    LayerBlendMode blendMode = LayerBlendMode::normal;
    TrackMatte trackMatte = TrackMatte::none;  // the matte is the layer directly above
    std::optional<Uuid> parentID;

    double inPoint = 0;        // composition seconds
    double outPoint = 0;       // composition seconds
    double startTime = 0;      // composition time of source time 0
    double timeStretch = 100;  // percent; 200 plays at half speed

    // The transform, one field per PropID case in the same order. Pixels, percent and degrees.
    AnimProp1 anchorX;
    AnimProp1 anchorY;
    AnimProp1 anchorZ;
    AnimProp1 positionX;
    AnimProp1 positionY;
    AnimProp1 positionZ;
    AnimProp1 scaleX = AnimProp1::constant(100);
    AnimProp1 scaleY = AnimProp1::constant(100);
    AnimProp1 scaleZ = AnimProp1::constant(100);
    AnimProp1 rotation;
    AnimProp1 orientationX;
    AnimProp1 orientationY;
    AnimProp1 orientationZ;
    AnimProp1 rotationX;
    AnimProp1 rotationY;
    AnimProp1 opacity = AnimProp1::constant(100);

    std::optional<Uuid> footageID;  // footage and image layers
    std::optional<RGBA> solidColor;
    std::optional<double> solidWidth;  // pixels
    std::optional<double> solidHeight;
    std::optional<double> solidPixelAspect;
    std::optional<TextContent> text;
    std::optional<ShapeContent> shape;
    std::optional<Uuid> precompID;  // the nested composition
    std::optional<CameraSettings> camera;
    std::optional<LightSettings> light;

    std::vector<Mask> masks;
    std::vector<EffectInstance> effects;  // applied in order
    std::vector<Marker> markers;

    // A nil id, no name, and the transform of a layer in a 0 × 0 composition; for readers.
    Layer() = default;
    // A fresh id; anchor and position at the composition's centre (an odd size gives half
    // pixels), scale and opacity 100, in point 0 and out point `duration`. Nothing is checked.
    Layer(std::string name, LayerKind kind, std::int64_t compWidth, std::int64_t compHeight, double duration);

    // The copy made by Duplicate and Split: new ids for the layer, its masks, effects, markers,
    // text animators and every key of every animatable property (see forEachAnim); " copy"
    // appended to the name; position X and Y (value and keys) moved by 24 pixels. Everything else
    // is kept.
    Layer duplicated() const;

    // The transform property `id` names, as a copy.
    AnimProp1 anim(PropID id) const;
    // Replaces the property whole: value, keyframes and expression.
    void setAnim(PropID id, AnimProp1 value);
    // The property itself, for edits in place.
    AnimProp1& prop(PropID id);
    const AnimProp1& prop(PropID id) const;

    friend bool operator==(const Layer&, const Layer&) = default;
    // The 35 required keys must all be present and well formed, read in field order so the error
    // names the first bad one; the 16 optional fields read as absent when missing or null.
    static Layer fromJson(const Json& j);
    // Absent optional fields are left out: a layer without them has exactly 35 keys.
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
