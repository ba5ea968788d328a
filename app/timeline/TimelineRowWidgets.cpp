/*
 * Keeps one optional LaneRowFactory for property rows and one for key lanes, each a function-local
 * static that the setters replace. makePropertyRow and makeKeyLane ask the installed factory first
 * and fall back to a real PropertyRow or KeyTrackView when no factory is set or it returns null.
 */
#include "app/timeline/TimelineRowWidgets.h"

#include "app/timeline/KeyTrackView.h"
#include "app/timeline/PropertyRow.h"

namespace kavren::timeline {

namespace {

LaneRowFactory& propertyRowFactory() {
    static LaneRowFactory factory;
    return factory;
}

LaneRowFactory& keyLaneFactory() {
    static LaneRowFactory factory;
    return factory;
}

QWidget* fromFactory(const LaneRowFactory& factory, AppState& state, const Uuid& layerID, const TrackLane& lane,
                     QWidget* parent) {
    // An empty std::function is never called; it gives null, like a factory that declines.
    return factory ? factory(state, layerID, lane, parent) : nullptr;
}

}  // namespace

void setPropertyRowFactory(LaneRowFactory factory) { propertyRowFactory() = std::move(factory); }
void setKeyLaneFactory(LaneRowFactory factory) { keyLaneFactory() = std::move(factory); }

QWidget* makePropertyRow(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent) {
    if (QWidget* made = fromFactory(propertyRowFactory(), state, layerID, lane, parent)) return made;
    return new PropertyRow(state, layerID, lane, parent);
}

QWidget* makeKeyLane(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent) {
    if (QWidget* made = fromFactory(keyLaneFactory(), state, layerID, lane, parent)) return made;
    return new KeyTrackView(state, layerID, lane, parent);
}

}  // namespace kavren::timeline
