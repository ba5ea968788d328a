#pragma once

#include <optional>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "app/timeline/LaneController.h"
#include "app/timeline/LaneStateCommands.h"
#include "app/timeline/TimelineMetrics.h"
#include "model/project/TrackLanes.h"

namespace kavren::timeline {

// Whether a drag that starts with these modifiers held copies the keys: Ctrl or Alt. Window
// managers take Alt with the pointer to move the window, so Ctrl copies too, as file managers do;
// Ctrl means nothing else in the lane (Shift is the one that adds to the selection).
bool laneCopies(Qt::KeyboardModifiers mods);

// The time column's strip beside one lane of an expanded layer: for a property lane, the track's
// keys as diamonds with the playhead, and the pointer's gestures turned into editor commands
// through a LaneController; for a header lane, a spacer that only carries the playhead on. Time
// lies along x by the host's mapping (the time column's, margin and scroll included; without such a
// host, unscrolled at the state's zoom), read afresh for every paint and every event so that what
// is drawn and what is hit stay in step. Everything shown is read from the state at each paint, so
// a layer that is gone draws nothing.
class KeyTrackView : public QWidget {
public:
    KeyTrackView(AppState& state, const Uuid& layerID, const TrackLane& lane, QWidget* parent = nullptr);

    const LaneController& controller() const { return controller_; }
    // The menu shown by the last right press on a key, while it is open; for tests.
    QMenu* openMenu() const { return menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TimeAxis axis() const;
    // The stored keys of the track now (none when the layer or track is gone) and the zoom.
    LaneKeys lane() const;
    void feed(QMouseEvent* event, LaneInput::Kind kind, int clickCount);

    AppState& state_;
    Uuid layerID_;
    std::optional<TrackProp> track_;  // none for a header lane
    LaneStateCommands commands_;
    LaneController controller_;
    QPointer<QMenu> menu_;
};

}  // namespace kavren::timeline
