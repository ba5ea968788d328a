/*
 * Tests that the docked and floating panel views follow a workspace store. A DockContainer over
 * the store draws the layout tree as split views and tab-group views. Later store writes, such as
 * ratios, tab selection, closes and drops, are expected to update those views in place rather than
 * replace them. Floating windows come from the store's FloatingPanelController, whose sync()
 * makes, keeps or closes one window per floating frame. A user's close of a window writes back to
 * the store; a close for quit does not. Some updates arrive queued, so tests flush events before
 * counting windows or views.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/workspace/DockContainer.h"
#include "app/workspace/DockNodeView.h"
#include "app/workspace/FloatingPanelController.h"
#include "app/workspace/PanelBody.h"
#include "app/workspace/PanelGroupActions.h"
#include "app/workspace/PanelGroupView.h"
#include "app/workspace/SplitDockView.h"
#include "tests/app/workspace/WorkspaceTestSupport.h"

namespace kavren {
namespace dock_views_tests {

using testing::StoreHarness;

// Returns the first visible view whose group holds the panel, or null. Hidden views are skipped
// because views no longer shown can stay children until deferred deletes run, as the count at the
// end of the tab test relies on.
PanelGroupView* groupView(DockContainer& dock, PanelID panel) {
    for (PanelGroupView* view : dock.findChildren<PanelGroupView*>()) {
        if (view->isVisible() && view->group().holds(panel)) return view;
    }
    return nullptr;
}

// A store harness plus a dock shown at 1000 × 700; that size fixes every pixel number the dock
// tests expect.
struct DockHarness : StoreHarness {
    DockContainer dock{*store};
    DockHarness() {
        dock.resize(1000, 700);
        // Showing is needed so that isVisible() holds for the child views, which groupView filters
        // on.
        dock.show();
    }
};

TEST(DockContainerTest, DrawsTheDefaultTreeAndLaysOutItsSplits) {
    DockHarness h;
    auto* outer = qobject_cast<SplitDockView*>(h.dock.root()->content());
    ASSERT_NE(outer, nullptr);
    // Vertical 0.58 of 700: 403 high, the divider, 291.
    EXPECT_EQ(outer->first()->geometry(), QRect(0, 0, 1000, 403));
    // The divider is 6 high: 403 + 6 + 291 fills the 700.
    EXPECT_EQ(outer->divider()->geometry(), QRect(0, 403, 1000, 6));
    EXPECT_EQ(outer->second()->geometry(), QRect(0, 409, 1000, 291));
    auto* inner = qobject_cast<SplitDockView*>(outer->first()->content());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->first()->width(), 297);  // 1000 × 0.3 − 3
    // The default tree has three groups, one each for the project, viewer and timeline panels.
    EXPECT_EQ(h.dock.findChildren<PanelGroupView*>().size(), 3);
    PanelGroupView* project = groupView(h.dock, PanelID::project);
    ASSERT_NE(project, nullptr);
    // The bar height is fixed at 26, not taken from the group's size.
    EXPECT_EQ(project->tabBar()->height(), 26);
    ASSERT_NE(project->frontBody(), nullptr);
    EXPECT_EQ(project->frontBody()->panel(), PanelID::project);
}

TEST(DockContainerTest, ARatioWriteKeepsEveryViewInPlace) {
    DockHarness h;
    auto* outer = qobject_cast<SplitDockView*>(h.dock.root()->content());
    ASSERT_NE(outer, nullptr);
    const auto groups = h.dock.findChildren<PanelGroupView*>();
    SplitDivider* divider = outer->divider();
    // Only the outer split's ratio changes; the rest of the current layout is written back
    // unchanged.
    h.store->applyLayout(h.store->current().settingRatio(outer->id(), 0.7));
    EXPECT_EQ(h.dock.root()->content(), outer);
    EXPECT_EQ(outer->divider(), divider);
    EXPECT_EQ(h.dock.findChildren<PanelGroupView*>(), groups);
    // The same first child, resized: 700 × 0.7 = 490, less half the 6-pixel divider.
    EXPECT_EQ(outer->first()->height(), 487);  // 700 × 0.7 − 3
}

TEST(DockContainerTest, TabsSelectAndMovedGroupsKeepTheirViews) {
    DockHarness h;
    PanelGroupView* project = groupView(h.dock, PanelID::project);
    PanelGroupView* viewer = groupView(h.dock, PanelID::viewer);
    ASSERT_NE(project, nullptr);
    PanelBody* projectBody = project->frontBody();
    // A click on a background tab brings it to the front, through the store.
    QTest::mouseClick(project->tab(PanelID::effects), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(h.store->current().root.group(PanelID::effects)->selected, PanelID::effects);
    EXPECT_EQ(project->frontBody()->panel(), PanelID::effects);
    // The selection is written to storage: the stored library equals the live one.
    EXPECT_EQ(h.storedLibrary(), h.store->library());
    // Closing the timeline collapses its split; the other groups keep their views, the project's
    // body its widget.
    h.store->menuToggle(PanelID::timeline);
    EXPECT_EQ(groupView(h.dock, PanelID::project), project);
    EXPECT_EQ(groupView(h.dock, PanelID::viewer), viewer);
    // Effects is now in front, so toggling project brings it forward instead of closing it; the
    // same body pointer shows its widget was kept.
    h.store->menuToggle(PanelID::project);  // a background tab: selected again
    EXPECT_EQ(project->frontBody(), projectBody);
    // The timeline group's view goes by deferred delete, so it is flushed before counting: three
    // groups become two.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(h.dock.findChildren<PanelGroupView*>().size(), 2);
}

TEST(DockContainerTest, APanelListedTwiceGetsAViewInEachPlace) {
    DockHarness h;
    // As a hand-edited file may hold it: the info panel in two groups.
    const DockNode tree =
        SplitBox::asStored(Uuid::random(), DockAxis::horizontal, 0.5, TabGroup(Uuid::random(), {PanelID::info}),
                           TabGroup(Uuid::random(), {PanelID::info, PanelID::viewer}, PanelID::info));
    WorkspaceLayout layout = h.store->current();
    layout.root = tree;
    h.store->setCurrent(layout);
    std::vector<PanelBody*> bodies;
    for (PanelGroupView* view : h.dock.findChildren<PanelGroupView*>()) {
        // Only visible groups with a front body count; a group with no selection has none.
        if (view->isVisible() && view->frontBody()) bodies.push_back(view->frontBody());
    }
    ASSERT_EQ(bodies.size(), 2u);
    // Two distinct bodies for one panel: a body is made per place, not shared.
    EXPECT_NE(bodies[0], bodies[1]);
    EXPECT_EQ(bodies[0]->panel(), PanelID::info);
    EXPECT_EQ(bodies[1]->panel(), PanelID::info);
}

TEST(DockContainerTest, AGroupWithoutItsSelectionShowsTheHint) {
    DockHarness h;
    // Toggling each open panel closes it; what is left is a single group with no tabs.
    for (PanelID panel : h.store->current().openPanels()) h.store->menuToggle(panel);
    // Every panel closed: one empty group is left; its bar keeps the menu and takes drops.
    const auto groups = h.dock.findChildren<PanelGroupView*>();
    PanelGroupView* empty = nullptr;
    for (PanelGroupView* view : groups) {
        if (view->isVisible()) empty = view;
    }
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->group().tabs.empty());
    EXPECT_EQ(empty->frontBody(), nullptr);
    // No tab exists anywhere to drag here, so the body asks for none.
    EXPECT_FALSE(empty->hint()->isVisible());
    EXPECT_EQ(empty->hint()->text(), QStringLiteral("Drag a panel tab here."));
    EXPECT_TRUE(empty->menuButton()->isVisible());
    // A floating panel's header drags like a tab: now one could come.
    h.store->applyLayout(h.store->current().floatingPanel(PanelID::info, 100, 100));
    EXPECT_TRUE(empty->hint()->isVisible());
    EXPECT_TRUE(empty->tabBar()->acceptDrops());
}

TEST(DockContainerTest, StripsTakePartOnlyWhileDragging) {
    DockHarness h;
    PanelGroupView* viewer = groupView(h.dock, PanelID::viewer);
    ASSERT_NE(viewer, nullptr);
    // With no drag going on, all four edge strips are hidden.
    for (DockEdge edge : {DockEdge::top, DockEdge::bottom, DockEdge::left, DockEdge::right}) {
        EXPECT_FALSE(viewer->strip(edge)->isVisible());
    }
    // Nothing over the body catches a click near its edge.
    const QPoint nearEdge(5, 40);
    // At (5, 40), near the left edge, the point reaches the panel's own content; no strip covers
    // it.
    EXPECT_EQ(viewer->body()->childAt(nearEdge), viewer->frontBody()->content());
    // Starting a drag in the store shows every strip and makes it a drop target.
    h.store->beginDrag(PanelID::info);
    for (DockEdge edge : {DockEdge::top, DockEdge::bottom, DockEdge::left, DockEdge::right}) {
        EXPECT_TRUE(viewer->strip(edge)->isVisible());
        EXPECT_TRUE(viewer->strip(edge)->acceptDrops());
    }
    // Each side strip is 28 wide and runs the body's full height.
    EXPECT_EQ(viewer->strip(DockEdge::right)->geometry(),
              QRect(viewer->body()->width() - 28, 0, 28, viewer->body()->height()));
    // The right strip is stacked last: it wins the corner.
    EXPECT_EQ(viewer->body()->childAt(QPoint(viewer->body()->width() - 2, 2)), viewer->strip(DockEdge::right));
    EXPECT_EQ(viewer->body()->childAt(QPoint(2, 2)), viewer->strip(DockEdge::left));
    // finishDrag hides them again; the left strip stands for all four.
    h.store->finishDrag();
    EXPECT_FALSE(viewer->strip(DockEdge::left)->isVisible());
}

TEST(DockContainerTest, DropsOnABarAndAStripReachTheStore) {
    struct Case {
        const char* name;
        DockEdge target;
        std::optional<QString> text;
        // An empty skeleton means the layout must equal the one before the drop.
        const char* skeleton;  // after the drop; empty: unchanged
    };
    // "effects" names a panel and is docked: into the viewer's group from the bar, or beside it on
    // the left. "Effects" differs only in case and leaves the layout alone. So does a drop with no
    // text.
    const std::vector<Case> cases = {
        {"on the bar", DockEdge::center, QStringLiteral("effects"),
         "V(H([project|effectControls]|[viewer|effects])|[timeline])"},
        {"on the left strip", DockEdge::left, QStringLiteral("effects"),
         "V(H([project|effectControls]|H([effects]|[viewer]))|[timeline])"},
        {"text that names no panel", DockEdge::right, QStringLiteral("Effects"), ""},
        {"no text", DockEdge::center, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case, so each drop starts from the default tree.
        DockHarness h;
        const std::string before = h.store->current().skeleton();
        PanelGroupView* viewer = groupView(h.dock, PanelID::viewer);
        ASSERT_NE(viewer, nullptr);
        // The drag is begun from the store, so the viewer's bar and strips take drops.
        h.store->beginDrag(PanelID::effects);
        // center stands for the tab bar; any other edge for that edge's strip.
        QWidget* target = c.target == DockEdge::center ? viewer->tabBar() : viewer->strip(c.target);
        QMimeData data;
        if (c.text) data.setText(*c.text);
        QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the target: the application routes drops only inside a real platform drag.
        static_cast<QObject*>(target)->event(&drop);
        // Acceptance follows only whether the data carries text: "Effects" is accepted and still
        // changes nothing.
        EXPECT_EQ(h.store->dropAccepted(), c.text.has_value());
        EXPECT_EQ(drop.isAccepted(), c.text.has_value());
        // The layout is checked only after pending events have run.
        QCoreApplication::processEvents();
        // A non-empty skeleton is the expected result; an empty one means unchanged.
        EXPECT_EQ(h.store->current().skeleton(), *c.skeleton ? std::string(c.skeleton) : before);
    }
}

TEST(DockContainerTest, ATabsCloseButtonClosesItsOwnPanel) {
    DockHarness h;
    PanelGroupView* project = groupView(h.dock, PanelID::project);
    ASSERT_NE(project, nullptr);
    // The close button belongs to the effectControls tab, not to the front tab.
    QTest::mouseClick(project->tab(PanelID::effectControls)->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(h.store->current().contains(PanelID::effectControls));
    // Project stays selected: it was in front, and only a background tab closed.
    EXPECT_EQ(h.store->current().root.group(PanelID::project)->selected, PanelID::project);
    // The closed panel's tab is gone from the same group view.
    EXPECT_EQ(project->tab(PanelID::effectControls), nullptr);
    EXPECT_EQ(h.storedLibrary(), h.store->library());
}

// ---- Floating windows

TEST(FloatingPanelTest, SyncMakesKeepsAndClosesWindows) {
    // No dock here: the test calls sync() itself.
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    FloatingPanelController& floats = s.floats();
    // floatingPanel adds a frame for info at (200, 300); setCurrent makes it the current layout.
    s.setCurrent(s.current().floatingPanel(PanelID::info, 200, 300));
    const FloatingFrame frame = s.current().floating[0];
    floats.sync();
    ASSERT_EQ(floats.windowCount(), 1u);
    QWidget* window = floats.window(frame.id);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    // The window's object name is the frame id's text. windowClosed takes such a name to find the
    // frame.
    EXPECT_EQ(window->objectName(), QString::fromStdString(frame.id.text()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Info"));
    // The window starts at 420 × 320 whatever the frame's position, and may not shrink below 280 ×
    // 180.
    EXPECT_EQ(window->size(), QSize(420, 320));
    EXPECT_EQ(window->minimumSize(), QSize(280, 180));

    // Moved by the user, then synced again: the same window, not moved back.
    window->move(10, 10);
    // A second sync keeps the existing window and leaves it where the user put it.
    floats.sync();
    EXPECT_EQ(floats.window(frame.id), window);
    EXPECT_EQ(floats.windowCount(), 1u);
    EXPECT_EQ(window->pos(), QPoint(10, 10));

    // Switching to a layout without it: closed by sync, the new layout untouched and unwritten.
    s.setLibrary(s.library().activating("Minimal"));
    const WorkspaceLayout minimal = s.current();
    floats.sync();
    EXPECT_EQ(floats.windowCount(), 0u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(s.current(), minimal);
    // Closing from sync writes nothing: nothing was stored.
    EXPECT_EQ(h.stored(), "<absent>");
}

TEST(FloatingPanelTest, AUserCloseClosesThePanel) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    s.setCurrent(s.current().floatingPanel(PanelID::align, 200, 300));
    const FloatingFrame frame = s.current().floating[0];
    s.floats().sync();
    QWidget* window = s.floats().window(frame.id);
    ASSERT_NE(window, nullptr);
    // A close by the user, unlike one by sync, removes the panel from the layout and stores the
    // library.
    window->close();
    EXPECT_EQ(s.floats().windowCount(), 0u);
    EXPECT_TRUE(s.current().floating.empty());
    EXPECT_FALSE(s.current().contains(PanelID::align));
    EXPECT_EQ(h.storedLibrary(), s.library());
}

TEST(FloatingPanelTest, ClosesOfUnknownWindowsChangeNothing) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    s.setCurrent(s.current().floatingPanel(PanelID::align, 200, 300));
    const WorkspaceLayout before = s.current();
    // An empty name, a name that is not a uuid, and a random uuid: none match a frame.
    for (const QString& name :
         {QString(), QStringLiteral("not an id"), QString::fromStdString(Uuid::random().text())}) {
        s.floats().windowClosed(name);
    }
    EXPECT_EQ(s.current(), before);
    // Nothing is written for these closes.
    EXPECT_EQ(h.stored(), "<absent>");
}

TEST(FloatingPanelTest, TheDockSyncsQueuedAfterAStoreChange) {
    DockHarness h;
    // Pending events from building the dock are flushed, so the counts start from a settled state.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.store->floats().windowCount(), 0u);
    PanelGroupView* viewer = groupView(h.dock, PanelID::viewer);
    ASSERT_NE(viewer, nullptr);
    // Undock through the menu action; the store changes at once, but the window is made only once
    // queued events run.
    panelGroup::runMenuAction(*h.store, PanelID::viewer, panelGroup::MenuAction::undock);
    EXPECT_EQ(h.store->floats().windowCount(), 0u);  // queued
    QCoreApplication::processEvents();
    EXPECT_EQ(h.store->floats().windowCount(), 1u);
    // Docked again by a drop on a group's bar: the window goes, the panel stays.
    const Uuid target = h.store->current().root.group(PanelID::timeline)->id;
    // Docking onto the timeline group's bar removes the frame; after the queued sync the window is
    // gone too.
    h.store->acceptDrop(PanelID::viewer, target, DockEdge::center);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.store->floats().windowCount(), 0u);
    EXPECT_TRUE(h.store->current().contains(PanelID::viewer));
}

TEST(FloatingPanelTest, UndockFromThePanelMenuKeepsTheGroupsSize) {
    DockHarness h;
    QCoreApplication::processEvents();
    PanelGroupView* timeline = groupView(h.dock, PanelID::timeline);
    ASSERT_NE(timeline, nullptr);
    const QSize groupSize = timeline->size();
    // The group must be wider than the default 420, or the size check below could pass by chance.
    ASSERT_GT(groupSize.width(), 420);
    const std::unique_ptr<QMenu> menu = timeline->makeMenu();
    QAction* undock = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Undock")) undock = action;
    ASSERT_NE(undock, nullptr);
    // The menu is built and triggered directly, with no popup shown.
    undock->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(h.store->current().floating.size(), 1u);
    const FloatingFrame frame = h.store->current().floating[0];
    EXPECT_EQ(frame.panel, PanelID::timeline);
    // The new frame takes the group's size, not the default window size.
    EXPECT_EQ(QSizeF(frame.width, frame.height), QSizeF(groupSize));
    EXPECT_EQ(h.storedLibrary(), h.store->library());
}

// A store whose floating windows belong to a shown main window.
struct MainWindowHarness : StoreHarness {
    // A shown 600 × 400 widget that the store is told to use as its main window.
    QWidget main;
    MainWindowHarness() {
        main.resize(600, 400);
        main.show();
        // Set after show(), so floating windows made later get this widget as parent.
        store->setMainWindow(&main);
    }
};

TEST(FloatingPanelTest, TheWindowsBelongToTheMainWindowAndQuittingKeepsThemStored) {
    MainWindowHarness h;
    WorkspaceStore& s = *h.store;
    QWidget& main = h.main;
    s.applyLayout(s.current().floatingPanel(PanelID::timeline, 100, 100).floatingPanel(PanelID::info, 300, 200));
    s.floats().sync();
    ASSERT_EQ(s.floats().windowCount(), 2u);
    for (const FloatingFrame& frame : s.current().floating) {
        QWidget* window = s.floats().window(frame.id);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isWindow());
        // isWindow() still holds: a parent makes them owned, not embedded.
        EXPECT_EQ(window->parentWidget(), &main) << "owned by the main window";
    }
    const WorkspaceLayout before = s.current();
    const std::string stored = h.stored();
    QWidget* timeline = s.floats().window(before.floating[0].id);

    // Closing for quit hides and drops every window, but leaves the layout and the stored text as
    // they were.
    s.floats().closeAllForQuit();
    EXPECT_EQ(s.floats().windowCount(), 0u);
    EXPECT_FALSE(timeline->isVisible());
    EXPECT_EQ(s.current(), before);
    EXPECT_EQ(h.stored(), stored) << "the floating panels stay in the stored workspace";
    // The application's own closing of windows that follows changes nothing, nor does a late sync.
    s.floats().windowClosed(QString::fromStdString(before.floating[1].id.text()));
    s.floats().sync();
    EXPECT_EQ(s.floats().windowCount(), 0u);
    EXPECT_EQ(s.current(), before);
    EXPECT_EQ(h.stored(), stored);
}

// A panel minimised on its own comes back, but not while a menu of the editor is open: bringing the
// windows forward then would close the menu under the user's pointer. It comes back once the menu
// has closed.
TEST(FloatingPanelTest, AMinimisedPanelComesBackOnceNoMenuIsOpen) {
    MainWindowHarness h;
    WorkspaceStore& s = *h.store;
    s.applyLayout(s.current().floatingPanel(PanelID::timeline, 100, 100));
    s.floats().sync();
    QWidget* panel = s.floats().window(s.current().floating[0].id);
    ASSERT_NE(panel, nullptr);

    QMenu menu;
    menu.addAction(QStringLiteral("Quit"));
    menu.popup(QPoint(20, 20));
    // The wait lasts until the menu is the active popup, so the minimise below happens with the
    // menu open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
    panel->showMinimized();
    // Three settle intervals give the controller time to react if it were going to.
    QTest::qWait(3 * FloatingPanelController::kSettleMs);
    EXPECT_TRUE(menu.isVisible()) << "the open menu stays open";
    EXPECT_TRUE(panel->isMinimized()) << "nothing is raised while the menu is open";

    menu.close();
    // Once the menu has closed, the panel is restored without further input.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isMinimized(); })) << "the panel came back";
    EXPECT_TRUE(panel->isVisible());
    // Closing for quit leaves the store's layout as it was for the next harness.
    s.floats().closeAllForQuit();
}

TEST(FloatingPanelTest, AStoredFrameOffEveryScreenOpensOnOne) {
    StoreHarness h;
    WorkspaceStore& s = *h.store;
    // Available geometry leaves out taskbars and the like, which is where a window must land.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        double x, y;
    };
    // Two frames far off any screen, and one that starts 200 left of the available area's right
    // edge, so a 420-wide window would overhang.
    const std::vector<Case> cases = {
        {"far to the right", 20000, 100},
        {"far below", 100, -20000},
        {"half off the right edge", available.right() - 200.0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the standard layout, so exactly one frame exists.
        s.setCurrent(WorkspaceLayout::standard().floatingPanel(PanelID::info, c.x, c.y));
        const WorkspaceLayout stored = s.current();
        s.floats().sync();
        QWidget* window = s.floats().window(stored.floating[0].id);
        ASSERT_NE(window, nullptr);
        // The whole window rectangle must fit inside the available area.
        EXPECT_TRUE(available.contains(window->geometry())) << "placed on the screen";
        EXPECT_EQ(window->size(), QSize(420, 320));
        // Moving the window onto a screen does not rewrite the frame in the store.
        EXPECT_EQ(s.current(), stored) << "the stored frame stays as it was";
    }
}

// After a typed value, a click on the panel's label or empty space takes the keys back from the
// field, so the editor's keys (Space, Home, Ctrl+Z) work again.
TEST(PanelBodyTest, AClickOutsideATextFieldTakesItsFocus) {
    QLineEdit* field = nullptr;
    QLabel* label = nullptr;
    // The factory builds the align panel's content: a field, a label and stretch below, so the
    // lower area is empty.
    PanelBody::setFactory(PanelID::align, [&](QWidget* parent) {
        auto* content = new QWidget(parent);
        auto* column = new QVBoxLayout(content);
        field = new QLineEdit;
        label = new QLabel(QStringLiteral("Title"));
        column->addWidget(field);
        column->addWidget(label);
        column->addStretch();
        return content;
    });
    PanelBody body(PanelID::align);
    // The factory is cleared once the body exists, so it does not reach other tests.
    PanelBody::setFactory(PanelID::align, {});
    body.resize(300, 200);
    body.show();
    body.activateWindow();
    // Focus changes only take effect in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&body));
    const struct {
        const char* name;
        std::function<QPoint()> where;
    } cases[] = {{"the label", [&] { return label->mapTo(&body, label->rect().center()); }},
                 {"empty space", [&] { return QPoint(150, 190); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        QWidget* target = body.childAt(c.where());
        // Empty space may have no child, in which case the click goes to the body itself.
        if (!target) target = &body;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&body, c.where()));
        EXPECT_FALSE(field->hasFocus());
        // Focus moves to the body, not just off the field.
        EXPECT_EQ(QApplication::focusWidget(), &body);
    }
}

}  // namespace dock_views_tests
}  // namespace kavren
