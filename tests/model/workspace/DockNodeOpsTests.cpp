/*
 * Tests the `DockNode` tree operations on a fixed three-group tree built from numbered ids. Each
 * operation returns a new tree, and `runCases` compares the result with an expected tree. Expected
 * trees use `fresh(n)` placeholders where an operation must mint ids, and `matches` checks that
 * those ids are new and distinct. Lookups by id find only groups, never splits, and lookups by
 * panel search depth first. Operations on an unknown id, or on an id of the wrong node kind,
 * return the tree unchanged.
 */
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "model/workspace/DockNode.h"
#include "tests/model/workspace/WorkspaceFixtures.h"

namespace kavren {
namespace dock_node_ops_tests {

using namespace fixtures;
using enum PanelID;

// V#1 0.58 (H#2 0.30 ([project|effects|effectControls]#10 | [viewer]#11) | [timeline|renderQueue]#12)
DockNode tree(DockNode projectGroup, DockNode viewerGroup, DockNode timelineGroup) {
    // Builds the tree from the comment above. The three group builders below fix group ids 10, 11
    // and 12 and let a case change only the tabs and selection.
    return vsplit(nid(1), 0.58, hsplit(nid(2), 0.30, std::move(projectGroup), std::move(viewerGroup)),
                  std::move(timelineGroup));
}
DockNode projects(std::vector<PanelID> tabs = {project, effects, effectControls}, std::optional<PanelID> sel = {}) {
    return group(nid(10), std::move(tabs), sel);
}
DockNode viewers(std::vector<PanelID> tabs = {viewer}, std::optional<PanelID> sel = {}) {
    return group(nid(11), std::move(tabs), sel);
}
DockNode timelines(std::vector<PanelID> tabs = {timeline, renderQueue}, std::optional<PanelID> sel = {}) {
    return group(nid(12), std::move(tabs), sel);
}
// The shared starting tree. Cases start from it and must leave it equal to itself when nothing
// should change.
const DockNode kStart = tree(projects(), viewers(), timelines());

TEST(DockNode, Searches) {
    // Lookup by id returns a group only. The split id 2 gives `nullopt` even though such a node
    // exists.
    EXPECT_EQ(kStart.group(nid(11)), *viewers().asGroup());
    EXPECT_EQ(kStart.group(nid(99)), std::nullopt);
    EXPECT_EQ(kStart.group(nid(2)), std::nullopt);  // a split's id names no group
    EXPECT_EQ(kStart.group(renderQueue)->id, nid(12));
    EXPECT_EQ(kStart.group(info), std::nullopt);
    EXPECT_EQ(kStart.firstGroup().id, nid(10));

    const DockNode twice = hsplit(nid(1), 0.5, vsplit(nid(2), 0.5, group(nid(3), {}), group(nid(4), {info})),
                                  group(nid(5), {info, viewer}));
    // `group(panel)` takes the first match in depth-first order, and `firstGroup` takes the
    // leftmost group even when it is empty.
    EXPECT_EQ(twice.group(info)->id, nid(4));  // depth first, first before second
    EXPECT_EQ(twice.firstGroup().id, nid(3));  // empty or not
    EXPECT_EQ(group(nid(7), {}).firstGroup().id, nid(7));
}

using Case = OpCase<DockNode>;
// `run` takes a list of `Case` rows: a name, a start tree, an operation and an expected tree.
constexpr auto run = &runCases<DockNode>;

TEST(DockNode, FreshIdsMustBeNewAndDistinct) {
    const auto start = layoutOf(kStart);
    EXPECT_TRUE(matches(start, start, start));
    // A placeholder cannot stand for id 11, because that id already appears in `start`.
    EXPECT_FALSE(matches(start, layoutOf(tree(projects(), group(fresh(1), {viewer}), timelines())), start));
    const auto pair = layoutOf(hsplit(nid(50), 0.5, group(nid(51), {viewer}), group(nid(52), {info})));
    EXPECT_TRUE(
        matches(pair, layoutOf(hsplit(fresh(1), 0.5, group(fresh(2), {viewer}), group(fresh(3), {info}))), start));
    // One placeholder number must name a single id, so `fresh(2)` cannot match both 51 and 52. The
    // next case shows that a different ratio also fails.
    EXPECT_FALSE(
        matches(pair, layoutOf(hsplit(fresh(1), 0.5, group(fresh(2), {viewer}), group(fresh(2), {info}))), start));
    EXPECT_FALSE(
        matches(pair, layoutOf(hsplit(fresh(1), 0.4, group(fresh(2), {viewer}), group(fresh(3), {info}))), start));
}

// The inserted panel becomes the selected tab. If the panel is already in the target group it is
// moved, and the index counts among the remaining tabs. The index is clamped to the range of those
// tabs. A panel in another group stays there, so it can appear twice.
TEST(DockNode, Inserting) {
    run({
        {"appended to another group", kStart, [](auto& n) { return n.inserting(info, nid(12)); },
         tree(projects(), viewers(), timelines({timeline, renderQueue, info}, info))},
        {"at index 0", kStart, [](auto& n) { return n.inserting(info, nid(12), 0); },
         tree(projects(), viewers(), timelines({info, timeline, renderQueue}, info))},
        {"own group: index among the other tabs", kStart, [](auto& n) { return n.inserting(project, nid(10), 1); },
         tree(projects({effects, project, effectControls}, project), viewers(), timelines())},
        {"own group: a large index appends", kStart, [](auto& n) { return n.inserting(project, nid(10), 99); },
         tree(projects({effects, effectControls, project}, project), viewers(), timelines())},
        {"own group: a negative index counts as 0", kStart,
         [](auto& n) { return n.inserting(effectControls, nid(10), -3); },
         tree(projects({effectControls, project, effects}, effectControls), viewers(), timelines())},
        {"other groups keep the panel", kStart, [](auto& n) { return n.inserting(viewer, nid(12)); },
         tree(projects(), viewers(), timelines({timeline, renderQueue, viewer}, viewer))},
        {"into an empty group", group(nid(5), {}), [](auto& n) { return n.inserting(align, nid(5)); },
         group(nid(5), {align})},
        {"unknown group", kStart, [](auto& n) { return n.inserting(info, nid(99)); }, kStart},
        {"a split id names no group", kStart, [](auto& n) { return n.inserting(info, nid(2)); }, kStart},
        {"first group", kStart, [](auto& n) { return n.insertingIntoFirstGroup(align); },
         tree(projects({project, effects, effectControls, align}, align), viewers(), timelines())},
        {"first group, also when empty", hsplit(nid(1), 0.5, group(nid(3), {}), group(nid(4), {viewer})),
         [](auto& n) { return n.insertingIntoFirstGroup(info); },
         hsplit(nid(1), 0.5, group(nid(3), {info}), group(nid(4), {viewer}))},
    });
}

// Removing deletes every occurrence. When the removed tab was selected, the group falls back to
// having no explicit selection, as the first-tab rule expects. A group that loses its last tab
// stays in the tree, empty, with viewer selected. Selecting updates every group that holds the
// panel.
TEST(DockNode, RemovingAndSelecting) {
    run({
        {"an unselected tab", kStart, [](auto& n) { return n.removing(effects); },
         tree(projects({project, effectControls}), viewers(), timelines())},
        {"the selected tab: the first tab takes over",
         tree(projects({project, effects, effectControls}, effects), viewers(), timelines()),
         [](auto& n) { return n.removing(effects); },
         tree(projects({project, effectControls}), viewers(), timelines())},
        {"the last tab: empty, selects viewer, kept in place", kStart, [](auto& n) { return n.removing(viewer); },
         tree(projects(), group(nid(11), {}, viewer), timelines())},
        {"every occurrence", group(nid(5), {info, viewer, info}, info), [](auto& n) { return n.removing(info); },
         group(nid(5), {viewer}, viewer)},
        {"a panel in no group", kStart, [](auto& n) { return n.removing(align); }, kStart},
        {"selecting", kStart, [](auto& n) { return n.selecting(effectControls); },
         tree(projects({project, effects, effectControls}, effectControls), viewers(), timelines())},
        {"selecting a panel in no group", kStart, [](auto& n) { return n.selecting(info); }, kStart},
        {"selecting in every group that holds it",
         hsplit(nid(1), 0.5, group(nid(3), {viewer, info}), group(nid(4), {info, align}, align)),
         [](auto& n) { return n.selecting(info); },
         hsplit(nid(1), 0.5, group(nid(3), {viewer, info}, info), group(nid(4), {info, align}, info))},
    });
}

// Splitting a group wraps it with the new panel's group in a split of ratio 0.5. Both new nodes
// get fresh ids. Left and right make a horizontal split and top and bottom a vertical one, with
// the new panel on the named side. Center inserts into the group instead.
TEST(DockNode, Splitting) {
    run({
        {"right", kStart, [](auto& n) { return n.splitting(nid(11), inspector, DockEdge::right); },
         tree(projects(), hsplit(fresh(1), 0.5, viewers(), group(fresh(2), {inspector})), timelines())},
        {"left", kStart, [](auto& n) { return n.splitting(nid(11), inspector, DockEdge::left); },
         tree(projects(), hsplit(fresh(1), 0.5, group(fresh(2), {inspector}), viewers()), timelines())},
        {"top", kStart, [](auto& n) { return n.splitting(nid(12), info, DockEdge::top); },
         tree(projects(), viewers(), vsplit(fresh(1), 0.5, group(fresh(2), {info}), timelines()))},
        {"bottom", kStart, [](auto& n) { return n.splitting(nid(12), info, DockEdge::bottom); },
         tree(projects(), viewers(), vsplit(fresh(1), 0.5, timelines(), group(fresh(2), {info})))},
        {"center inserts", kStart, [](auto& n) { return n.splitting(nid(11), info, DockEdge::center); },
         tree(projects(), viewers({viewer, info}, info), timelines())},
        {"unknown group", kStart, [](auto& n) { return n.splitting(nid(99), info, DockEdge::left); }, kStart},
        {"a split id names no group", kStart, [](auto& n) { return n.splitting(nid(2), info, DockEdge::left); },
         kStart},
    });
}

// Ratios are clamped to 0.15–0.85, and NaN becomes 0.15. Only the targeted split changes, so an
// inner stored ratio of 0.99 stays as it is.
TEST(DockNode, SettingRatio) {
    const auto withRatios = [](double outer, double inner) {
        return vsplit(nid(1), outer, hsplit(nid(2), inner, projects(), viewers()), timelines());
    };
    run({
        {"below the range", kStart, [](auto& n) { return n.settingRatio(nid(1), 0.05); }, withRatios(0.15, 0.30)},
        {"above the range", kStart, [](auto& n) { return n.settingRatio(nid(2), 0.95); }, withRatios(0.58, 0.85)},
        {"inside", kStart, [](auto& n) { return n.settingRatio(nid(2), 0.4); }, withRatios(0.58, 0.4)},
        {"not a number", kStart, [](auto& n) { return n.settingRatio(nid(1), std::nan("")); }, withRatios(0.15, 0.30)},
        {"a split inside keeps its stored ratio", withRatios(0.58, 0.99),
         [](auto& n) { return n.settingRatio(nid(1), 0.5); }, withRatios(0.5, 0.99)},
        {"unknown split", kStart, [](auto& n) { return n.settingRatio(nid(99), 0.5); }, kStart},
        {"a group id names no split", kStart, [](auto& n) { return n.settingRatio(nid(11), 0.5); }, kStart},
    });
}

}  // namespace dock_node_ops_tests
}  // namespace kavren
