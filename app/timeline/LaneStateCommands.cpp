/*
 * Answers each LaneCommands request from AppState. Calls that name a key or the track pass on the
 * layer and track this object was built for; the drag update, the drag end, the selection reads
 * and the edits on the selected keys pass through without them.
 */
#include "app/timeline/LaneStateCommands.h"

namespace kavren::timeline {

void LaneStateCommands::clickKey(const Uuid& keyID, bool additive) {
    state_.clickKey(track_, layerID_, keyID, additive);
}

void LaneStateCommands::beginKeyValueEdit(const Uuid& keyID) { state_.beginKeyValueEdit(track_, layerID_, keyID); }

void LaneStateCommands::beginKeyDrag(const Uuid& keyID, bool copying) {
    state_.beginKeyDrag(track_, layerID_, keyID, copying);
}

void LaneStateCommands::updateKeyDrag(double deltaPixels, bool snap) { state_.updateKeyDrag(deltaPixels, snap); }

void LaneStateCommands::endKeyDrag() { state_.endKeyDrag(); }

void LaneStateCommands::focusTrack() { state_.focusTrack(track_, layerID_); }

// Missing either an active composition or the layer gives none; a layer without the track is left
// to readTrack.
std::optional<AnimProp1> LaneStateCommands::storedTrack() const {
    const Composition* comp = state_.activeComposition();
    const Layer* layer = comp ? comp->layer(layerID_) : nullptr;
    return layer ? readTrack(*layer, track_) : std::nullopt;
}

std::set<Uuid> LaneStateCommands::selectedKeyIDs() const { return state_.selectedKeyIDs(); }

void LaneStateCommands::selectKeys(const std::set<Uuid>& ids) {
    state_.setSelectedKeyIDs(ids);
    // The current key is the smallest id in the set's order, not the key that was clicked; an
    // empty set clears it.
    state_.setSelectedKeyID(ids.empty() ? std::nullopt : std::optional<Uuid>(*ids.begin()));
}

void LaneStateCommands::setSelectedInterpolation(KeyInterpolation mode) { state_.setSelectedInterpolation(mode); }

void LaneStateCommands::setSelectedEase(bool incoming, bool outgoing) { state_.setSelectedEase(incoming, outgoing); }

void LaneStateCommands::deleteSelectedKeys() { state_.deleteSelectedKeys(); }

}  // namespace kavren::timeline
