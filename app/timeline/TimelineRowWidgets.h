#pragma once

// Where the timeline view gets the widgets of an expanded layer's lane rows: the property row (or
// group title) and the keyframe lane (or blank spacer), at the same height. Tests may install
// their own.

#include <functional>

#include "model/core/Uuid.h"
#include "model/project/TrackLanes.h"

class QWidget;

namespace kavren {
class AppState;
}

namespace kavren::timeline {

// Makes the widget of one lane row of an expanded layer; the view sizes and places it.
using LaneRowFactory =
    std::function<QWidget*(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent)>;
void setPropertyRowFactory(LaneRowFactory factory);  // the name column's row
void setKeyLaneFactory(LaneRowFactory factory);      // the time column's lane (header lanes: a spacer)

// The widgets the view places: the installed factory's, or else the real property row and lane.
QWidget* makePropertyRow(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent);
QWidget* makeKeyLane(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent);

}  // namespace kavren::timeline
