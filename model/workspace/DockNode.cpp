/*
 * Holds the dock layout as an immutable tree of tab groups and split boxes. Splits keep their
 * children behind shared pointers to const nodes, so copying a tree shares its subtrees. The
 * public constructors normalise input: duplicate tabs are dropped, the selection is kept valid and
 * ratios are clamped. asStored keeps values as given. collapsed prunes empty branches, and panels
 * and skeleton walk the tree depth-first, first child before second.
 */
#include "model/workspace/DockNode.h"

#include <algorithm>
#include <cmath>

namespace kavren {

namespace {

// NaN maps to the lower bound. For example, 1.2 becomes 0.85 and 0.05 becomes 0.15.
double clampedRatio(double ratio) {
    if (std::isnan(ratio)) return 0.15;
    return std::min(std::max(ratio, 0.15), 0.85);
}

void appendPanels(const DockNode& node, std::vector<PanelID>& out) {
    if (const auto* group = node.asGroup()) {
        out.insert(out.end(), group->tabs.begin(), group->tabs.end());
    } else {
        const auto& split = *node.asSplit();
        appendPanels(split.first(), out);
        appendPanels(split.second(), out);
    }
}

}  // namespace

// An empty group still selects the viewer, even though it holds no such tab.
TabGroup::TabGroup(Uuid groupID, std::vector<PanelID> given, std::optional<PanelID> choice)
    : id(groupID), tabs(unique(std::move(given))) {
    if (tabs.empty())
        selected = PanelID::viewer;
    else if (choice && holds(*choice))
        selected = *choice;
    else
        selected = tabs.front();
}

// Keeps the first occurrence and the original order: {viewer, timeline, viewer} becomes {viewer,
// timeline}.
std::vector<PanelID> TabGroup::unique(std::vector<PanelID> panels) {
    std::vector<PanelID> out;
    out.reserve(panels.size());
    for (const PanelID p : panels)
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
}

bool TabGroup::holds(PanelID panel) const { return std::find(tabs.begin(), tabs.end(), panel) != tabs.end(); }

SplitBox::SplitBox(Uuid splitID, DockAxis splitAxis, double share, DockNode first, DockNode second)
    : SplitBox(asStored(splitID, splitAxis, clampedRatio(share), std::move(first), std::move(second))) {}

// Skips the ratio clamp, so collapsed can rebuild a split with its id and ratio unchanged.
SplitBox SplitBox::asStored(Uuid id, DockAxis axis, double ratio, DockNode first, DockNode second) {
    SplitBox s;
    s.id = id;
    s.axis = axis;
    s.ratio = ratio;
    s.first_ = std::make_shared<const DockNode>(std::move(first));
    s.second_ = std::make_shared<const DockNode>(std::move(second));
    return s;
}

const DockNode& SplitBox::first() const { return *first_; }
const DockNode& SplitBox::second() const { return *second_; }

// Compares whole subtrees, not the shared pointers.
bool operator==(const SplitBox& a, const SplitBox& b) {
    return a.id == b.id && a.axis == b.axis && a.ratio == b.ratio && a.first() == b.first() && a.second() == b.second();
}

bool DockNode::isEmpty() const {
    if (const auto* group = asGroup()) return group->isEmpty();
    const auto& split = *asSplit();
    // A split counts as empty only when both of its sides are empty.
    return split.first().isEmpty() && split.second().isEmpty();
}

// Works bottom-up. A split with one empty side is replaced by the other side, dropping the split's
// id and ratio. When both sides are empty, the empty second side is returned.
DockNode DockNode::collapsed() const {
    const auto* split = asSplit();
    if (!split) return *this;
    DockNode first = split->first().collapsed();
    DockNode second = split->second().collapsed();
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return SplitBox::asStored(split->id, split->axis, split->ratio, std::move(first), std::move(second));
}

std::vector<PanelID> DockNode::panels() const {
    std::vector<PanelID> out;
    appendPanels(*this, out);
    return out;
}

// Gives the structure without ids, ratios or selection: a vertical split of two groups prints as
// "V([a|b]|[c])", with each tab's raw JSON value in place of the letters.
std::string DockNode::skeleton() const {
    if (const auto* group = asGroup()) {
        std::string out = "[";
        for (std::size_t i = 0; i < group->tabs.size(); ++i) {
            if (i > 0) out += '|';
            out += json::rawValue(group->tabs[i]);
        }
        return out + "]";
    }
    const auto& split = *asSplit();
    return std::string(split.axis == DockAxis::horizontal ? "H(" : "V(") + split.first().skeleton() + "|" +
           split.second().skeleton() + ")";
}

}  // namespace kavren
