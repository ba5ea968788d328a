/*
 * Holds the tree operations of DockNode, built from two recursive helpers: mapGroups rebuilds the
 * tree with every group passed through a function, and findGroup walks it depth first, `first`
 * before `second`, returning the first group a predicate accepts. The queries copy the found group
 * out. The edits rebuild splits with asStored, so their ratios are not clamped again; only
 * settingRatio walks the splits itself.
 */
#include <algorithm>
#include <utility>

#include "model/workspace/DockNode.h"

namespace kavren {

namespace {

// The tree with every group replaced by `leaf(group)`; the splits as stored.
template <class Leaf>
DockNode mapGroups(const DockNode& node, const Leaf& leaf) {
    if (const auto* group = node.asGroup()) return leaf(*group);
    const auto& split = *node.asSplit();
    // Rebuilt through asStored, not the constructor, so a stored ratio of 0.9 stays 0.9 instead of
    // becoming 0.85.
    return SplitBox::asStored(split.id, split.axis, split.ratio, mapGroups(split.first(), leaf),
                              mapGroups(split.second(), leaf));
}

template <class Match>
const TabGroup* findGroup(const DockNode& node, const Match& match) {
    if (const auto* group = node.asGroup()) return match(*group) ? group : nullptr;
    const auto& split = *node.asSplit();
    if (const auto* found = findGroup(split.first(), match)) return found;
    return findGroup(split.second(), match);
}

std::optional<TabGroup> copyOf(const TabGroup* group) { return group ? std::optional<TabGroup>(*group) : std::nullopt; }

void erase(std::vector<PanelID>& tabs, PanelID panel) {
    tabs.erase(std::remove(tabs.begin(), tabs.end(), panel), tabs.end());
}

}  // namespace

std::optional<TabGroup> DockNode::group(const Uuid& id) const {
    return copyOf(findGroup(*this, [&](const TabGroup& g) { return g.id == id; }));
}

std::optional<TabGroup> DockNode::group(PanelID containing) const {
    return copyOf(findGroup(*this, [&](const TabGroup& g) { return g.holds(containing); }));
}

TabGroup DockNode::firstGroup() const {
    // The predicate accepts every group, so this returns the leftmost group reached, even an empty
    // one.
    return *findGroup(*this, [](const TabGroup&) { return true; });
}

DockNode DockNode::inserting(PanelID panel, const Uuid& groupID, std::optional<int> index) const {
    return mapGroups(*this, [&](TabGroup g) {
        // Every group whose id matches is changed, not only the first one found.
        if (g.id != groupID) return g;
        // Removing the panel first makes the index count among the other tabs and keeps the panel
        // from appearing twice: with tabs [a, b, c], inserting b at 5 leaves [a, c], clamps 5 to 2
        // and gives [a, c, b].
        erase(g.tabs, panel);
        const auto count = static_cast<int>(g.tabs.size());
        const int at = index ? std::clamp(*index, 0, count) : count;
        g.tabs.insert(g.tabs.begin() + at, panel);
        g.selected = panel;
        return g;
    });
}

DockNode DockNode::insertingIntoFirstGroup(PanelID panel) const { return inserting(panel, firstGroup().id); }

DockNode DockNode::removing(PanelID panel) const {
    return mapGroups(*this, [&](TabGroup g) {
        erase(g.tabs, panel);
        if (g.tabs.empty())
            g.selected = PanelID::viewer;
        else if (!g.holds(g.selected))
            g.selected = g.tabs.front();
        return g;
    });
}

DockNode DockNode::selecting(PanelID panel) const {
    return mapGroups(*this, [&](TabGroup g) {
        if (g.holds(panel)) g.selected = panel;
        return g;
    });
}

DockNode DockNode::splitting(const Uuid& groupID, PanelID panel, DockEdge edge) const {
    return mapGroups(*this, [&](const TabGroup& g) -> DockNode {
        if (g.id != groupID) return g;
        // The center case appends the panel to this group alone, with no index.
        if (edge == DockEdge::center) return DockNode(g).inserting(panel, groupID);
        const TabGroup added(Uuid::random(), {panel}, panel);
        const auto axis = edge == DockEdge::left || edge == DockEdge::right ? DockAxis::horizontal : DockAxis::vertical;
        // Left and top put the new group first; top, for example, gives a vertical split with the
        // new group above.
        const bool addedFirst = edge == DockEdge::left || edge == DockEdge::top;
        return SplitBox(Uuid::random(), axis, 0.5, addedFirst ? added : g, addedFirst ? g : added);
    });
}

DockNode DockNode::settingRatio(const Uuid& splitID, double ratio) const {
    const auto* split = asSplit();
    if (!split) return *this;
    // Only the matching split goes through the clamping constructor, and its subtrees are not
    // searched further.
    if (split->id == splitID) return SplitBox(split->id, split->axis, ratio, split->first(), split->second());
    return SplitBox::asStored(split->id, split->axis, split->ratio, split->first().settingRatio(splitID, ratio),
                              split->second().settingRatio(splitID, ratio));
}

}  // namespace kavren
