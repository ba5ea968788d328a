#pragma once

// Where the timeline view gets the widgets of an expanded layer's lane rows. The defaults are
// blank placeholders; the property rows and the keyframe lanes install themselves here.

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

// The widgets the view places: the installed factory's, or the default when none is installed
// or it made none. The name column's default shows the lane's title; the lane's is blank.
QWidget* makePropertyRow(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent);
QWidget* makeKeyLane(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent);

}  // namespace kavren::timeline
