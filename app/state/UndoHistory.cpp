// Undo and redo by whole-project snapshots.

#include <algorithm>

#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "model/project/Tracks.h"

namespace kavren {

void AppState::pushUndo(const QString& key) {
    undoStack_.push_back(project_);
    // Read at every push, so a changed preference takes effect at the next edit. One snapshot at
    // most goes per push: a stack longer than a lowered limit keeps its length from then on.
    const std::int64_t limit = std::max<std::int64_t>(seams_.preferences->data().undoLevels, 1);
    if (std::int64_t(undoStack_.size()) > limit) undoStack_.erase(undoStack_.begin());
    redoStack_.clear();
    undoKey_ = key;
    undoTime_ = now();
}

void AppState::coalesceUndo(const QString& key) {
    const double t = now();
    if (key == undoKey_ && t - undoTime_ < kUndoMergeSeconds) {
        undoTime_ = t;
        return;
    }
    pushUndo(key);
}

void AppState::undo() { restoreSnapshot(undoStack_, redoStack_); }

void AppState::redo() { restoreSnapshot(redoStack_, undoStack_); }

void AppState::restoreSnapshot(std::vector<Project>& from, std::vector<Project>& to) {
    if (from.empty()) return;
    Project snapshot = std::move(from.back());
    from.pop_back();
    // Never trimmed here, not even the undo stack.
    to.push_back(project_);
    // Queue changes record no step of their own, so the queue as it stands now is the true one: a
    // snapshot's copy would drop entries added since and bring back statuses of exports long ended.
    snapshot.renderQueue = project_.renderQueue;
    settleOrphanRenders(snapshot);
    setProject(std::move(snapshot));
    // Forgetting the key keeps a quick edit right after this from merging into the snapshot that
    // was just restored, which would leave that edit without an undo step and keep a stale redo.
    undoKey_.clear();
    pruneSelection();
    compositionContentChanged();
    refreshViewer();
}

void AppState::pruneSelection() {
    std::set<Uuid> layerIDs;
    if (const Composition* comp = activeComposition())
        for (const Layer& layer : comp->layers) layerIDs.insert(layer.id);

    std::set<Uuid> selected;
    std::ranges::set_intersection(selectedLayerIDs_, layerIDs, std::inserter(selected, selected.end()));
    setSelectedLayerIDs(std::move(selected));
    // A primary layer still in the composition stays primary even when it is no longer selected.
    if (primaryLayerID_ && !layerIDs.contains(*primaryLayerID_)) {
        setPrimaryLayerID(selectedLayerIDs_.empty() ? std::nullopt : std::optional<Uuid>(*selectedLayerIDs_.begin()));
    }

    // Keys survive only on the tracks the primary layer shows: its transform properties and its
    // camera's zoom, focus and aperture.
    std::set<Uuid> keyIDs;
    if (const Layer* layer = primaryLayer()) {
        std::vector<TrackProp> tracks;
        for (PropID id : transformProperties(layer->is3D)) tracks.push_back(TrackProp::transform(id));
        tracks.insert(tracks.end(), {TrackProp::cameraZoom(), TrackProp::cameraFocus(), TrackProp::cameraAperture()});
        for (const TrackProp& track : tracks)
            if (auto anim = readTrack(*layer, track))
                for (const AnimProp1::Key& key : anim->keyframes)
                    if (selectedKeyIDs_.contains(key.id)) keyIDs.insert(key.id);
    }
    setSelectedKeyIDs(std::move(keyIDs));
    if (selectedKeyID_ && !selectedKeyIDs_.contains(*selectedKeyID_)) {
        setSelectedKeyID(selectedKeyIDs_.empty() ? std::nullopt : std::optional<Uuid>(*selectedKeyIDs_.begin()));
    }
}

}  // namespace kavren
