/*
 * Holds the Layer panel's decisions, kept free of widgets: which sections a layer gets, the kind
 * line, transform row specs with their ranges, parent choices, picker titles, and builders for
 * NumberRowModel. numberRow makes rows whose key actions do nothing. trackNumberRow binds a row to
 * one track of the primary layer. transformRow binds a row to a transform property, and its key
 * and stopwatch actions select that property before acting.
 */
#include "app/panels/InspectorRows.h"

#include <algorithm>

#include "app/controls/QtText.h"
#include "app/state/AppState.h"
#include "app/timeline/PropertyRowRules.h"
#include "model/project/LayerKinds.h"

namespace kavren {

namespace {

// Anchor and position get −4000..4000, scale 0..400, opacity 0..100, and every other transform
// property −720..720.
ValueRange transformRange(PropID prop) {
    switch (prop) {
    case PropID::anchorX:
    case PropID::anchorY:
    case PropID::anchorZ:
    case PropID::positionX:
    case PropID::positionY:
    case PropID::positionZ: return {-4000, 4000};
    case PropID::scaleX:
    case PropID::scaleY:
    case PropID::scaleZ: return {0, 400};
    case PropID::opacity: return {0, 100};
    default: return {-720, 720};
    }
}

}  // namespace

std::vector<InspectorSection> inspectorSections(const Layer& layer) {
    // Transform always comes first, and masks and effects always come last. Camera and light
    // appear only when the layer is of that kind and has those settings; text and shape appear
    // whenever the content is present.
    std::vector<InspectorSection> out{InspectorSection::transform};
    if (layer.kind == LayerKind::camera && layer.camera) out.push_back(InspectorSection::camera);
    if (layer.kind == LayerKind::light && layer.light) out.push_back(InspectorSection::light);
    if (layer.text) out.push_back(InspectorSection::text);
    if (layer.shape) out.push_back(InspectorSection::shape);
    out.push_back(InspectorSection::masks);
    out.push_back(InspectorSection::effects);
    return out;
}

QString kindLine(const Layer& layer) {
    return qs(title(layer.kind)) + QStringLiteral("  \u00B7  ") + qs(title(layer.blendMode));
}

std::vector<TransformRowSpec> transformRowSpecs(bool is3D) {
    std::vector<TransformRowSpec> out;
    for (PropID prop : transformProperties(is3D))
        out.push_back({prop, qs(is3D ? title3D(prop) : title(prop)), transformRange(prop)});
    return out;
}

std::vector<ParentOption> parentOptions(const Composition& comp, const Uuid& layerID) {
    // The None entry has an empty id, so picking it passes an empty parent to setParent like any
    // other choice.
    std::vector<ParentOption> out{{std::nullopt, QStringLiteral("None")}};
    // The layer itself is left out; every other layer is offered, whatever its own parent.
    for (const Layer& layer : comp.layers)
        if (layer.id != layerID) out.push_back({layer.id, QString::fromStdString(layer.name)});
    return out;
}

QStringList blendModeTitles() {
    QStringList out;
    for (LayerBlendMode mode : json::allCases<LayerBlendMode>()) out << qs(title(mode));
    return out;
}

QStringList trackMatteTitles() {
    QStringList out;
    for (TrackMatte matte : json::allCases<TrackMatte>()) out << qs(title(matte));
    return out;
}

NumberRowModel numberRow(const QString& title, const QString& field, double value, ValueRange range,
                         std::function<void(double)> onChange) {
    NumberRowModel m;
    m.title = title;
    m.field = field;
    m.value = value;
    m.range = range;
    // Empty actions rather than unset ones, so a row can call them without checking.
    m.onStopwatch = [] {};
    m.onDiamond = [] {};
    m.onSelect = [] {};
    m.onChange = std::move(onChange);
    return m;
}

NumberRowModel trackNumberRow(AppState& state, const QString& title, const QString& field, const TrackProp& track,
                              ValueRange range) {
    // With no primary layer, a fresh random id is used, which matches no layer of the project.
    const Uuid layerID = state.primaryLayerID().value_or(Uuid::random());
    const AnimProp1 anim = state.trackAnim(track, layerID);
    const Composition* comp = state.activeComposition();
    // The frame rate is floored at 1, and taken as 30 without a composition. At 24 fps, a key
    // counts as keyed when it lies within 0.5 / 24 ≈ 0.0208 of the playhead.
    const double fps = comp ? std::max(1.0, comp->fps) : 30;
    NumberRowModel m;
    m.title = title;
    m.field = field;
    m.value = timeline::trackValueNow(state, track, layerID);  // as the timeline row and the frame read it
    m.range = range;
    m.animated = !anim.keyframes.empty();
    m.keyed = anim.keyNear(state.currentTime(), 0.5 / fps).has_value();
    m.keyButtons = NumberRowModel::KeyButtons::shown;
    // The track commands focus the track themselves.
    m.onStopwatch = [&state, track, layerID] { state.toggleTrackStopwatch(track, layerID); };
    m.onDiamond = [&state, track, layerID] { state.toggleTrackKey(track, layerID); };
    m.onSelect = [&state, track] { state.setTrackFocus(track); };
    m.onChange = [&state, track, layerID](double v) { state.setTrackValue(track, layerID, v); };
    return m;
}

NumberRowModel transformRow(AppState& state, const TransformRowSpec& spec) {
    const PropID p = spec.prop;
    const Layer* layer = state.primaryLayer();
    NumberRowModel m;
    m.title = spec.title;
    // The row's field is the property's raw JSON value.
    m.field = qs(json::rawValue(p));
    m.value = state.propValue(p);
    m.range = spec.range;
    m.animated = layer && !layer->anim(p).keyframes.empty();
    m.keyed = state.propKeyed(p);
    m.keyButtons = NumberRowModel::KeyButtons::shown;
    // setProp drops this field's typed text, so the number is taken when the edit ends.
    m.commitOnFinish = true;
    // Stopwatch and diamond both select the property first. The diamond keys the property's
    // transform track only when there is a primary layer.
    m.onStopwatch = [&state, p] {
        state.setSelectedProp(p);
        state.toggleStopwatch(p);
    };
    m.onDiamond = [&state, p] {
        state.setSelectedProp(p);
        if (const auto id = state.primaryLayerID()) state.toggleTrackKey(TrackProp::transform(p), *id);
    };
    m.onSelect = [&state, p] { state.setSelectedProp(p); };
    m.onChange = [&state, p](double v) { state.setProp(p, v); };
    return m;
}

}  // namespace kavren
