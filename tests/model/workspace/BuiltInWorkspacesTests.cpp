/*
 * Checks the four built-in workspace layouts: their split tree, ratios, tabs and selected tab.
 * Each call must mint new ids, which the `fresh(n)` placeholders in the expected layouts express.
 * `matches` only accepts ids that are not already in its third argument. The tests also cover the
 * layout's skeleton string, the exact name lookup in `WorkspaceLayout::named` and its fallback to
 * "Default", and `opening` a panel that a layout leaves out.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "model/workspace/WorkspaceLayout.h"
#include "tests/model/workspace/WorkspaceFixtures.h"

namespace kavren {
namespace built_in_workspaces_tests {

using namespace fixtures;
using enum PanelID;

// A built-in layout as expected, with a placeholder for every id.
WorkspaceLayout expectedLayout(const char* name, DockNode root) {
    // Expected layouts use `fresh` placeholders instead of concrete ids, so `matches` can require
    // new, distinct ids for the layout, splits and groups.
    WorkspaceLayout l = layoutOf(std::move(root));
    l.id = fresh(1);
    l.name = name;
    l.builtIn = true;
    return l;
}

TEST(BuiltInWorkspaces, Layouts) {
    struct Case {
        const char* name;
        std::function<WorkspaceLayout()> build;
        WorkspaceLayout expected;
        const char* skeleton;
    };
    const Case cases[] = {
        {"Default", WorkspaceLayout::standard,
         expectedLayout("Default",
                        vsplit(fresh(2), 0.58,
                               hsplit(fresh(3), 0.30, group(fresh(4), {project, effects, effectControls}, project),
                                      group(fresh(5), {viewer})),
                               group(fresh(6), {timeline}))),
         "V(H([project|effects|effectControls]|[viewer])|[timeline])"},
        {"Animation", WorkspaceLayout::animation,
         expectedLayout("Animation", vsplit(fresh(2), 0.40,
                                            hsplit(fresh(3), 0.26, group(fresh(4), {project, character}, character),
                                                   group(fresh(5), {viewer})),
                                            group(fresh(6), {timeline}))),
         "V(H([project|character]|[viewer])|[timeline])"},
        {"Effects", WorkspaceLayout::effects,
         expectedLayout("Effects",
                        vsplit(fresh(2), 0.56,
                               hsplit(fresh(3), 0.32, group(fresh(4), {effects, effectControls}, effectControls),
                                      group(fresh(5), {viewer})),
                               group(fresh(6), {timeline, renderQueue}, timeline))),
         "V(H([effects|effectControls]|[viewer])|[timeline|renderQueue])"},
        {"Minimal", WorkspaceLayout::minimal,
         expectedLayout("Minimal", vsplit(fresh(2), 0.62, group(fresh(3), {viewer}), group(fresh(4), {timeline}))),
         "V([viewer]|[timeline])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkspaceLayout a = c.build();
        const WorkspaceLayout b = c.build();
        EXPECT_TRUE(matches(a, c.expected, WorkspaceLayout{}));
        // Passing `a` as the third argument requires every id in `b` to differ from `a`'s ids, so
        // two calls never share node ids.
        EXPECT_TRUE(matches(b, c.expected, a));  // every id of the second call is new
        EXPECT_NE(a, b);
        EXPECT_EQ(a.skeleton(), c.skeleton);
        EXPECT_EQ(b.skeleton(), c.skeleton);
        EXPECT_TRUE(a.floating.empty());
        // The lookup by name must build the same structure, again with ids not reused from `a`.
        EXPECT_TRUE(matches(WorkspaceLayout::named(c.name), c.expected, a));
    }
}

// The lookup matches case and whitespace exactly, so "animation" and "Effects " fall back to
// "Default". Every result is marked built in.
TEST(BuiltInWorkspaces, NamedIsExact) {
    struct Case {
        const char* name;
        const char* gives;
    };
    const Case cases[] = {
        {"Default", "Default"}, {"Animation", "Animation"}, {"Effects", "Effects"},  {"Minimal", "Minimal"},
        {"", "Default"},        {"animation", "Default"},   {"Effects ", "Default"}, {"My Workspace", "Default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = WorkspaceLayout::named(c.name);
        EXPECT_EQ(l.name, c.gives);
        EXPECT_TRUE(l.builtIn);
    }
}

// The standard layout leaves these panels closed. Opening one adds it to the end of the first
// group's tabs and selects it.
TEST(BuiltInWorkspaces, PanelsLeftOutAreOpenedLater) {
    const auto open = WorkspaceLayout::standard().openPanels();
    for (const auto panel : {inspector, info, preview, align, renderQueue, character})
        EXPECT_FALSE(open.contains(panel));
    const auto opened = WorkspaceLayout::standard().opening(info);
    EXPECT_EQ(opened.root.group(info)->tabs, (std::vector<PanelID>{project, effects, effectControls, info}));
    EXPECT_EQ(opened.root.group(info)->selected, info);
}

}  // namespace built_in_workspaces_tests
}  // namespace kavren
