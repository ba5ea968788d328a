#pragma once

#include <optional>

#include <QPoint>
#include <QSizeF>
#include <QString>

#include "model/core/Uuid.h"
#include "model/workspace/DockNode.h"
#include "model/workspace/PanelID.h"

class QMimeData;
class QWidget;

namespace kavren {

class WorkspaceStore;

// A panel in flight travels as its raw value in plain text; nothing else goes with it.
namespace panelDrag {

// The panel a dropped text names, by exact match of the raw values; nothing for any other text.
std::optional<PanelID> panelFromText(const QString& text);

// The drop handler shared by a group's tab bar (`center`) and its edge strips. No payload (no data,
// or no text): refused, returns false, nothing changes. Otherwise `dropAccepted` becomes true at
// once and the move is queued: acceptDrop when the text names a panel, nothing for any other text.
// Returns true.
bool take(WorkspaceStore& store, const QMimeData* data, const Uuid& groupID, DockEdge edge);

// Runs a panel drag from `source` (a tab, a floating window's header): `dragging` = panel and
// `dropAccepted` = false, then the platform's drag. Its loop eats the button's release, so
// finishDrag is queued when it returns. `size` is the panel's size where it starts (its group, its
// floating window), kept if the drag floats it.
void run(QWidget* source, WorkspaceStore& store, PanelID panel, QSizeF size);

// Whether a press at `press` that moved to `now` has gone far enough to start a drag.
bool farEnough(QPoint press, QPoint now);

// True while run() is inside the platform's drag loop.
bool inFlight();

// Takes a dock widget out of sight and deletes it later. While a drag is in flight the widget might
// be the drag's source, still on the stack under the drag loop, so it is detached and deleted only
// once the drag has returned.
void retire(QWidget* widget);

}  // namespace panelDrag

}  // namespace kavren
