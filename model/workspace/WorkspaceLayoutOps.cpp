#include <algorithm>
#include <utility>

#include "model/workspace/WorkspaceLayout.h"

namespace kavren {

namespace {

WorkspaceLayout withRoot(WorkspaceLayout layout, DockNode root) {
    layout.root = std::move(root);
    return layout;
}

bool isFloating(const WorkspaceLayout& layout, PanelID panel) {
    return std::any_of(layout.floating.begin(), layout.floating.end(),
                       [&](const FloatingFrame& f) { return f.panel == panel; });
}

std::vector<FloatingFrame> withoutFrames(std::vector<FloatingFrame> frames, PanelID panel) {
    std::erase_if(frames, [&](const FloatingFrame& f) { return f.panel == panel; });
    return frames;
}

bool docks(const DockNode& root, PanelID panel) {
    const auto panels = root.panels();
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

// The usual place of a panel that is not open; the caller falls back on the first group.
DockNode placed(const DockNode& root, PanelID panel) {
    const auto joining = [&](PanelID anchor) {
        const auto group = root.group(anchor);
        return group ? root.inserting(panel, group->id) : root;
    };
    switch (panel) {
    case PanelID::info:
    case PanelID::preview:
    case PanelID::character:
    case PanelID::align: return joining(PanelID::project);
    case PanelID::inspector: {
        const auto group = root.group(PanelID::viewer);
        return group ? root.splitting(group->id, panel, DockEdge::right) : root;
    }
    case PanelID::renderQueue: return joining(PanelID::timeline);
    default: return root;
    }
}

}  // namespace

bool WorkspaceLayout::contains(PanelID panel) const { return openPanels().contains(panel); }

WorkspaceLayout WorkspaceLayout::opening(PanelID panel) const {
    if (contains(panel)) return selecting(panel);
    DockNode tree = placed(root, panel);
    // Every rule ends on the first group when its own place is missing. The render queue's rule
    // names none, and without one the Window menu's toggle would leave the panel closed.
    if (!docks(tree, panel)) tree = tree.insertingIntoFirstGroup(panel);
    return withRoot(*this, tree.collapsed().selecting(panel));
}

WorkspaceLayout WorkspaceLayout::selecting(PanelID panel) const { return withRoot(*this, root.selecting(panel)); }

WorkspaceLayout WorkspaceLayout::closing(PanelID panel) const {
    WorkspaceLayout out = withRoot(*this, root.removing(panel).collapsed());
    out.floating = withoutFrames(floating, panel);
    return out;
}

WorkspaceLayout WorkspaceLayout::moving(PanelID panel, const Uuid& groupID, std::optional<int> index) const {
    if (!root.group(groupID)) return *this;
    const auto holder = root.group(panel);
    if (holder && holder->id == groupID) return withRoot(*this, root.inserting(panel, groupID, index));
    // Taken out, put in, then collapsed: collapsing before the insertion (as closing does) would
    // drop a target that is an empty group inside a split (only a hand-edited file holds one) and
    // lose the panel. Wherever the tree is collapsed to begin with, the two orders agree.
    WorkspaceLayout out =
        withRoot(*this, root.removing(panel).inserting(panel, groupID, index).collapsed().selecting(panel));
    out.floating = withoutFrames(floating, panel);
    return out;
}

WorkspaceLayout WorkspaceLayout::splitting(const Uuid& groupID, PanelID panel, DockEdge edge) const {
    if (edge == DockEdge::center) return moving(panel, groupID);
    const auto target = root.group(groupID);
    if (!target) return *this;
    // Out of its own group without a collapse, so that group keeps its place even when emptied.
    WorkspaceLayout out = target->holds(panel) ? withRoot(*this, root.removing(panel)) : closing(panel);
    if (!out.root.group(groupID)) return *this;
    out.root = out.root.splitting(groupID, panel, edge).collapsed().selecting(panel);
    return out;
}

WorkspaceLayout WorkspaceLayout::floatingPanel(PanelID panel, double x, double y, double width, double height) const {
    WorkspaceLayout out = closing(panel);
    out.floating.push_back({Uuid::random(), panel, x, y, width, height});
    return out;
}

WorkspaceLayout WorkspaceLayout::docking(PanelID panel, const Uuid& groupID) const {
    if (!isFloating(*this, panel)) return moving(panel, groupID);
    // An unknown group would take the frame away and dock the panel nowhere: it would vanish.
    if (!root.group(groupID)) return *this;
    WorkspaceLayout out = withRoot(*this, root.inserting(panel, groupID).collapsed().selecting(panel));
    out.floating = withoutFrames(floating, panel);
    return out;
}

WorkspaceLayout WorkspaceLayout::settingRatio(const Uuid& splitID, double ratio) const {
    return withRoot(*this, root.settingRatio(splitID, ratio));
}

}  // namespace kavren
