/*
 * Tests a panel group's menu, tab and hint rules, drops of dragged panel text onto a group, and
 * the factories that fill panel bodies. Actions run against a WorkspaceStore from StoreHarness.
 * The checks compare its layout and library with what the harness last wrote to settings, so each
 * step shows whether it persisted. The drop test also sends the release that ends the drag,
 * because taking a drop and floating a panel meet at that release.
 */
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QLabel>
#include <QMimeData>

#include <gtest/gtest.h>

#include "app/workspace/DockGeometry.h"
#include "app/workspace/PanelBody.h"
#include "app/workspace/PanelDrag.h"
#include "app/workspace/PanelGroupActions.h"
#include "tests/app/workspace/WorkspaceTestSupport.h"

namespace kavren {
namespace panel_group_tests {

using testing::StoreHarness;

// Returns the id of the docked group that holds the panel. The group lookup is dereferenced, so
// the panel must be docked in the layout.
Uuid groupOf(const WorkspaceLayout& layout, PanelID panel) { return layout.root.group(panel)->id; }

TEST(PanelGroupActions, MenuItemsFollowTheFrontPanelAndTheGraphFlag) {
    struct Case {
        PanelID selected;
        bool graph;
        std::vector<QString> titles;
    };
    // Only the timeline has the graph item, and its title follows the flag. Every other front
    // panel gets just Undock and Close, whatever the flag.
    const std::vector<Case> cases = {
        {PanelID::timeline, false, {"Show Graph Editor", "Undock", "Close"}},
        {PanelID::timeline, true, {"Hide Graph Editor", "Undock", "Close"}},
        {PanelID::viewer, true, {"Undock", "Close"}},
        {PanelID::project, false, {"Undock", "Close"}},
    };
    for (const Case& c : cases) {
        std::vector<QString> titles;
        for (const auto& item : panelGroup::menuItems(c.selected, c.graph)) titles.push_back(item.title);
        EXPECT_EQ(titles, c.titles);
    }
    const auto items = panelGroup::menuItems(PanelID::timeline, false);
    EXPECT_EQ(items[0].tip, QStringLiteral("Show or hide the graph editor under the timeline"));
    EXPECT_EQ(items[1].tip, QStringLiteral("Float this panel in its own window"));
    EXPECT_EQ(items[2].tip, QStringLiteral("Close this panel. Open it again from the Window menu."));
}

TEST(PanelGroupActions, TheGraphSwitchFlipsOnlyItsFlag) {
    StoreHarness h;
    const WorkspaceLibrary before = h.store->library();
    panelGroup::runMenuAction(*h.store, PanelID::timeline, panelGroup::MenuAction::toggleGraph);
    EXPECT_TRUE(h.store->showTimelineGraph());
    panelGroup::runMenuAction(*h.store, PanelID::timeline, panelGroup::MenuAction::toggleGraph);
    EXPECT_FALSE(h.store->showTimelineGraph());
    // The graph flag is a view setting. Toggling it twice leaves the library as it was and writes
    // nothing, so the stored value stays "<absent>".
    EXPECT_EQ(h.store->library(), before);
    EXPECT_EQ(h.stored(), "<absent>");
}

TEST(PanelGroupActions, UndockCloseSelectAndCloseTabPersist) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    // Undocking floats the viewer at 120, 80 and writes the library at once, as every step below
    // also does.
    panelGroup::runMenuAction(s, PanelID::viewer, panelGroup::MenuAction::undock);
    ASSERT_EQ(s.current().floating.size(), 1u);
    EXPECT_EQ(s.current().floating[0].panel, PanelID::viewer);
    EXPECT_EQ(s.current().floating[0].x, 120);
    EXPECT_EQ(s.current().floating[0].y, 80);
    EXPECT_EQ(h.storedLibrary(), s.library());

    panelGroup::runMenuAction(s, PanelID::timeline, panelGroup::MenuAction::close);
    EXPECT_FALSE(s.current().contains(PanelID::timeline));
    EXPECT_EQ(h.storedLibrary(), s.library());

    // Selecting a background tab brings it to the front of its group.
    panelGroup::selectTab(s, PanelID::effects);
    EXPECT_EQ(s.current().root.group(PanelID::effects)->selected, PanelID::effects);
    EXPECT_EQ(h.storedLibrary(), s.library());

    // Closing a background tab closes that panel, not the front one.
    panelGroup::closeTab(s, PanelID::project);
    const TabGroup group = *s.current().root.group(PanelID::effects);
    // Only project left the group. Effects, selected above, stays in front.
    EXPECT_EQ(group.tabs, (std::vector<PanelID>{PanelID::effects, PanelID::effectControls}));
    EXPECT_EQ(group.selected, PanelID::effects);
    EXPECT_EQ(h.storedLibrary(), s.library());
}

TEST(PanelGroupActions, TextsAndTheFrontPanel) {
    EXPECT_EQ(panelGroup::tabTip(PanelID::inspector),
              QStringLiteral("Layer. Drag the tab to dock it, split a group, or drop it outside the window to float."));
    EXPECT_EQ(panelGroup::closeTip(PanelID::viewer), QStringLiteral("Close Composition"));
    EXPECT_EQ(panelGroup::frontPanel(TabGroup(Uuid::random(), {PanelID::info, PanelID::align}, PanelID::align)),
              PanelID::align);
    TabGroup stray;  // as a file may hold it: a selection that is not a tab
    stray.tabs = {PanelID::info};
    stray.selected = PanelID::viewer;
    // A selection that is not one of the group's tabs gives no front panel, and neither does a
    // group without tabs.
    EXPECT_EQ(panelGroup::frontPanel(stray), std::nullopt);
    EXPECT_EQ(panelGroup::frontPanel(TabGroup(Uuid::random(), {})), std::nullopt);
}

TEST(PanelGroupActions, TheEmptyGroupsHintOnlyWhereATabCouldComeFrom) {
    const TabGroup empty(Uuid::random(), {});
    TabGroup stray;  // a selection that is not among its tabs, as a file may hold it
    stray.tabs = {PanelID::info};
    stray.selected = PanelID::viewer;
    const TabGroup front(Uuid::random(), {PanelID::viewer}, PanelID::viewer);
    const WorkspaceLayout nothingOpen(Uuid::random(), "Bare", false, DockNode(empty));
    WorkspaceLayout onlyFloating = nothingOpen;
    onlyFloating.floating.push_back({Uuid::random(), PanelID::timeline, 120, 80, 420, 320});
    WorkspaceLayout anotherGroup = WorkspaceLayout::standard();
    // As a stored file may hold it: the empty group kept beside one with a tab.
    anotherGroup.root = DockNode(SplitBox(Uuid::random(), DockAxis::horizontal, 0.5, DockNode(empty),
                                          DockNode(TabGroup(Uuid::random(), {PanelID::project}))));
    anotherGroup.floating.clear();
    struct Case {
        const char* name;
        TabGroup group;
        WorkspaceLayout layout;
        bool hint;
    };
    // The hint shows only when nothing in the group is in front and some tab could still be
    // dragged into it: from another group, from a floating panel's header, or from the group's own
    // tabs.
    const std::vector<Case> cases = {
        {"every panel closed: no tab anywhere", empty, nothingOpen, false},
        {"another group holds a tab", empty, anotherGroup, true},
        {"a panel floats: its header drags like a tab", empty, onlyFloating, true},
        {"its own tabs, none in front", stray, WorkspaceLayout::standard(), true},
        {"a panel in front", front, WorkspaceLayout::standard(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(panelGroup::showsEmptyHint(c.group, c.layout), c.hint);
    }
}

// ---- Drops

TEST(PanelDropTest, EveryPayloadBranch) {
    struct Case {
        const char* name;
        bool data;
        std::optional<QString> text;
        bool taken;
        bool moves;
    };
    // Any text marks the drop as taken, even empty text or a name that is no panel, but only text
    // naming a panel moves it. Data without text, or no data at all, is refused.
    const std::vector<Case> cases = {
        {"no data", false, std::nullopt, false, false},
        {"no text", true, std::nullopt, false, false},
        {"empty text", true, QString(), true, false},
        {"not a panel", true, QStringLiteral("Project"), true, false},
        {"a panel", true, QStringLiteral("project"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness h;
        WorkspaceStore& s = *h.store;
        const WorkspaceLayout before = s.current();
        // The target is the timeline's group. A taken drop of project on its right edge should
        // split that group.
        const Uuid target = groupOf(before, PanelID::timeline);
        s.beginDrag(PanelID::project);
        QMimeData data;
        if (c.text) data.setText(*c.text);
        if (!c.text) data.setData(QStringLiteral("application/octet-stream"), "x");
        // With c.data false the call gets a null pointer, which exercises the no-data branch.
        EXPECT_EQ(panelDrag::take(s, c.data ? &data : nullptr, target, DockEdge::right), c.taken);
        EXPECT_EQ(s.dropAccepted(), c.taken);  // at once, before the move
        EXPECT_EQ(s.current(), before);
        // take only queues the move, so the layout changes once pending events are processed.
        QCoreApplication::processEvents();
        if (c.moves) {
            EXPECT_EQ(s.current().skeleton(), before.splitting(target, PanelID::project, DockEdge::right).skeleton());
            EXPECT_EQ(h.storedLibrary(), s.library());
        } else {
            EXPECT_EQ(s.current(), before);
        }
        // The release that follows, outside the main window: a taken drop is never also floated; a
        // refused one was no drop, so the panel floats.
        h.mainFrame = std::nullopt;
        s.finishDrag();
        EXPECT_EQ(s.current().floating.size(), c.taken ? 0u : 1u);
    }
}

TEST(PanelDropTest, RawTextsNamePanelsExactly) {
    // Panel names match exactly: a different case or a leading space names no panel.
    EXPECT_EQ(panelDrag::panelFromText(QStringLiteral("renderQueue")), PanelID::renderQueue);
    EXPECT_EQ(panelDrag::panelFromText(QStringLiteral("RenderQueue")), std::nullopt);
    EXPECT_EQ(panelDrag::panelFromText(QStringLiteral(" info")), std::nullopt);
}

// ---- Panel bodies

TEST(PanelBodyTest, FactoriesPlugInAndPlaceholdersShowTheTitle) {
    int made = 0;
    // setFactory is called on the class, so the factory serves every info PanelBody made after it,
    // until it is replaced.
    PanelBody::setFactory(PanelID::info, [&made](QWidget* parent) {
        ++made;
        auto* label = new QLabel(QStringLiteral("info view"), parent);
        label->setObjectName(QStringLiteral("infoView"));
        return label;
    });
    PanelBody first(PanelID::info);
    PanelBody second(PanelID::info);
    EXPECT_EQ(made, 2);  // a view per place
    EXPECT_EQ(first.content()->objectName(), QStringLiteral("infoView"));
    EXPECT_NE(first.content(), second.content());
    // The factory received the body as its parent, so the body owns the view it made.
    EXPECT_EQ(first.content()->parentWidget(), &first);

    // Without a factory, a body shows a QLabel with the panel's title. The inspector's title is
    // "Layer", as its tab tip also shows.
    PanelBody placeholder(PanelID::inspector);
    auto* label = qobject_cast<QLabel*>(placeholder.content());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Layer"));

    // The lambda holds a reference to made, a local of this test. Clearing the factory keeps later
    // info bodies from calling it after made is gone.
    PanelBody::setFactory(PanelID::info, {});
    EXPECT_FALSE(PanelBody::hasFactory(PanelID::info));
}

}  // namespace panel_group_tests
}  // namespace kavren
