// Interpolation and ease of the selected keyframes, the key value prompt, track expressions and
// the graph editor's buttons.

#include <algorithm>

#include "app/state/AppState.h"
#include "app/state/NumberText.h"
#include "model/animation/ExpressionEngine.h"
#include "model/animation/KeyframeOps.h"

namespace kavren {

namespace {

// The edit of one track of a layer; a track the layer does not have (a camera track without camera
// settings) leaves the layer unchanged.
template <class Edit>
void editTrack(Layer& layer, const TrackProp& track, Edit&& edit) {
    std::optional<AnimProp1> prop = readTrack(layer, track);
    if (!prop) return;
    edit(*prop);
    writeTrack(layer, track, std::move(*prop));
}

}  // namespace

void AppState::setSelectedInterpolation(KeyInterpolation mode) {
    if (!trackFocus_ || !primaryLayerID_ || selectedKeyIDs_.empty()) return;
    const TrackProp track = *trackFocus_;
    const KeyframeOps::KeyIDs ids = selectedKeyIDs_;
    updateLayer(*primaryLayerID_, QStringLiteral("interp"), false, [&](Layer& layer) {
        editTrack(layer, track, [&](AnimProp1& prop) { KeyframeOps::setInterpolation(prop, ids, mode); });
    });
}

// The funnel's steps written out, as the context menu's ease items have always done.
void AppState::setSelectedEase(bool incoming, bool outgoing) {
    if (!trackFocus_ || !primaryLayerID_ || selectedKeyIDs_.empty() || !activeCompID_) return;
    const Composition* comp = project().composition(*activeCompID_);
    const Layer* layer = comp ? comp->layer(*primaryLayerID_) : nullptr;
    if (!layer) return;
    if (layer->locked) {
        setStatus(QStringLiteral("Unlock ") + QString::fromStdString(layer->name) +
                  QStringLiteral(" to edit it. The lock switch still turns it off."));
        return;
    }
    coalesceUndo(QStringLiteral("ease-side"));
    const auto compIndex = project().compositions.indexOf(comp);
    const auto layerIndex = comp->layers.indexOf(layer);
    Project project = project_;
    editTrack(project.compositions[compIndex].layers[layerIndex], *trackFocus_,
              [&](AnimProp1& prop) { KeyframeOps::setEase(prop, selectedKeyIDs_, incoming, outgoing); });
    setProject(std::move(project));
    compositionContentChanged();
    refreshViewer();
}

void AppState::beginKeyValueEdit(const TrackProp& track, const Uuid& layerID, const Uuid& keyID) {
    const AnimProp1 prop = trackAnim(track, layerID);
    const auto key = std::find_if(prop.keyframes.begin(), prop.keyframes.end(),
                                  [&](const AnimProp1::Key& k) { return k.id == keyID; });
    if (key == prop.keyframes.end()) return;
    focusTrack(track, layerID);
    setSelectedKeyIDs({keyID});
    setSelectedKeyID(keyID);
    // No lock check: the prompt opens on a locked layer and the funnel refuses its confirmation.
    setKeyValuePrompt(KeyValuePrompt{layerID, track, keyID, format(key->value).toStdString()});
}

void AppState::applyKeyValueEdit() {
    if (!keyValuePrompt_) return;
    const KeyValuePrompt prompt = *keyValuePrompt_;
    // The C-locale reader also refuses NaN and the infinities, which no project file can hold.
    if (const std::optional<double> value = readNumber(std::string_view(prompt.text))) {
        updateLayer(prompt.layerID, QStringLiteral("key-value"), false, [&](Layer& layer) {
            editTrack(layer, prompt.prop,
                      [&](AnimProp1& prop) { KeyframeOps::setKeyValue(prop, prompt.keyID, *value); });
        });
    }
    setKeyValuePrompt(std::nullopt);
}

void AppState::setTrackExpression(const TrackProp& track, const QString& text) {
    const std::optional<std::string> error = ExpressionEngine::validate(text.toStdString());
    setExpressionError(error ? std::optional<QString>(QString::fromStdString(*error)) : std::nullopt);
    if (!primaryLayerID_) return;
    const QString trimmed = text.trimmed();
    // An invalid expression is stored all the same; evaluation keeps the keyed value meanwhile.
    const std::optional<std::string> stored =
        trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString());
    updateLayer(*primaryLayerID_, QStringLiteral("expr"), false,
                [&](Layer& layer) { editTrack(layer, track, [&](AnimProp1& prop) { prop.expression = stored; }); });
}

std::optional<TrackProp> AppState::graphTrack() const {
    if (trackFocus_) return trackFocus_;
    if (selectedProp_) return TrackProp::transform(*selectedProp_);
    return std::nullopt;
}

void AppState::easeGraph(KeyInterpolation mode) {
    const std::optional<TrackProp> track = graphTrack();
    const Layer* layer = primaryLayer();
    std::optional<AnimProp1> prop =
        (selectedKeyIDs_.empty() && track && layer) ? readTrack(*layer, *track) : std::nullopt;
    if (prop) {
        const Composition* comp = activeComposition();
        const double fps = comp ? std::max(1.0, comp->fps) : 30.0;
        // The key under the playhead, else the last one in stored order (not the latest in time).
        std::optional<AnimProp1::Key> key = prop->keyNear(currentTime_, 0.5 / fps);
        if (!key && !prop->keyframes.empty()) key = prop->keyframes.back();
        if (key) {
            setSelectedKeyIDs({key->id});
            setSelectedKeyID(key->id);
            setTrackFocus(*track);
        }
    }
    setSelectedInterpolation(mode);
}

void AppState::applyInterpolation(KeyInterpolation mode) {
    if (!selectedProp_ || !selectedKeyID_ || !primaryLayerID_) return;
    const PropID propID = *selectedProp_;
    const Uuid keyID = *selectedKeyID_;
    updateLayer(*primaryLayerID_, QStringLiteral("ease"), false, [&](Layer& layer) {
        AnimProp1 prop = layer.anim(propID);
        prop.applyInterpolation(mode, keyID);
        layer.setAnim(propID, std::move(prop));
    });
}

}  // namespace kavren
