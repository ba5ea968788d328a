/*
 * Checks the layout editing operations on a fixed three-group tree, built by the helpers below
 * with known node ids. Each operation returns a new layout, and each case compares it with an
 * expected tree built from the same helpers. Where an operation creates nodes, the expected tree
 * holds them as fresh(1) and fresh(2). Floating frames stay a separate list next to the tree: some
 * cases check that a panel moves between that list and the dock, and others check that the list is
 * carried through unchanged.
 */
#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "model/workspace/WorkspaceLayout.h"
#include "tests/model/workspace/WorkspaceFixtures.h"

namespace kavren {
namespace workspace_layout_ops_tests {

using namespace fixtures;
using enum PanelID;

// The "Default" shape with fixed ids:
// V#1 0.58 (H#2 0.30 ([project|effects|effectControls]#10 | [viewer]#11) | [timeline]#12)
DockNode projects(std::vector<PanelID> tabs = {project, effects, effectControls}, std::optional<PanelID> sel = {}) {
    // The helpers take the parts they hold as defaulted arguments, so an expected layout can
    // restate the standard tree with one subtree swapped: tree(upper(), timelines({timeline,
    // info}, info)) differs from standard() only in group 12.
    return group(nid(10), std::move(tabs), sel);
}
DockNode viewers(std::vector<PanelID> tabs = {viewer}, std::optional<PanelID> sel = {}) {
    return group(nid(11), std::move(tabs), sel);
}
DockNode timelines(std::vector<PanelID> tabs = {timeline}, std::optional<PanelID> sel = {}) {
    return group(nid(12), std::move(tabs), sel);
}
DockNode upper(DockNode left = projects(), DockNode right = viewers()) {
    return hsplit(nid(2), 0.30, std::move(left), std::move(right));
}
DockNode tree(DockNode top = upper(), DockNode bottom = timelines()) {
    return vsplit(nid(1), 0.58, std::move(top), std::move(bottom));
}
WorkspaceLayout standard(std::vector<FloatingFrame> floating = {}) { return layoutOf(tree(), std::move(floating)); }

using Case = OpCase<WorkspaceLayout>;
// Each case below lists a description, a starting layout, the operation applied to it and the
// layout it must produce.
constexpr auto run = &runCases<WorkspaceLayout>;

TEST(WorkspaceLayout, Contains) {
    EXPECT_TRUE(standard().contains(viewer));
    EXPECT_FALSE(standard().contains(info));
    EXPECT_TRUE(standard({frame(nid(30), info)}).contains(info));
}

TEST(WorkspaceLayout, Opening) {
    // A tree with no project group, used for the fallback cases where a panel's preferred group is
    // missing.
    const auto minimal = layoutOf(vsplit(nid(1), 0.62, viewers(), timelines()));
    // Each panel goes to a preferred place: info, align and character join the project group,
    // renderQueue joins the timeline group, and inspector gets a new group in a 0.5 split to the
    // right of the viewer. When that target is missing, the panel joins the first group in the
    // tree. A panel that is already docked is only selected, and a floating one leaves the layout
    // unchanged.
    run({
        {"info joins the project group", standard(), [](auto& l) { return l.opening(info); },
         layoutOf(tree(upper(projects({project, effects, effectControls, info}, info))))},
        {"align joins the project group", standard(), [](auto& l) { return l.opening(align); },
         layoutOf(tree(upper(projects({project, effects, effectControls, align}, align))))},
        {"inspector right of the viewer", standard(), [](auto& l) { return l.opening(inspector); },
         layoutOf(tree(upper(projects(), hsplit(fresh(1), 0.5, viewers(), group(fresh(2), {inspector})))))},
        {"render queue joins the timeline", standard(), [](auto& l) { return l.opening(renderQueue); },
         layoutOf(tree(upper(), timelines({timeline, renderQueue}, renderQueue)))},
        {"render queue without a timeline group goes to the first group", layoutOf(upper()),
         [](auto& l) { return l.opening(renderQueue); },
         layoutOf(upper(projects({project, effects, effectControls, renderQueue}, renderQueue)))},
        {"character without a project group goes to the first group", minimal,
         [](auto& l) { return l.opening(character); },
         layoutOf(vsplit(nid(1), 0.62, viewers({viewer, character}, character), timelines()))},
        {"inspector without a viewer group goes to the first group", layoutOf(projects()),
         [](auto& l) { return l.opening(inspector); },
         layoutOf(projects({project, effects, effectControls, inspector}, inspector))},
        {"effects goes to the first group", minimal, [](auto& l) { return l.opening(effects); },
         layoutOf(vsplit(nid(1), 0.62, viewers({viewer, effects}, effects), timelines()))},
        {"docked: only brought to the front", standard(), [](auto& l) { return l.opening(effects); },
         layoutOf(tree(upper(projects({project, effects, effectControls}, effects))))},
        {"floating: unchanged", standard({frame(nid(30), info)}), [](auto& l) { return l.opening(info); },
         standard({frame(nid(30), info)})},
        {"into the one empty group", layoutOf(group(nid(20), {})), [](auto& l) { return l.opening(timeline); },
         layoutOf(group(nid(20), {timeline}))},
        {"the floating list is kept", standard({frame(nid(30), align)}), [](auto& l) { return l.opening(info); },
         layoutOf(tree(upper(projects({project, effects, effectControls, info}, info))), {frame(nid(30), align)})},
    });
}

TEST(WorkspaceLayout, SelectingAndClosing) {
    // Two floating panels, so the closing cases can check that only the named frame is dropped.
    const auto floats = standard({frame(nid(30), info), frame(nid(31), align)});
    // Selecting only changes which tab is chosen, even where an empty group sits beside it.
    // Closing the last tab of a group removes the group and its split, and the sibling takes the
    // split's place. When the removed tab is the only docked panel, the group stays with no tabs.
    // Closing a panel that is not open returns the input unchanged.
    run({
        {"selecting", standard(), [](auto& l) { return l.selecting(effectControls); },
         layoutOf(tree(upper(projects({project, effects, effectControls}, effectControls))))},
        {"selecting a panel not docked", floats, [](auto& l) { return l.selecting(info); }, floats},
        {"selecting does not collapse", layoutOf(hsplit(nid(2), 0.5, group(nid(20), {}), viewers({viewer, info}))),
         [](auto& l) { return l.selecting(info); },
         layoutOf(hsplit(nid(2), 0.5, group(nid(20), {}), viewers({viewer, info}, info)))},
        {"closing a tab", standard(), [](auto& l) { return l.closing(effects); },
         layoutOf(tree(upper(projects({project, effectControls}))))},
        {"closing the only tab of a group: the sibling takes the split's place", standard(),
         [](auto& l) { return l.closing(viewer); }, layoutOf(tree(projects()))},
        {"closing a floating panel", floats, [](auto& l) { return l.closing(info); },
         standard({frame(nid(31), align)})},
        {"closing the last docked panel", layoutOf(viewers()), [](auto& l) { return l.closing(viewer); },
         layoutOf(group(nid(11), {}, viewer))},
        {"closing a panel that is not open", floats, [](auto& l) { return l.closing(preview); }, floats},
    });
}

TEST(WorkspaceLayout, Moving) {
    // Indexes are clamped into the target's tab list: 99 and no index both append, and -1 inserts
    // at the front. A floating or closed panel can be moved into a group too. A target id that is
    // unknown, or that names a split rather than a group, leaves the layout unchanged.
    run({
        {"own group, index 0", standard(), [](auto& l) { return l.moving(effectControls, nid(10), 0); },
         layoutOf(tree(upper(projects({effectControls, project, effects}, effectControls))))},
        {"own group, index 99", standard(), [](auto& l) { return l.moving(project, nid(10), 99); },
         layoutOf(tree(upper(projects({effects, effectControls, project}, project))))},
        {"own group, no index", standard(), [](auto& l) { return l.moving(project, nid(10)); },
         layoutOf(tree(upper(projects({effects, effectControls, project}, project))))},
        {"own group, negative index", standard(), [](auto& l) { return l.moving(effectControls, nid(10), -1); },
         layoutOf(tree(upper(projects({effectControls, project, effects}, effectControls))))},
        {"the only tab of a group: its split goes, the sibling keeps its id", standard(),
         [](auto& l) { return l.moving(viewer, nid(10)); },
         layoutOf(tree(projects({project, effects, effectControls, viewer}, viewer)))},
        {"to another group at an index", standard(), [](auto& l) { return l.moving(timeline, nid(11), 0); },
         layoutOf(upper(projects(), viewers({timeline, viewer}, timeline)))},
        {"a floating panel", standard({frame(nid(30), info)}), [](auto& l) { return l.moving(info, nid(12)); },
         layoutOf(tree(upper(), timelines({timeline, info}, info)))},
        {"a closed panel", standard(), [](auto& l) { return l.moving(align, nid(11)); },
         layoutOf(tree(upper(projects(), viewers({viewer, align}, align))))},
        {"unknown group", standard(), [](auto& l) { return l.moving(effects, nid(99)); }, standard()},
        {"a split id names no group", standard(), [](auto& l) { return l.moving(effects, nid(1)); }, standard()},
        {"into an empty group inside a split (a hand-edited file)",
         layoutOf(hsplit(nid(2), 0.5, group(nid(20), {}), viewers({viewer, info}))),
         [](auto& l) { return l.moving(info, nid(20)); },
         layoutOf(hsplit(nid(2), 0.5, group(nid(20), {info}), viewers()))},
    });
}

TEST(WorkspaceLayout, Splitting) {
    // A split wraps the target group with a new 0.5 split and puts the panel in a new group on the
    // named edge. When the panel is the target's only tab, the result is a single new group where
    // the old one was.
    run({
        {"a tab of another group below the viewer", standard(),
         [](auto& l) { return l.splitting(nid(11), timeline, DockEdge::bottom); },
         layoutOf(upper(projects(), vsplit(fresh(1), 0.5, viewers(), group(fresh(2), {timeline}))))},
        {"a tab of its own group on top of it", standard(),
         [](auto& l) { return l.splitting(nid(10), effects, DockEdge::top); },
         layoutOf(tree(upper(vsplit(fresh(1), 0.5, group(fresh(2), {effects}), projects({project, effectControls})))))},
        {"by its only tab: a new group in the same place", standard(),
         [](auto& l) { return l.splitting(nid(11), viewer, DockEdge::left); },
         layoutOf(tree(upper(projects(), group(fresh(2), {viewer}))))},
        {"a floating panel on the right", standard({frame(nid(30), info)}),
         [](auto& l) { return l.splitting(nid(12), info, DockEdge::right); },
         layoutOf(tree(upper(), hsplit(fresh(1), 0.5, timelines(), group(fresh(2), {info}))))},
        {"a closed panel on the left", standard(), [](auto& l) { return l.splitting(nid(12), align, DockEdge::left); },
         layoutOf(tree(upper(), hsplit(fresh(1), 0.5, group(fresh(2), {align}), timelines())))},
        {"unknown group", standard(), [](auto& l) { return l.splitting(nid(99), info, DockEdge::left); }, standard()},
        {"a group that vanishes when the panel is closed",
         layoutOf(hsplit(nid(2), 0.5, group(nid(20), {}), viewers({viewer, info}))),
         [](auto& l) { return l.splitting(nid(20), info, DockEdge::left); },
         layoutOf(hsplit(nid(2), 0.5, group(nid(20), {}), viewers({viewer, info})))},
    });
    // Splitting on the center edge must give the same result as moving into that group, whether
    // the panel is docked in another group, the only tab of its group, floating, or already in the
    // target.
    for (const auto panel : {effects, viewer, info, timeline}) {
        SCOPED_TRACE(json::rawValue(panel));
        EXPECT_EQ(standard({frame(nid(30), info)}).splitting(nid(12), panel, DockEdge::center),
                  standard({frame(nid(30), info)}).moving(panel, nid(12)));
    }
}

TEST(WorkspaceLayout, FloatingAndDocking) {
    // Floating a panel removes it from the dock and appends a new frame with the given position.
    // Floating an already floating panel drops its old frame and appends a new one at the end.
    // Docking takes a panel from its frame and adds it, selected, to the named group. An unknown
    // group id leaves both the dock and the frame unchanged.
    run({
        {"floating a docked panel", standard(), [](auto& l) { return l.floatingPanel(viewer, 500, 300); },
         layoutOf(tree(projects()), {frame(fresh(1), viewer, 500, 300)})},
        {"floating again: a new frame at the end", standard({frame(nid(30), align), frame(nid(31), info)}),
         [](auto& l) { return l.floatingPanel(align, 10, 20); },
         standard({frame(nid(31), info), frame(fresh(1), align, 10, 20)})},
        {"floating the last docked panel", layoutOf(viewers()), [](auto& l) { return l.floatingPanel(viewer, 1, 2); },
         layoutOf(group(nid(11), {}), {frame(fresh(1), viewer, 1, 2)})},
        {"docking a floating panel", standard({frame(nid(30), info), frame(nid(31), align)}),
         [](auto& l) { return l.docking(info, nid(12)); },
         layoutOf(tree(upper(), timelines({timeline, info}, info)), {frame(nid(31), align)})},
        {"docking a floating panel into an unknown group", standard({frame(nid(30), info)}),
         [](auto& l) { return l.docking(info, nid(99)); }, standard({frame(nid(30), info)})},
        {"float then dock", standard(),
         [](auto& l) { return l.floatingPanel(effects, 1, 2).docking(effects, nid(10)); },
         layoutOf(tree(upper(projects({project, effectControls, effects}, effects))))},
        {"float the only tab then dock", standard(),
         [](auto& l) { return l.floatingPanel(viewer, 1, 2).docking(viewer, nid(12)); },
         layoutOf(tree(projects(), timelines({timeline, viewer}, viewer)))},
    });
    // Docking a panel that is not floating acts exactly like moving it, for a tab of another
    // group, a group's only tab and a closed panel alike.
    for (const auto panel : {effects, viewer, align}) {
        SCOPED_TRACE(json::rawValue(panel));
        EXPECT_EQ(standard().docking(panel, nid(12)), standard().moving(panel, nid(12)));
    }
}

TEST(WorkspaceLayout, SettingRatio) {
    // Builds the standard tree with both split ratios given, so each case states only the two
    // numbers it expects.
    const auto ratios = [](double outer, double inner) {
        return layoutOf(vsplit(nid(1), outer, hsplit(nid(2), inner, projects(), viewers()), timelines()));
    };
    // Ratios are clamped to 0.15..0.85 and NaN becomes 0.15: 0.05 on split 1 gives 0.15, and 0.95
    // on split 2 gives 0.85. Only the named split changes, and an unknown id returns the input
    // unchanged.
    run({
        {"below the range", standard(), [](auto& l) { return l.settingRatio(nid(1), 0.05); }, ratios(0.15, 0.30)},
        {"above the range", standard(), [](auto& l) { return l.settingRatio(nid(2), 0.95); }, ratios(0.58, 0.85)},
        {"not a number", standard(), [](auto& l) { return l.settingRatio(nid(2), std::nan("")); }, ratios(0.58, 0.15)},
        {"inside", standard(), [](auto& l) { return l.settingRatio(nid(1), 0.7); }, ratios(0.7, 0.30)},
        {"the split inside keeps its ratio", ratios(0.58, 0.9), [](auto& l) { return l.settingRatio(nid(1), 0.2); },
         ratios(0.2, 0.9)},
        {"unknown split", standard(), [](auto& l) { return l.settingRatio(nid(99), 0.2); }, standard()},
    });
}

TEST(WorkspaceLayout, OperationsKeepTheOtherMembers) {
    WorkspaceLayout start = standard({frame(nid(30), align)});
    start.name = "Mine";
    start.builtIn = true;
    // Every operation, including the ones that change nothing, must carry the layout's id, name
    // and builtIn flag through.
    for (const auto& result :
         {start.opening(info), start.closing(viewer), start.moving(viewer, nid(10)),
          start.splitting(nid(10), info, DockEdge::left), start.floatingPanel(info, 0, 0),
          start.docking(align, nid(10)), start.settingRatio(nid(1), 0.5), start.selecting(effects)}) {
        EXPECT_EQ(result.id, start.id);
        EXPECT_EQ(result.name, "Mine");
        EXPECT_TRUE(result.builtIn);
    }
}

}  // namespace workspace_layout_ops_tests
}  // namespace kavren
