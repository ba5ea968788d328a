#pragma once

// The timeline's two widgets for one lane of an expanded layer, for the view that lays out the
// name column and the time column: the property row (or group title) and the keyframe lane (or
// blank spacer) at the same height. Both read the state afresh and follow its signals.

#include <QWidget>

#include "model/core/Uuid.h"
#include "model/project/TrackLanes.h"

namespace kavren {

class AppState;

namespace timeline {

QWidget* makePropertyRow(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent);
QWidget* makeKeyLane(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent);

}  // namespace timeline
}  // namespace kavren
