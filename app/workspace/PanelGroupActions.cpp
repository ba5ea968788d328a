/*
 * Turns a group's tab and menu interactions into store calls. Titles and tips are built from the
 * panel's title text, and the front-panel and hint rules read a TabGroup. Each action either flips
 * the graph-editor flag or applies one new layout derived from the store's current one, by closing
 * or by selecting a panel.
 */
#include "app/workspace/PanelGroupActions.h"

#include <algorithm>

#include "app/workspace/WorkspaceStore.h"

namespace kavren::panelGroup {

QString panelTitle(PanelID panel) {
    const std::string_view text = title(panel);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString tabTip(PanelID panel) {
    return panelTitle(panel) +
           QStringLiteral(". Drag the tab to dock it, split a group, or drop it outside the window to float.");
}

QString closeTip(PanelID panel) { return QStringLiteral("Close ") + panelTitle(panel); }

std::optional<PanelID> frontPanel(const TabGroup& group) {
    // A selected value that is not among the tabs gives no front panel, even when tabs exist; an
    // empty tab list always gives none.
    if (std::find(group.tabs.begin(), group.tabs.end(), group.selected) == group.tabs.end()) return std::nullopt;
    return group.selected;
}

bool showsEmptyHint(const TabGroup& group, const WorkspaceLayout& layout) {
    return !frontPanel(group) && !layout.openPanels().empty();
}

std::vector<MenuItem> menuItems(PanelID selected, bool showGraph) {
    std::vector<MenuItem> items;
    // Only the timeline gets the graph switch, so every other panel's menu holds exactly two
    // items, Undock and Close.
    if (selected == PanelID::timeline) {
        items.push_back({MenuAction::toggleGraph,
                         showGraph ? QStringLiteral("Hide Graph Editor") : QStringLiteral("Show Graph Editor"),
                         QStringLiteral("Show or hide the graph editor under the timeline")});
    }
    items.push_back(
        {MenuAction::undock, QStringLiteral("Undock"), QStringLiteral("Float this panel in its own window")});
    items.push_back({MenuAction::close, QStringLiteral("Close"),
                     QStringLiteral("Close this panel. Open it again from the Window menu.")});
    return items;
}

void runMenuAction(WorkspaceStore& store, PanelID selected, MenuAction action, std::optional<QSizeF> groupSize) {
    // groupSize is passed to undock unchanged; it is nullopt when the caller gave none.
    switch (action) {
    case MenuAction::toggleGraph: store.setShowTimelineGraph(!store.showTimelineGraph()); return;
    case MenuAction::undock: store.undock(selected, groupSize); return;
    case MenuAction::close: store.applyLayout(store.current().closing(selected)); return;
    }
}

void selectTab(WorkspaceStore& store, PanelID panel) { store.applyLayout(store.current().selecting(panel)); }

void closeTab(WorkspaceStore& store, PanelID panel) { store.applyLayout(store.current().closing(panel)); }

}  // namespace kavren::panelGroup
