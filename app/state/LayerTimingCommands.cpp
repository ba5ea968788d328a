// The timing, reveal and keyframe commands on the primary layer: trim, split, reveal groups of
// properties, effects or masks, add keys at the playhead and easy ease.

#include <algorithm>

#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

// Transform properties that exist only on 3D layers; addKeys skips them on 2D ones.
bool isThreeDOnly(PropID id) {
    switch (id) {
    case PropID::anchorZ:
    case PropID::positionZ:
    case PropID::scaleZ:
    case PropID::rotationX:
    case PropID::rotationY: return true;
    default: return false;
    }
}

// The duplicate's position, with its own key ids, back at the values of the layer it copies.
void undoDuplicateOffset(AnimProp1& copy, const AnimProp1& original) {
    // Values are matched by index up to the shorter key list; the copy keeps its own key ids and
    // times.
    copy.value = original.value;
    for (std::size_t i = 0; i < copy.keyframes.size() && i < original.keyframes.size(); ++i)
        copy.keyframes[i].value = original.keyframes[i].value;
}

}  // namespace

// The new point is the playhead clamped to the composition, kept at least one frame from the
// opposite point. At 30 fps, with the out point at 2.0 s and the playhead at 2.5 s, the in point
// becomes 1.967 s.
void AppState::trimEdge(bool isIn) {
    const Composition* comp = activeComposition();
    if (!comp || !primaryLayerID_) return;
    const double t = clampDouble(currentTime_, 0, comp->duration);
    const double frame = 1 / comp->fps;
    updateLayer(*primaryLayerID_, QStringLiteral("trim"), false, [&](Layer& layer) {
        if (isIn)
            layer.inPoint = std::min(layer.outPoint - frame, t);
        else
            layer.outPoint = std::max(layer.inPoint + frame, t);
    });
}

// The original layer keeps its id and now ends at the playhead. A duplicate with the same name and
// position values starts there and is inserted just before it in the layer list. The duplicate
// becomes the primary and only selected layer.
void AppState::splitSelected() {
    if (!activeCompID_) return;
    const Layer* found = primaryLayer();
    if (!found) return;
    // Copied, because the pointer dies when setProject replaces the project.
    const Layer original = *found;
    // The playhead as it stands: a cut between frames is allowed.
    const double t = currentTime_;
    // The playhead must sit more than 0.01 s inside both ends, so neither part is shorter than
    // that.
    if (!(original.inPoint + 0.01 < t && t < original.outPoint - 0.01)) {
        setStatus(QStringLiteral("Move the playhead inside the layer to split it."));
        return;
    }
    pushUndo(QStringLiteral("split"));

    Layer second = original.duplicated();
    second.name = original.name;
    second.inPoint = t;
    undoDuplicateOffset(second.positionX, original.positionX);
    undoDuplicateOffset(second.positionY, original.positionY);
    const Uuid secondID = second.id;

    Project project = project_;
    Composition& target = *project.composition(*activeCompID_);
    const auto index = std::ranges::find(target.layers, original.id, &Layer::id) - target.layers.begin();
    target.layers[std::size_t(index)].outPoint = t;
    target.layers.insert(target.layers.begin() + index, std::move(second));
    setProject(std::move(project));

    setPrimaryLayerID(secondID);
    setSelectedLayerIDs({secondID});
    compositionContentChanged();
    refreshViewer();
}

// Expands the primary layer, filters its properties to the set and selects the set's smallest id,
// or none for an empty set.
void AppState::reveal(const std::set<PropID>& props) {
    if (!primaryLayerID_) return;
    std::set<Uuid> expanded = expandedLayerIDs_;
    expanded.insert(*primaryLayerID_);
    setExpandedLayerIDs(std::move(expanded));
    setPropertyFilter(props);
    setSelectedProp(props.empty() ? std::nullopt : std::optional<PropID>(*props.begin()));
}

// Shows the keyframed transform properties. When none has keys, it shows every transform property
// for the layer's 2D or 3D set.
void AppState::revealKeyframed() {
    const Layer* layer = primaryLayer();
    if (!layer) return;
    const std::vector<PropID>& shown = transformProperties(layer->is3D);
    std::set<PropID> keyed;
    for (PropID id : shown)
        if (!layer->prop(id).keyframes.empty()) keyed.insert(id);
    reveal(keyed.empty() ? std::set<PropID>(shown.begin(), shown.end()) : keyed);
}

// Expands the layer and selects its first effect; with no effects, the effect selection is cleared
// and a status explains why.
void AppState::revealEffects() {
    const Layer* layer = primaryLayer();
    if (!layer) return;
    const bool none = layer->effects.empty();
    const std::optional<Uuid> first = none ? std::nullopt : std::optional<Uuid>(layer->effects.front().id);
    std::set<Uuid> expanded = expandedLayerIDs_;
    expanded.insert(layer->id);
    setExpandedLayerIDs(std::move(expanded));
    setSelectedEffectID(first);
    if (none) setStatus(QStringLiteral("This layer has no effects."));
}

void AppState::revealMasks() {
    const Layer* layer = primaryLayer();
    if (!layer) return;
    if (layer->masks.empty()) {
        setSelectedMaskID(std::nullopt);
        setStatus(QStringLiteral("This layer has no masks."));
        return;
    }
    setSelectedMaskID(layer->masks.front().id);
}

// Makes one updateLayer call per property, all under the add-key undo key. Each key is linear and
// takes the value the animation already has at the snapped time, so the value at that time stays
// the same.
void AppState::addKeys(const std::vector<PropID>& props) {
    for (PropID id : props) {
        // Looked up afresh for each property: the edit before may have replaced the project.
        const Layer* layer = primaryLayer();
        if (isThreeDOnly(id) && !(layer && layer->is3D)) continue;
        if (!primaryLayerID_) continue;
        const double t = snappedTime();
        updateLayer(*primaryLayerID_, QStringLiteral("add-key"), false, [&](Layer& edited) {
            AnimProp1 anim = edited.anim(id);
            anim.upsertKey(t, evaluateProp(anim, t, trackSeed(edited, TrackProp::transform(id))),
                           KeyInterpolation::linear);
            edited.setAnim(id, std::move(anim));
        });
    }
}

// With no key selected, it picks the key on the selected property, or on positionX, within half a
// frame of the playhead; at 30 fps that is 0.0167 s. Ease is then applied to whatever key is
// selected.
void AppState::easyEase() {
    const Layer* layer = primaryLayer();
    if (!layer) return;
    const PropID track = selectedProp_.value_or(PropID::positionX);
    if (!selectedKeyID_) {
        const Composition* comp = activeComposition();
        const double fps = comp ? std::max(1.0, comp->fps) : 30.0;
        if (auto key = layer->prop(track).keyNear(currentTime_, 0.5 / fps)) {
            setSelectedKeyID(key->id);
            setSelectedProp(track);
        }
    }
    applyInterpolation(KeyInterpolation::ease);
}

}  // namespace kavren
