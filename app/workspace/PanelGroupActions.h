#pragma once

#include <optional>
#include <vector>

#include <QSizeF>
#include <QString>

#include "model/workspace/DockNode.h"
#include "model/workspace/PanelID.h"
#include "model/workspace/WorkspaceLayout.h"

namespace kavren {

class WorkspaceStore;

// What a tab group's tabs and panel menu say and do. Every action but the graph-editor switch
// replaces the current layout with one layout operation and persists.
namespace panelGroup {

QString panelTitle(PanelID panel);
QString tabTip(PanelID panel);    // "<title>. Drag the tab to dock it, …"
QString closeTip(PanelID panel);  // "Close <title>"
inline const char* const kMenuTip = "Panel menu";
inline const char* const kEmptyHint = "Drag a panel tab here.";

// The panel shown in a group's body: its selection when that is among its tabs, else nothing
// (the body shows the hint).
std::optional<PanelID> frontPanel(const TabGroup& group);
// Whether the group's body shows the hint: it has no front panel, and a tab could come to it from
// somewhere, that is some panel of `layout` is open (a tab of any group, or a floating window, whose
// header drags like a tab). With every panel closed there is nothing to drag, so nothing is asked.
bool showsEmptyHint(const TabGroup& group, const WorkspaceLayout& layout);

enum class MenuAction { toggleGraph, undock, close };
struct MenuItem {
    MenuAction action;
    QString title;
    QString tip;
};
// The panel menu of a group whose selected panel is `selected`, top to bottom: the graph-editor
// switch only for the timeline (its label following `showGraph`), then Undock and Close.
std::vector<MenuItem> menuItems(PanelID selected, bool showGraph);
// Runs one menu item on the group's selected panel: the graph switch flips `showTimelineGraph`
// only; Undock floats the panel at (120, 80) at the group's size (`groupSize`), on screen; Close
// closes it.
void runMenuAction(WorkspaceStore& store, PanelID selected, MenuAction action,
                   std::optional<QSizeF> groupSize = std::nullopt);

// A click on a tab brings its panel to the front; its close button closes it, front or not.
void selectTab(WorkspaceStore& store, PanelID panel);
void closeTab(WorkspaceStore& store, PanelID panel);

}  // namespace panelGroup

}  // namespace kavren
