/*
 * Applies the property sheet's camera and light edits to the primary layer. Every setter goes
 * through editPrimaryLayer, which passes a lambda that changes the layer to updateLayer under an
 * undo key, and does nothing when there is no primary layer. Numbers and colours that are not
 * finite are dropped before any edit. A layer without the matching camera or light part is left
 * unchanged. Named numeric fields are looked up by key in two tables, while setFocalLength keeps
 * lens and zoom changing together.
 */
#include "app/state/AppState.h"
#include "app/state/KeyedFields.h"
#include "model/scene/Lens.h"

namespace kavren {

namespace {

using namespace Qt::StringLiterals;

// The keys setCameraNumber accepts, each paired with one animated camera field; when keyedField
// yields no field for a key, nothing is written.
constexpr KeyedField<CameraSettings> cameraFields[] = {
    {"zoom"_L1, &CameraSettings::zoom},
    {"focus"_L1, &CameraSettings::focusDistance},
    {"aperture"_L1, &CameraSettings::aperture},
    {"poiX"_L1, &CameraSettings::pointOfInterestX},
    {"poiY"_L1, &CameraSettings::pointOfInterestY},
    {"poiZ"_L1, &CameraSettings::pointOfInterestZ},
};

// The light's table, searched only by setLightNumber, so the shared poiX/poiY/poiZ keys reach the
// light's own point of interest.
constexpr KeyedField<LightSettings> lightFields[] = {
    {"intensity"_L1, &LightSettings::intensity},   {"cone"_L1, &LightSettings::coneAngle},
    {"feather"_L1, &LightSettings::coneFeather},   {"falloff"_L1, &LightSettings::falloff},
    {"poiX"_L1, &LightSettings::pointOfInterestX}, {"poiY"_L1, &LightSettings::pointOfInterestY},
    {"poiZ"_L1, &LightSettings::pointOfInterestZ},
};

// The film width the focal length is measured against, in millimetres.
constexpr double kFilmWidth = 36;

}  // namespace

void AppState::editPrimaryLayer(const QString& undoKey, const LayerEdit& edit) {
    // The edit is handed to updateLayer with false as its third argument.
    if (!primaryLayerID_) return;
    updateLayer(*primaryLayerID_, undoKey, false, edit);
}

void AppState::setCameraNode(CameraNodeType nodeType) {
    editPrimaryLayer(u"camera-node"_s, [&](Layer& layer) {
        if (layer.camera) layer.camera->nodeType = nodeType;
    });
}

void AppState::setFocalLength(double mm) {
    if (!allFinite(mm)) return;
    const Composition* comp = activeComposition();
    if (!comp) return;
    // The zoom is derived from the lens, the active composition's width and kFilmWidth before the
    // layer is touched; without an active composition the edit is dropped.
    const double zoom = zoomForFocalLength(mm, double(comp->width), kFilmWidth);
    editPrimaryLayer(u"focal"_s, [&](Layer& layer) {
        if (!layer.camera) return;
        CameraSettings& camera = *layer.camera;
        // Lens and zoom move together, so once either is animated both are keyed; always linear,
        // whatever the interpolation preference says.
        if (!camera.focalLength.keyframes.empty() || !camera.zoom.keyframes.empty()) {
            // Both keys are placed at the same snapped time, so each lens keyframe has a zoom
            // keyframe beside it.
            const double time = snappedTime();
            camera.focalLength.upsertKey(time, mm, KeyInterpolation::linear);
            camera.zoom.upsertKey(time, zoom, KeyInterpolation::linear);
        } else {
            // Neither is animated, so both static values are replaced together.
            camera.focalLength.value = mm;
            camera.zoom.value = zoom;
        }
    });
}

void AppState::setDOF(bool on) {
    editPrimaryLayer(u"dof"_s, [&](Layer& layer) {
        if (layer.camera) layer.camera->depthOfField = on;
    });
}

void AppState::setCameraNumber(const QString& key, double value) {
    if (!allFinite(value)) return;
    // The key is part of the undo key, so each field gets its own undo key, for example cam-zoom
    // or cam-focus.
    editPrimaryLayer(u"cam-"_s + key, [&](Layer& layer) {
        if (!layer.camera) return;
        if (AnimProp1* field = keyedField(cameraFields, key, *layer.camera)) *field = write(*field, value);
    });
}

void AppState::setLightType(LightType type) {
    editPrimaryLayer(u"light-type"_s, [&](Layer& layer) {
        if (layer.light) layer.light->lightType = type;
    });
}

void AppState::setLightColor(const RGBA& color) {
    // All four channels must be finite, alpha included, or the colour is ignored.
    if (!allFinite(color.r, color.g, color.b, color.a)) return;
    editPrimaryLayer(u"light-color"_s, [&](Layer& layer) {
        if (layer.light) layer.light->color = color;
    });
}

void AppState::setLightShadows(bool on) {
    editPrimaryLayer(u"shadows"_s, [&](Layer& layer) {
        if (layer.light) layer.light->castsShadows = on;
    });
}

void AppState::setLightNumber(const QString& key, double value) {
    if (!allFinite(value)) return;
    // The light-prefixed undo key keeps a light's poiX edit apart from a camera's cam-poiX.
    editPrimaryLayer(u"light-"_s + key, [&](Layer& layer) {
        if (!layer.light) return;
        if (AnimProp1* field = keyedField(lightFields, key, *layer.light)) *field = write(*field, value);
    });
}

}  // namespace kavren
