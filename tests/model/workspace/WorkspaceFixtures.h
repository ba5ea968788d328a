#pragma once

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "model/core/Uuid.h"
#include "model/workspace/DockNode.h"
#include "model/workspace/WorkspaceLayout.h"

// Dock trees built exactly as written (nothing repaired or collapsed), with fixed ids, so that a
// table row states its start and its expected value in full.
namespace kavren::fixtures {

// A fixed id per number: "00000000-0000-4000-8000-0000000000NN".
inline Uuid nid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *Uuid::parse(text);
}

// A group as stored; the selection defaults to the first tab, or `viewer` when there is none.
inline DockNode group(Uuid id, std::vector<PanelID> tabs, std::optional<PanelID> selected = std::nullopt) {
    TabGroup g;
    g.id = id;
    g.selected = selected ? *selected : tabs.empty() ? PanelID::viewer : tabs.front();
    g.tabs = std::move(tabs);
    return g;
}

inline DockNode hsplit(Uuid id, double ratio, DockNode first, DockNode second) {
    return SplitBox::asStored(id, DockAxis::horizontal, ratio, std::move(first), std::move(second));
}

inline DockNode vsplit(Uuid id, double ratio, DockNode first, DockNode second) {
    return SplitBox::asStored(id, DockAxis::vertical, ratio, std::move(first), std::move(second));
}

// A floated panel at (x, y) in the 420 × 320 frame that floating makes.
inline FloatingFrame frame(Uuid id, PanelID panel, double x = 120, double y = 80) {
    return {id, panel, x, y, 420, 320};
}

// A layout holding `root` as given (not collapsed), with a fixed id and name.
inline WorkspaceLayout layoutOf(DockNode root, std::vector<FloatingFrame> floating = {}) {
    WorkspaceLayout l;
    l.id = nid(900);
    l.name = "Test";
    l.root = std::move(root);
    l.floating = std::move(floating);
    return l;
}

}  // namespace kavren::fixtures
