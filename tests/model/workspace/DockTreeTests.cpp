/*
 * Checks the dock-tree model directly, with no JSON file involved. It covers the panel and dock
 * enums' raw texts, titles and order, and the repairs that the TabGroup, SplitBox and
 * WorkspaceLayout constructors make. It also covers what DockNode computes: collapsing, emptiness,
 * panel order, skeleton text and equality. Each table row builds its tree with the fixtures, which
 * store values exactly as written, so every row shows both the unrepaired input and the expected
 * value in full.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/workspace/DockNode.h"
#include "model/workspace/PanelID.h"
#include "model/workspace/WorkspaceLayout.h"
#include "tests/model/workspace/WorkspaceFixtures.h"

namespace kavren {
namespace dock_tree_tests {

using namespace fixtures;
using enum PanelID;

// Row i must describe the i-th case that allCases yields, so a new panel needs a row at the same
// place. Titles are separate from raw texts: inspector is titled "Layer" and viewer "Composition".
TEST(PanelID, RawValuesTitlesAndOrder) {
    struct Case {
        PanelID panel;
        const char* raw;
        const char* title;
    };
    const Case cases[] = {
        {project, "project", "Project"},
        {effects, "effects", "Effects & Presets"},
        {effectControls, "effectControls", "Effect Controls"},
        {inspector, "inspector", "Layer"},
        {viewer, "viewer", "Composition"},
        {timeline, "timeline", "Timeline"},
        {info, "info", "Info"},
        {preview, "preview", "Preview"},
        {renderQueue, "renderQueue", "Render Queue"},
        {character, "character", "Character"},
        {align, "align", "Align"},
    };
    // The size check runs first, so a panel added without a row fails here before the loop could
    // index past the table.
    const auto all = json::allCases<PanelID>();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(cases[i].raw);
        EXPECT_EQ(all[i], cases[i].panel);
        EXPECT_EQ(json::rawValue(cases[i].panel), cases[i].raw);
        EXPECT_EQ(title(cases[i].panel), cases[i].title);
        // Reading each raw text back must give the same panel, so rawValue and enumFromRaw stay
        // inverses.
        EXPECT_EQ(json::enumFromRaw<PanelID>(cases[i].raw), cases[i].panel);
    }
    // Matching is exact. A capital letter, a leading or trailing blank, a title instead of the raw
    // text, or empty text each give nullopt.
    for (const char* text : {"Viewer", "viewer ", " viewer", "render queue", "Composition", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(json::enumFromRaw<PanelID>(text), std::nullopt);
    }
}

TEST(DockEnums, RawValuesInOrder) {
    // Axis texts are exact too: "Vertical" with a capital is rejected.
    EXPECT_EQ(json::rawValue(DockAxis::horizontal), "horizontal");
    EXPECT_EQ(json::rawValue(DockAxis::vertical), "vertical");
    EXPECT_EQ(json::enumFromRaw<DockAxis>("Vertical"), std::nullopt);
    // Edges come in the order center, left, right, top, bottom.
    const auto edges = json::allCases<DockEdge>();
    const char* raws[] = {"center", "left", "right", "top", "bottom"};
    ASSERT_EQ(edges.size(), std::size(raws));
    for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(json::rawValue(edges[i]), raws[i]);
}

// The constructor keeps the first place of each tab and drops later repeats. It keeps the
// selection only if it is one of the remaining tabs, and otherwise falls back to the first tab, or
// to viewer when there are no tabs. For example, {viewer, timeline, viewer} selecting info gives
// tabs {viewer, timeline} selecting viewer.
TEST(TabGroup, ConstructorRepairs) {
    struct Case {
        const char* name;
        std::vector<PanelID> tabs;
        std::optional<PanelID> selected;
        std::vector<PanelID> expectedTabs;
        PanelID expectedSelected;
    };
    const Case cases[] = {
        {"repeat dropped, selection kept", {viewer, timeline, viewer}, timeline, {viewer, timeline}, timeline},
        {"selection not a tab", {viewer, timeline, viewer}, info, {viewer, timeline}, viewer},
        {"no selection", {timeline, info}, std::nullopt, {timeline, info}, timeline},
        {"no tabs, a selection", {}, timeline, {}, viewer},
        {"no tabs, no selection", {}, std::nullopt, {}, viewer},
        {"repeats keep first places", {info, project, info, project, align}, align, {info, project, align}, align},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built with the constructor rather than the fixture's group(), so the repairs above
        // actually happen.
        const TabGroup g(nid(1), c.tabs, c.selected);
        EXPECT_EQ(g.id, nid(1));
        EXPECT_EQ(g.tabs, c.expectedTabs);
        EXPECT_EQ(g.selected, c.expectedSelected);
        // A group counts as empty exactly when it has no tabs after repair, whatever its
        // selection.
        EXPECT_EQ(g.isEmpty(), c.expectedTabs.empty());
    }
}

TEST(TabGroup, UniqueKeepsFirstPlaces) {
    struct Case {
        const char* name;
        std::vector<PanelID> in;
        std::vector<PanelID> out;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"no repeats", {align, project}, {align, project}},
        {"one repeat", {viewer, timeline, viewer}, {viewer, timeline}},
        {"all the same", {info, info, info}, {info}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TabGroup::unique(c.in), c.out);
    }
}

TEST(SplitBox, ConstructorClampsTheRatio) {
    struct Case {
        const char* name;
        double ratio;
        double stored;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"below", 0.05, 0.15},       {"above", 0.97, 0.85},          {"inside", 0.5, 0.5},
        {"lower bound", 0.15, 0.15}, {"upper bound", 0.85, 0.85},    {"NaN", std::nan(""), 0.15},
        {"infinity", inf, 0.85},     {"minus infinity", -inf, 0.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the ratio is repaired: the constructor does not collapse, so the empty second group
        // survives.
        const SplitBox s(nid(1), DockAxis::vertical, c.ratio, group(nid(2), {viewer}), group(nid(3), {}));
        EXPECT_EQ(s.ratio, c.stored);
        EXPECT_EQ(s.id, nid(1));
        EXPECT_EQ(s.axis, DockAxis::vertical);
        EXPECT_EQ(s.first(), group(nid(2), {viewer}));
        EXPECT_EQ(s.second(), group(nid(3), {}));  // children as given: the empty side stays
    }
}

// A frame is a plain aggregate, so negative positions, a negative width and zero height are all
// kept.
TEST(FloatingFrame, StoredAsGiven) {
    const FloatingFrame f{nid(1), info, -40, 1e6, -5, 0};
    EXPECT_EQ(f.x, -40);
    EXPECT_EQ(f.y, 1e6);
    EXPECT_EQ(f.width, -5);
    EXPECT_EQ(f.height, 0);
}

// collapsed() works from the leaves up. A split with one empty side becomes its other side, and
// when both sides are empty it becomes the second. In "all empty", split 8 becomes empty group 2
// and split 7 becomes empty group 4. The outer split then has two empty sides and yields group 4.
// Ratios and ids pass through unchanged, even a ratio outside the constructor's clamp range.
TEST(DockNode, Collapsed) {
    struct Case {
        const char* name;
        DockNode tree;
        DockNode expected;
    };
    const Case cases[] = {
        {"a group", group(nid(1), {viewer, info}, info), group(nid(1), {viewer, info}, info)},
        {"an empty group stays", group(nid(1), {}), group(nid(1), {})},
        {"empty first side gives the second", vsplit(nid(9), 0.3, group(nid(1), {}), group(nid(2), {timeline})),
         group(nid(2), {timeline})},
        {"empty second side gives the first", hsplit(nid(9), 0.3, group(nid(1), {viewer}), group(nid(2), {})),
         group(nid(1), {viewer})},
        {"two empty groups give the second", vsplit(nid(9), 0.3, group(nid(1), {}), group(nid(2), {})),
         group(nid(2), {})},
        {"nested split with an empty side",
         vsplit(nid(9), 0.58, hsplit(nid(8), 0.3, group(nid(1), {}), group(nid(2), {viewer})),
                group(nid(3), {timeline})),
         vsplit(nid(9), 0.58, group(nid(2), {viewer}), group(nid(3), {timeline}))},
        {"a stored ratio is not clamped", hsplit(nid(9), 0.95, group(nid(1), {viewer}), group(nid(2), {info})),
         hsplit(nid(9), 0.95, group(nid(1), {viewer}), group(nid(2), {info}))},
        {"all empty gives the last group",
         hsplit(nid(9), 0.5, vsplit(nid(8), 0.5, group(nid(1), {}), group(nid(2), {})),
                vsplit(nid(7), 0.5, group(nid(3), {}), group(nid(4), {}))),
         group(nid(4), {})},
        {"an empty split side gives the other side whole",
         vsplit(nid(9), 0.4, hsplit(nid(8), 0.5, group(nid(1), {}), group(nid(2), {})),
                hsplit(nid(7), 0.2, group(nid(3), {project}), group(nid(4), {viewer}))),
         hsplit(nid(7), 0.2, group(nid(3), {project}), group(nid(4), {viewer}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tree.collapsed(), c.expected);
        // Collapsing an already collapsed tree changes nothing.
        EXPECT_EQ(c.tree.collapsed().collapsed(), c.expected);
    }
}

// isEmpty holds only when no group has a tab. panels() lists the tabs depth-first, first side
// before second, and keeps repeats that span groups. skeleton() writes a group as its tabs joined
// by "|" in brackets and a split as V or H around its two sides. Ids, ratios and selections do not
// appear in the skeleton.
TEST(DockNode, EmptinessPanelsAndSkeleton) {
    struct Case {
        const char* name;
        DockNode tree;
        bool empty;
        std::vector<PanelID> panels;
        const char* skeleton;
    };
    const Case cases[] = {
        {"empty group", group(nid(1), {}), true, {}, "[]"},
        {"stacked viewer over timeline and render queue",
         vsplit(nid(9), 0.62, group(nid(1), {viewer}), group(nid(2), {timeline, renderQueue})),
         false,
         {viewer, timeline, renderQueue},
         "V([viewer]|[timeline|renderQueue])"},
        {"nested",
         vsplit(nid(9), 0.58, hsplit(nid(8), 0.3, group(nid(1), {project, effects}), group(nid(2), {viewer})),
                group(nid(3), {timeline})),
         false,
         {project, effects, viewer, timeline},
         "V(H([project|effects]|[viewer])|[timeline])"},
        {"two empty groups", hsplit(nid(9), 0.5, group(nid(1), {}), group(nid(2), {})), true, {}, "H([]|[])"},
        {"empty first, full second",
         hsplit(nid(9), 0.5, group(nid(1), {}), group(nid(2), {info})),
         false,
         {info},
         "H([]|[info])"},
        {"repeats across groups stay",
         hsplit(nid(9), 0.5, group(nid(1), {info, viewer}), group(nid(2), {info})),
         false,
         {info, viewer, info},
         "H([info|viewer]|[info])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tree.isEmpty(), c.empty);
        EXPECT_EQ(c.tree.panels(), c.panels);
        EXPECT_EQ(c.tree.skeleton(), c.skeleton);
    }
}

TEST(DockNode, EqualityCoversIdsRatiosAndSelections) {
    // Every variant below shares the second group nid(5), so each comparison differs from `a` in
    // exactly one value.
    const auto base = [](Uuid splitID, double ratio, Uuid groupID, PanelID selected) {
        return hsplit(splitID, ratio, group(groupID, {viewer, info}, selected), group(nid(5), {timeline}));
    };
    const DockNode a = base(nid(1), 0.5, nid(2), viewer);
    EXPECT_EQ(a, base(nid(1), 0.5, nid(2), viewer));
    EXPECT_NE(a, base(nid(3), 0.5, nid(2), viewer));
    EXPECT_NE(a, base(nid(1), 0.5, nid(3), viewer));
    EXPECT_NE(a, base(nid(1), 0.51, nid(2), viewer));
    EXPECT_NE(a, base(nid(1), 0.5, nid(2), info));
    // Only the axis differs here, because the fixture's default selection for {viewer, info} is
    // viewer, the same as in `a`.
    EXPECT_NE(a, vsplit(nid(1), 0.5, group(nid(2), {viewer, info}), group(nid(5), {timeline})));
    // Two empty groups differ only by id, and that alone makes them unequal.
    EXPECT_NE(DockNode(group(nid(1), {})), DockNode(group(nid(2), {})));
}

// Unlike the layoutOf fixture, the constructor collapses the root: the split with an empty second
// side is stored as group 1. The floating frames are kept as given, including the negative width.
TEST(WorkspaceLayout, ConstructorStoresTheRootCollapsed) {
    const DockNode oneSided = vsplit(nid(9), 0.3, group(nid(1), {viewer}), group(nid(2), {}));
    const std::vector<FloatingFrame> frames{{nid(3), info, 10, 20, -1, 0}};
    const WorkspaceLayout l(nid(7), "Mine", true, oneSided, frames);
    EXPECT_EQ(l.id, nid(7));
    EXPECT_EQ(l.name, "Mine");
    EXPECT_TRUE(l.builtIn);
    EXPECT_EQ(l.root, group(nid(1), {viewer}));
    EXPECT_EQ(l.floating, frames);
    // The layout's skeleton is its collapsed root's skeleton.
    EXPECT_EQ(l.skeleton(), "[viewer]");
}

// openPanels is the union, as a set, of every docked tab and every floating frame's panel, so
// order and repeats do not matter. A layout whose only group is empty has no open panels.
TEST(WorkspaceLayout, OpenPanelsAreDockedAndFloating) {
    const auto l = layoutOf(vsplit(nid(9), 0.62, group(nid(1), {viewer}), group(nid(2), {timeline, renderQueue})),
                            {frame(nid(3), info), frame(nid(4), align)});
    EXPECT_EQ(l.openPanels(), (std::set<PanelID>{viewer, timeline, renderQueue, info, align}));
    EXPECT_EQ(layoutOf(group(nid(1), {})).openPanels(), std::set<PanelID>{});
}

}  // namespace dock_tree_tests
}  // namespace kavren
