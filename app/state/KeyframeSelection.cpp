// Selecting keyframes on the timeline, dragging them along time (moving or copying, with
// snapping) and deleting them.

#include <algorithm>

#include "app/state/AppState.h"
#include "model/animation/KeyframeOps.h"

namespace kavren {

namespace {

// Shown by beginKeyDrag and assignTrack when the target layer is locked.
const QString kDragLockedText =
    QStringLiteral("Unlock the layer to move keyframes. The lock switch still turns it off.");

// Without a composition a drag still has somewhere to stop.
constexpr double kDragDurationWithoutComp = 10;

// Returns a copy of the first key with the id, in stored order, or none when no key has it.
std::optional<AnimProp1::Key> firstKeyWithID(const AnimProp1& prop, const Uuid& keyID) {
    for (const AnimProp1::Key& key : prop.keyframes)
        if (key.id == keyID) return key;
    return std::nullopt;
}

// The smallest id by the set's ordering, not the one clicked first; none for an empty set.
std::optional<Uuid> firstMember(const std::set<Uuid>& ids) {
    return ids.empty() ? std::nullopt : std::optional<Uuid>(*ids.begin());
}

}  // namespace

// False when there is no active composition or the layer is not in it.
bool AppState::layerLockedInActiveComp(const Uuid& layerID) const {
    const Composition* comp = activeComposition();
    const Layer* layer = comp ? comp->layer(layerID) : nullptr;
    return layer && layer->locked;
}

// Plain clicks make the key the only selection, and additive clicks toggle it. The primary key
// becomes the smallest selected id. The playhead jumps to the clicked key's time, even when the
// toggle just removed that key.
void AppState::clickKey(const TrackProp& track, const Uuid& layerID, const Uuid& keyID, bool additive) {
    focusTrack(track, layerID);
    if (additive) {
        std::set<Uuid> ids = selectedKeyIDs_;
        // erase returns zero only when the key was absent: with {a, b} selected, clicking b leaves
        // {a} and clicking c gives {a, b, c}.
        if (!ids.erase(keyID)) ids.insert(keyID);
        setSelectedKeyIDs(std::move(ids));
    } else if (selectedKeyIDs_ != std::set<Uuid>{keyID}) {
        setSelectedKeyIDs({keyID});
    }
    setSelectedKeyID(firstMember(selectedKeyIDs_));
    if (const auto key = firstKeyWithID(trackAnim(track, layerID), keyID)) setCurrentTime(key->time);
}

void AppState::beginKeyDrag(const TrackProp& track, const Uuid& layerID, const Uuid& keyID, bool copying) {
    // While a drag is under way the snapshot exists, so repeated begin events in one gesture
    // record no second undo step.
    if (keyDragOriginal_) return;
    if (layerLockedInActiveComp(layerID)) {
        setStatus(kDragLockedText);
        return;
    }
    // Pressing a selected key drags the whole selection; an unselected key first becomes the sole
    // selection.
    if (!selectedKeyIDs_.contains(keyID)) {
        setSelectedKeyIDs({keyID});
        setSelectedKeyID(keyID);
    }
    focusTrack(track, layerID);

    const Composition* comp = activeComposition();
    const Layer* layer = comp ? comp->layer(layerID) : nullptr;
    if (!layer) return;
    std::optional<AnimProp1> original = readTrack(*layer, track);
    // Nothing is recorded, so the next drag event tries again.
    if (!original) return;

    // Only selected keys found on this track move, and the pressed key alone is the fallback.
    KeyframeOps::KeyIDs dragged;
    for (const AnimProp1::Key& key : original->keyframes)
        if (selectedKeyIDs_.contains(key.id)) dragged.insert(key.id);
    if (dragged.empty()) dragged = {keyID};

    // A copy drag moves the copies, which become the selection, while the originals keep their
    // times.
    if (copying) {
        AnimProp1 withCopies = *original;
        dragged = KeyframeOps::duplicateKeys(withCopies, dragged);
        // The step is taken before the copies are written, so one undo removes them with their move.
        updateLayer(layerID, QStringLiteral("copy-keys"), false,
                    [&](Layer& edited) { writeTrack(edited, track, withCopies); });
        setSelectedKeyIDs(dragged);
        setSelectedKeyID(firstMember(dragged));
        const Composition* after = activeComposition();
        const Layer* written = after ? after->layer(layerID) : nullptr;
        std::optional<AnimProp1> reread = written ? readTrack(*written, track) : std::nullopt;
        // The snapshot is re-read from the stored project, with the local copy as the fallback.
        original = reread ? std::move(reread) : std::move(withCopies);
    } else {
        pushUndo(QStringLiteral("move-keys"));
    }

    keyDragLayer_ = layerID;
    keyDragProp_ = track;
    keyDragIDs_ = std::move(dragged);
    // Written last, as this is the field the first guard tests.
    keyDragOriginal_ = std::move(original);
}

// Each event places keys from the start-of-drag snapshot, so deltaPixels is the total offset of
// the gesture. Pixels become seconds at no less than one pixel per second: 100 pixels at 50 pixels
// per second move keys 2 s. The 8-pixel snap reach is then 0.16 s, with the playhead as the snap
// target.
void AppState::updateKeyDrag(double deltaPixels, bool snap) {
    if (!keyDragLayer_ || !keyDragProp_ || !keyDragOriginal_) return;
    const double scale = std::max(1.0, pixelsPerSecond_);
    const Composition* comp = activeComposition();
    const double duration = comp ? comp->duration : kDragDurationWithoutComp;
    AnimProp1 placed = KeyframeOps::placingKeys(*keyDragOriginal_, keyDragIDs_, deltaPixels / scale, duration,
                                                {currentTime_}, snap, 8 / scale);
    // No undo step is recorded here; the one from beginKeyDrag covers the whole drag.
    assignTrack(*keyDragProp_, *keyDragLayer_, std::move(placed));
}

// Writes the track on a copy of the project without an undo step, unlike updateLayer, and refuses
// locked layers with a status.
void AppState::assignTrack(const TrackProp& track, const Uuid& layerID, AnimProp1 value) {
    if (layerLockedInActiveComp(layerID)) {
        setStatus(kDragLockedText);
        return;
    }
    const Composition* comp = activeComposition();
    const Layer* layer = comp ? comp->layer(layerID) : nullptr;
    if (!layer) return;
    // The indices are taken through the old pointers before setProject replaces what they point
    // into.
    const auto compIndex = project().compositions.indexOf(comp);
    const auto layerIndex = comp->layers.indexOf(layer);
    Project project = project_;
    writeTrack(project.compositions[compIndex].layers[layerIndex], track, std::move(value));
    setProject(std::move(project));
    compositionContentChanged();
    refreshViewer();
}

// Clearing keyDragOriginal_ is what lets the next beginKeyDrag start.
void AppState::endKeyDrag() {
    keyDragLayer_.reset();
    keyDragProp_.reset();
    keyDragIDs_.clear();
    keyDragOriginal_.reset();
    valueScrubBase_.reset();
}

// Acts only on the focused track of the primary layer, as one undo step.
void AppState::deleteSelectedKeys() {
    if (!trackFocus_ || !primaryLayerID_ || selectedKeyIDs_.empty()) return;
    const TrackProp track = *trackFocus_;
    const KeyframeOps::KeyIDs ids = selectedKeyIDs_;
    updateLayer(*primaryLayerID_, QStringLiteral("delete-keys"), false, [&](Layer& layer) {
        std::optional<AnimProp1> prop = readTrack(layer, track);
        if (!prop) return;
        KeyframeOps::deleteKeys(*prop, ids);
        writeTrack(layer, track, std::move(*prop));
    });
    // Also after a refused edit, so a second Delete cannot act on keys the user no longer sees chosen.
    setSelectedKeyIDs({});
    setSelectedKeyID(std::nullopt);
}

}  // namespace kavren
