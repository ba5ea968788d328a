#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/workspace/PanelID.h"

namespace kavren {

// A horizontal split puts its children side by side, `first` on the left; a vertical one stacks
// them, `first` above.
enum class DockAxis { horizontal, vertical };

template <>
struct json::EnumTraits<DockAxis> {
    static constexpr std::array<std::pair<DockAxis, std::string_view>, 2> cases{{
        {DockAxis::horizontal, "horizontal"},
        {DockAxis::vertical, "vertical"},
    }};
};

// Where a dragged panel is dropped on a tab group. Never part of the workspace file.
enum class DockEdge { center, left, right, top, bottom };

template <>
struct json::EnumTraits<DockEdge> {
    static constexpr std::array<std::pair<DockEdge, std::string_view>, 5> cases{{
        {DockEdge::center, "center"},
        {DockEdge::left, "left"},
        {DockEdge::right, "right"},
        {DockEdge::top, "top"},
        {DockEdge::bottom, "bottom"},
    }};
};

// A leaf of the dock tree: its tabs from left to right and the one in front.
struct TabGroup {
    Uuid id;
    std::vector<PanelID> tabs;
    PanelID selected = PanelID::viewer;  // an empty group still holds a value

    TabGroup() = default;
    // Repairs rather than rejects: repeated tabs are dropped, each panel keeping its first place;
    // a selection that is missing or not among the tabs becomes the first tab, or `viewer` when
    // there are no tabs.
    TabGroup(Uuid id, std::vector<PanelID> tabs, std::optional<PanelID> selected = std::nullopt);

    // The panels with every later repeat dropped, the order otherwise unchanged.
    static std::vector<PanelID> unique(std::vector<PanelID> panels);

    bool isEmpty() const { return tabs.empty(); }
    bool holds(PanelID panel) const;

    friend bool operator==(const TabGroup&, const TabGroup&) = default;
    // Taken as stored: repeated tabs and a selection that is not a tab stay.
    static TabGroup fromJson(const Json& j);
    Json toJson() const;
};

class DockNode;

// An inner node of the dock tree; `ratio` is the share of the length along the axis that goes to
// `first`. The children are immutable subtrees shared between copies, so copying a tree is cheap
// and never lets one copy change another.
class SplitBox {
public:
    Uuid id;
    DockAxis axis = DockAxis::horizontal;
    double ratio = 0.5;

    // Clamps the ratio to [0.15, 0.85]; NaN gives 0.15.
    SplitBox(Uuid id, DockAxis axis, double ratio, DockNode first, DockNode second);
    // Every member exactly as given: for values read from the file, and for trees rebuilt around a
    // split whose ratio must not be clamped again.
    static SplitBox asStored(Uuid id, DockAxis axis, double ratio, DockNode first, DockNode second);

    const DockNode& first() const;
    const DockNode& second() const;

    friend bool operator==(const SplitBox& a, const SplitBox& b);
    // Taken as stored: the ratio is not clamped.
    static SplitBox fromJson(const Json& j);
    Json toJson() const;

private:
    SplitBox() = default;

    std::shared_ptr<const DockNode> first_;
    std::shared_ptr<const DockNode> second_;
};

// A node of the dock tree: a split or a tab group. Equal when the case and its content are equal,
// ids included.
class DockNode {
public:
    DockNode() = default;  // one empty group with the nil id
    DockNode(TabGroup group) : node_(std::move(group)) {}
    DockNode(SplitBox split) : node_(std::move(split)) {}

    // The case: exactly one of the two is not null.
    const TabGroup* asGroup() const { return std::get_if<TabGroup>(&node_); }
    const SplitBox* asSplit() const { return std::get_if<SplitBox>(&node_); }

    // A group without tabs, or a split whose children are both empty.
    bool isEmpty() const;
    // The tree without empty groups inside splits: a split left with one non-empty side becomes
    // that side, and a tree of empty groups collapses to its last group. A surviving split keeps
    // its id, axis and ratio (not clamped again).
    DockNode collapsed() const;
    // The tabs of every group, depth first, `first` before `second`; repeats across groups stay.
    std::vector<PanelID> panels() const;
    // The shape as text, e.g. "V([viewer]|[timeline|renderQueue])"; ids, ratios, selections left out.
    std::string skeleton() const;

    // Searches go depth first, `first` before `second`; the first match wins.
    std::optional<TabGroup> group(const Uuid& id) const;
    std::optional<TabGroup> group(PanelID containing) const;
    TabGroup firstGroup() const;  // empty or not

    // The operations below return a new tree. Splits keep their id, axis and ratio, nothing is
    // collapsed, and an id that names no node changes nothing.

    // The panel put into the group `groupID` at `index` counted among the group's other tabs
    // (clamped to them; none: after the last) and selected there; other groups keep their tabs.
    DockNode inserting(PanelID panel, const Uuid& groupID, std::optional<int> index = std::nullopt) const;
    // The panel appended to the first group, also an empty one, and selected there.
    DockNode insertingIntoFirstGroup(PanelID panel) const;
    // The panel taken out of every group. A group keeps its id when emptied and selects `viewer`;
    // a group that loses its selected tab selects its first tab.
    DockNode removing(PanelID panel) const;
    // Every group that holds the panel brings it to the front.
    DockNode selecting(PanelID panel) const;
    // The group `groupID` replaced by a split (fresh id, ratio 0.5) of it and a new group (fresh
    // id) holding just the panel, on the side `edge` names; `center` inserts the panel instead.
    DockNode splitting(const Uuid& groupID, PanelID panel, DockEdge edge) const;
    // The split `splitID` with the ratio clamped as the split constructor clamps it.
    DockNode settingRatio(const Uuid& splitID, double ratio) const;

    friend bool operator==(const DockNode&, const DockNode&) = default;
    // An object with exactly one of "split" and "tabs", each wrapping its payload under "_0".
    static DockNode fromJson(const Json& j);
    Json toJson() const;

private:
    std::variant<TabGroup, SplitBox> node_;
};

}  // namespace kavren
