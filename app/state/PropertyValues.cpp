// Reading and changing one animatable number of a layer: by transform property of the primary
// layer (the inspector) or by track of any layer (the timeline), and the playhead setter.

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/animation/KeyframeOps.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

// After a step, the keys are searched again with this tolerance so that the key sitting at the
// time stepped to can be selected.
constexpr double kStepRefind = 0.0001;
// A key within this margin of the playhead counts as the current one, so a jump passes over it
// instead of landing on it again.
constexpr double kJumpMargin = 0.0001;

// Half a frame. The rate's floor is 1 here, not the 0.001 of snapping, so a near-zero rate does
// not make every key count as at the playhead.
double keyTolerance(const Composition* comp) { return 0.5 / (comp ? std::max(1.0, comp->fps) : 30.0); }

// The property's raw name is the key of its typed text in fieldText_ and the tail of its "prop-"
// label.
QString propKey(PropID prop) { return QString::fromLatin1(json::rawValue(prop)); }

}  // namespace

// Writes a value to a transform property of the primary layer. The typed text for that property is
// dropped even when there is no primary layer.
void AppState::setProp(PropID prop, double value) {
    // A NaN would make the project unsaveable; the typed text stays so the user sees what failed.
    if (!allFinite(value)) return;
    std::map<QString, QString> typed = fieldText_;
    typed.erase(propKey(prop));
    setFieldText(std::move(typed));
    if (!primaryLayerID_) return;
    updateLayer(*primaryLayerID_, QStringLiteral("prop-") + propKey(prop), false, [&](Layer& layer) {
        AnimProp1 anim = layer.anim(prop);
        // An unkeyed property changes its constant value. A keyed one gets a linear key at the
        // snapped playhead time instead.
        if (anim.keyframes.empty())
            anim.value = value;
        else
            anim.upsertKey(snappedTime(), value, KeyInterpolation::linear);
        layer.setAnim(prop, std::move(anim));
    });
}

void AppState::toggleStopwatch(PropID prop) {
    if (primaryLayerID_)
        updateLayer(*primaryLayerID_, QStringLiteral("stopwatch"), false, [&](Layer& layer) {
            AnimProp1 anim = layer.anim(prop);
            KeyframeOps::toggleStopwatch(anim, snappedTime(), trackSeed(layer, TrackProp::transform(prop)));
            layer.setAnim(prop, std::move(anim));
        });
    // The property is selected even when there is no primary layer to change.
    setSelectedProp(prop);
}

void AppState::focusTrack(const TrackProp& track, const Uuid& layerID) {
    // Selects the layer unless it is already primary or is locked, so the track of a locked layer
    // can be focused without changing the selection.
    if (primaryLayerID_ != layerID && !layerLockedInActiveComp(layerID)) select(layerID, false);
    setTrackFocus(track);
    // Only a track that names a transform property changes the selected property.
    if (const auto prop = track.propID()) setSelectedProp(*prop);
}

void AppState::toggleTrackStopwatch(const TrackProp& track, const Uuid& layerID) {
    focusTrack(track, layerID);
    updateLayer(layerID, QStringLiteral("stopwatch"), false, [&](Layer& layer) {
        auto anim = readTrack(layer, track);
        if (!anim) return;
        KeyframeOps::toggleStopwatch(*anim, snappedTime(), trackSeed(layer, track));
        writeTrack(layer, track, std::move(*anim));
    });
}

void AppState::setTrackValue(const TrackProp& track, const Uuid& layerID, double value) {
    if (!allFinite(value)) return;
    focusTrack(track, layerID);
    updateLayer(layerID, QStringLiteral("prop"), false, [&](Layer& layer) {
        auto anim = readTrack(layer, track);
        if (!anim) return;
        KeyframeOps::setValue(*anim, value, snappedTime());
        writeTrack(layer, track, std::move(*anim));
    });
}

// newKeyID stays empty when the track is missing or the toggle returns none. The key selection is
// then cleared.
void AppState::toggleTrackKey(const TrackProp& track, const Uuid& layerID) {
    focusTrack(track, layerID);
    std::optional<Uuid> newKeyID;
    updateLayer(layerID, QStringLiteral("key"), false, [&](Layer& layer) {
        auto anim = readTrack(layer, track);
        if (!anim) return;
        newKeyID =
            KeyframeOps::toggleKey(*anim, snappedTime(), trackSeed(layer, track), keyTolerance(activeComposition()));
        writeTrack(layer, track, std::move(*anim));
    });
    setSelectedKeyIDs(newKeyID ? std::set<Uuid>{*newKeyID} : std::set<Uuid>{});
    setSelectedKeyID(newKeyID);
}

void AppState::stepTrackKey(const TrackProp& track, const Uuid& layerID, int direction) {
    const Composition* comp = activeComposition();
    const Layer* layer = comp ? comp->layer(layerID) : nullptr;
    if (!layer) return;
    const auto anim = readTrack(*layer, track);  // a copy: the steps below may replace the project
    if (!anim) return;
    // None when no key lies in that direction. The playhead, focus and selection then stay as they
    // are.
    const auto target = KeyframeOps::neighborTime(*anim, currentTime_, direction);
    if (!target) return;
    focusTrack(track, layerID);
    setCurrentTime(*target);
    if (const auto key = anim->keyNear(*target, kStepRefind)) {
        setSelectedKeyIDs({key->id});
        setSelectedKeyID(key->id);
    }
}

void AppState::jumpKey(int direction) {
    const Layer* layer = primaryLayer();
    if (!layer || direction == 0) return;
    std::vector<double> times;
    // Only these five transform properties supply jump targets. Times shared by several of them
    // count once after the sort and unique.
    for (const PropID prop : {PropID::positionX, PropID::positionY, PropID::rotation, PropID::opacity, PropID::scaleX})
        for (const auto& key : layer->prop(prop).keyframes)
            // A NaN time would break the sort's ordering; no jump could land on one anyway.
            if (std::isfinite(key.time)) times.push_back(key.time);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    const double now = currentTime_;
    if (direction > 0) {
        // With keys at 1.0 and 2.0 and the playhead at 1.00005, a forward jump skips 1.0 (it is
        // not above 1.00015) and lands on 2.0. A backward jump finds nothing below 0.99995 and
        // stays.
        const auto next = std::find_if(times.begin(), times.end(), [&](double t) { return t > now + kJumpMargin; });
        if (next != times.end()) setCurrentTime(*next);
    } else {
        const auto prev = std::find_if(times.rbegin(), times.rend(), [&](double t) { return t < now - kJumpMargin; });
        if (prev != times.rend()) setCurrentTime(*prev);
    }
}

void AppState::setCurrentTime(double t) {
    const Composition* comp = activeComposition();
    if (!comp) return;
    // Any change of time clears every typed field text.
    setFieldText({});
    // `t >= 0` is false for NaN, which therefore starts at 0 as well.
    assignCurrentTime(std::min(comp->duration, t >= 0 ? t : 0.0));
    refreshViewer();
}

AnimProp1 AppState::trackAnim(const TrackProp& track, const Uuid& layerID) const {
    const Composition* comp = activeComposition();
    const Layer* layer = comp ? comp->layer(layerID) : nullptr;
    if (layer)
        if (auto anim = readTrack(*layer, track)) return std::move(*anim);
    // A missing layer or track reads as a constant 0, so callers always get a curve.
    return AnimProp1::constant(0);
}

double AppState::propValue(PropID prop) const {
    const Layer* layer = primaryLayer();
    // Evaluated at the current time with the track's own seed. Without a primary layer it is 0.
    return layer ? evaluateProp(layer->prop(prop), currentTime_, trackSeed(*layer, TrackProp::transform(prop))) : 0.0;
}

bool AppState::propKeyed(PropID prop) const {
    const Layer* layer = primaryLayer();
    // A key counts as at the playhead within half a frame, for example within 1/48 s at 24 fps.
    return layer && layer->prop(prop).keyNear(currentTime_, keyTolerance(activeComposition())).has_value();
}

}  // namespace kavren
