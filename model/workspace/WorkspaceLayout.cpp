/*
 * Constructs layouts and gathers the panels they show.
 */
#include "model/workspace/WorkspaceLayout.h"

#include <utility>

namespace kavren {

// Only the tree is normalized here; fromJson bypasses this constructor, so a loaded root may hold
// empty groups.
WorkspaceLayout::WorkspaceLayout(Uuid layoutID, std::string layoutName, bool shipped, const DockNode& tree,
                                 std::vector<FloatingFrame> frames)
    : id(layoutID),
      name(std::move(layoutName)),
      builtIn(shipped),
      root(tree.collapsed()),
      floating(std::move(frames)) {}

std::set<PanelID> WorkspaceLayout::openPanels() const {
    const auto docked = root.panels();
    // The set drops repeats, such as a panel both docked and floating, and orders the panels by
    // PanelID declaration order.
    std::set<PanelID> out(docked.begin(), docked.end());
    for (const auto& frame : floating) out.insert(frame.panel);
    return out;
}

}  // namespace kavren
