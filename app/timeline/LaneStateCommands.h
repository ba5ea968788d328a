#pragma once

#include "app/state/AppState.h"
#include "app/timeline/LaneController.h"
#include "model/project/Tracks.h"

namespace kavren::timeline {

// The lane's requests answered by the editor state, for one layer and track. Holds the state by
// reference: the lane that owns it lives no longer than the state it was built over.
class LaneStateCommands final : public LaneCommands {
public:
    LaneStateCommands(AppState& state, const Uuid& layerID, const TrackProp& track)
        : state_(state), layerID_(layerID), track_(track) {}

    void clickKey(const Uuid& keyID, bool additive) override;
    void beginKeyValueEdit(const Uuid& keyID) override;
    void beginKeyDrag(const Uuid& keyID, bool copying) override;
    void updateKeyDrag(double deltaPixels, bool snap) override;
    void endKeyDrag() override;
    void focusTrack() override;
    std::optional<AnimProp1> storedTrack() const override;
    std::set<Uuid> selectedKeyIDs() const override;
    void selectKeys(const std::set<Uuid>& ids) override;
    void setSelectedInterpolation(KeyInterpolation mode) override;
    void setSelectedEase(bool incoming, bool outgoing) override;
    void deleteSelectedKeys() override;

private:
    AppState& state_;
    Uuid layerID_;
    TrackProp track_;
};

}  // namespace kavren::timeline
