/*
 * Builds the name column's row and the time column's lane for one lane; when a parent is given,
 * Qt's parent-child rule makes it the new widget's owner.
 */
#include "app/timeline/LaneRows.h"

#include "app/timeline/KeyTrackView.h"
#include "app/timeline/PropertyRow.h"

namespace kavren::timeline {

QWidget* makePropertyRow(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent) {
    return new PropertyRow(state, layerID, lane, parent);
}

QWidget* makeKeyLane(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent) {
    return new KeyTrackView(state, layerID, lane, parent);
}

}  // namespace kavren::timeline
