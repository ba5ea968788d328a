/*
 * Tests the dock as it is drawn in a real 1200 × 800 host window. The tests grab the window, save
 * screenshots, and compare pixels of dividers, tabs, edge strips, floating windows and menus with
 * Theme colours. They also drive divider drags and panel menus with simulated mouse input.
 * DockWindow puts a store's DockContainer into a zero-margin layout and makes the host the store's
 * main window. grab() runs pending events first, so queued view updates appear in the image.
 */
#include <vector>

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/workspace/DockContainer.h"
#include "app/workspace/DockGeometry.h"
#include "app/workspace/DockNodeView.h"
#include "app/workspace/FloatingPanelController.h"
#include "app/workspace/FloatingPanelRoot.h"
#include "app/workspace/PanelBody.h"
#include "app/workspace/PanelGroupActions.h"
#include "app/workspace/PanelGroupView.h"
#include "app/workspace/SplitDockView.h"
#include "tests/app/EditorAppearance.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/workspace/WorkspaceTestSupport.h"

namespace kavren::testing {
namespace dock_window_tests {

// Composites a translucent colour over an opaque one, channel by channel; the result is opaque.
// Example: red at alpha 0.25 over black gives red 0.25.
QColor over(const QColor& top, const QColor& below) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// The same lookup as in the view tests: the first visible group view holding the panel, or null.
PanelGroupView* groupView(DockContainer& dock, PanelID panel) {
    for (PanelGroupView* view : dock.findChildren<PanelGroupView*>()) {
        if (view->isVisible() && view->group().holds(panel)) return view;
    }
    return nullptr;
}

// The Default layout in a host window 1200 × 800, the dock filling it.
struct DockWindow : StoreHarness {
    QWidget host;
    DockContainer* dock;

    // Zero margins let the dock fill the host exactly, so host coordinates equal dock coordinates.
    DockWindow() {
        host.setWindowTitle(QStringLiteral("Dock"));
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        // Made without a parent; the layout reparents it to the host when it is added.
        dock = new DockContainer(*store);
        layout->addWidget(dock);
        host.resize(1200, 800);
        host.show();
        // Registered after show(), so floating windows made later are owned by the host.
        store->setMainWindow(&host);
    }

    // Null if the root content is not a split.
    SplitDockView* outer() const { return qobject_cast<SplitDockView*>(dock->root()->content()); }
    // Pending events run before the grab, so queued repaints and view changes reach the image.
    QImage grab() {
        QCoreApplication::processEvents();
        return host.grab().toImage();
    }
};

// Reads the stored tree, not the view, and assumes the root is a split.
double outerRatio(const DockWindow& w) { return w.store->current().root.asSplit()->ratio; }

TEST(DockWindow, DefaultLayoutTabsDividersAndFront) {
    DockWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.host));
    const QImage image = w.grab();
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("dock-default")).isEmpty());

    SplitDockView* outer = w.outer();
    ASSERT_NE(outer, nullptr);
    // Vertical 0.58 of 800: 461 high, the divider at 461…466, the timeline below.
    EXPECT_EQ(outer->divider()->geometry(), QRect(0, 461, 1200, 6));
    auto* inner = qobject_cast<SplitDockView*>(outer->first()->content());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->divider()->mapTo(&w.host, QPoint(0, 0)), QPoint(357, 0));  // 1200 × 0.3 − 3

    for (PanelID panel : {PanelID::project, PanelID::viewer, PanelID::timeline}) {
        PanelGroupView* group = groupView(*w.dock, panel);
        ASSERT_NE(group, nullptr);
        // The bar height and menu button width are fixed, and the button sits flush with the
        // group's right edge.
        EXPECT_EQ(group->tabBar()->height(), 26);
        EXPECT_EQ(group->menuButton()->width(), 28);
        EXPECT_EQ(group->menuButton()->mapTo(group, QPoint(0, 0)).x(), group->width() - 28);
    }

    // Dividers: the line colour, with the header colour along the middle.
    expectColour(image, QPoint(600, 462), Theme::line(), 1, "horizontal divider");
    expectColour(image, QPoint(600, 464), Theme::header(), 1, "its middle line");
    // The vertical divider spans columns 357 to 362, sampled the same way.
    expectColour(image, QPoint(358, 200), Theme::line(), 1, "vertical divider");
    expectColour(image, QPoint(360, 200), Theme::header(), 1, "its middle line");

    // The project group: its bar on the header colour, the front tab on the panel colour, a
    // background tab on the bar's colour.
    PanelGroupView* project = groupView(*w.dock, PanelID::project);
    // (3, 13) is just inside the tab and at the middle of the 26-high bar.
    const QPoint front = project->tab(PanelID::project)->mapTo(&w.host, QPoint(3, 13));
    expectColour(image, front, Theme::panel(), 1, "front tab");
    const QPoint back = project->tab(PanelID::effects)->mapTo(&w.host, QPoint(3, 13));
    expectColour(image, back, Theme::header(), 1, "background tab");
    // 40 from the group's right edge lies left of the 28-wide menu button, on empty bar.
    expectColour(image, project->tabBar()->mapTo(&w.host, QPoint(project->width() - 40, 3)), Theme::header(), 1,
                 "empty bar");
    const QRect tabs = project->tab(PanelID::effectControls)->geometry();
    // The tab geometry is in tab bar coordinates, so the menu button is mapped into the same
    // coordinates before comparing.
    EXPECT_LE(tabs.right(), project->menuButton()->mapTo(project->tabBar(), QPoint(0, 0)).x())
        << "the last tab ends before the menu";
    expectColour(image, project->body()->mapTo(&w.host, QPoint(20, 100)), Theme::panel(), 1, "body");
}

TEST(DockWindow, DividerDragStoresTheRatioAndTheSettingsText) {
    DockWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.host));
    SplitDockView* outer = w.outer();
    ASSERT_NE(outer, nullptr);
    SplitDivider* divider = outer->divider();
    // Positions in screen terms: the divider moves under the pointer while the drag goes on.
    const QPoint press = divider->mapToGlobal(QPoint(600, 3));
    // The divider moves during the drag, so each screen position is mapped into the divider's
    // current coordinates.
    const auto local = [&](int down) { return divider->mapFromGlobal(press + QPoint(0, down)); };
    QTest::mousePress(divider, Qt::LeftButton, {}, local(0));
    EXPECT_EQ(outerRatio(w), 0.58);
    // The press records the starting ratio; the stored ratio does not change until release.
    EXPECT_EQ(divider->drag().start(), 0.58);
    QTest::mouseMove(divider, local(40));
    EXPECT_EQ(divider->geometry().top(), 501);  // 800 × (0.58 + 40 / 800) − 3
    QTest::mouseMove(divider, local(100));
    // The divider followed the pointer and is still the same widget under it.
    EXPECT_EQ(outer->divider(), divider);
    // 800 × (0.58 + 100 / 800) = 564, less 3.
    EXPECT_EQ(divider->geometry().top(), 561);
    EXPECT_EQ(divider->mapToGlobal(local(100)).y(), press.y() + 100);
    QTest::mouseRelease(divider, Qt::LeftButton, {}, local(100));
    EXPECT_EQ(divider->drag().start(), std::nullopt);
    // The ratio is stored only on release: 0.58 + 100 / 800.
    EXPECT_DOUBLE_EQ(outerRatio(w), 0.705);
    const WorkspaceLibrary stored = w.storedLibrary();
    EXPECT_DOUBLE_EQ(stored.current.root.asSplit()->ratio, 0.705);
    // The stored settings text holds the ratio as the literal 0.705.
    EXPECT_NE(w.stored().find("\"ratio\":0.705"), std::string::npos);
    ASSERT_FALSE(saveScreenshot(w.grab(), QStringLiteral("dock-divider-dragged")).isEmpty());
}

TEST(DockWindow, StripsLightWhileAPanelIsDragged) {
    DockWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.host));
    PanelGroupView* viewer = groupView(*w.dock, PanelID::viewer);
    ASSERT_NE(viewer, nullptr);
    const QPoint bodyAt = viewer->body()->mapTo(&w.host, QPoint(0, 0));
    const QSize body = viewer->body()->size();
    const QImage before = w.grab();
    // 5 pixels into the body, at half its height, is plain panel colour before any drag.
    expectColour(before, bodyAt + QPoint(5, body.height() / 2), Theme::panel(), 1, "no strip before");

    w.store->beginDrag(PanelID::info);
    const QImage image = w.grab();
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("dock-strips-dragging")).isEmpty());
    // The strip's translucent colour over the panel gives the colour expected at each edge.
    const QColor lit = over(dock::stripColor(true), Theme::panel());
    // A tolerance of 2 allows for rounding in the blend.
    expectColour(image, bodyAt + QPoint(5, body.height() / 2), lit, 2, "left strip");
    expectColour(image, bodyAt + QPoint(body.width() - 5, body.height() / 2), lit, 2, "right strip");
    expectColour(image, bodyAt + QPoint(body.width() / 2, 5), lit, 2, "top strip");
    expectColour(image, bodyAt + QPoint(body.width() / 2, body.height() - 5), lit, 2, "bottom strip");
    expectColour(image, bodyAt + QPoint(body.width() / 2, 40), Theme::panel(), 1, "inside the strips");
    // Column 29 is just past the 28-wide strip.
    expectColour(image, bodyAt + QPoint(29, body.height() / 2), Theme::panel(), 1, "just past the left strip");
    w.store->finishDrag();  // the pointer is over the host: nothing floats
    EXPECT_TRUE(w.store->current().floating.empty());
}

TEST(DockWindow, AnUndockedInfoPanelFloatsInItsOwnWindow) {
    DockWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.host));
    // Opens the info panel in the dock first; the last check shows it went into the project group.
    w.store->menuToggle(PanelID::info);
    panelGroup::runMenuAction(*w.store, PanelID::info, panelGroup::MenuAction::undock);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.store->current().floating.size(), 1u);
    const FloatingFrame frame = w.store->current().floating[0];
    QWidget* window = w.store->floats().window(frame.id);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const double screenHeight = WorkspaceStore::primaryScreenHeight();
    // A 420 × 320 window at x 120, its bottom edge 80 above the primary screen's height.
    EXPECT_EQ(window->geometry(), QRect(120, int(screenHeight) - 80 - 320, 420, 320));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Info"));
    auto* root = window->findChild<FloatingPanelRoot*>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->header()->height(), 26);
    EXPECT_EQ(root->header()->title()->text(), QStringLiteral("Info"));
    // The body starts right under the 26-high header.
    EXPECT_EQ(root->body()->geometry().top(), 26);

    const QImage image = window->grab().toImage();
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("dock-floating-info")).isEmpty());
    // These points are in the floating window's own image, not the host's.
    expectColour(image, QPoint(400, 13), Theme::header(), 1, "header");
    expectColour(image, QPoint(400, 200), Theme::panel(), 1, "body");
    // Info left the dock: the project group is back to its three tabs.
    EXPECT_EQ(groupView(*w.dock, PanelID::project)->group().tabs.size(), 3u);
}

TEST(DockWindow, TheTimelinesPanelMenu) {
    DockWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.host));
    PanelGroupView* timeline = groupView(*w.dock, PanelID::timeline);
    ASSERT_NE(timeline, nullptr);
    const std::unique_ptr<QMenu> menu = timeline->makeMenu();
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    // The order is fixed: the graph switch first, then Undock and Close.
    EXPECT_EQ(titles, (QStringList{"Show Graph Editor", "Undock", "Close"}));
    menu->popup(timeline->menuButton()->mapToGlobal(QPoint(0, timeline->menuButton()->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    const QImage image = menu->grab().toImage();
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("dock-timeline-menu")).isEmpty());
    const QRect close = menu->actionGeometry(menu->actions().at(2));
    // A tolerance of 8, since the style shades the menu background slightly.
    expectColour(image, QPoint(close.right() - 4, close.center().y()), Theme::header(), 8,
                 "menu background (the style lightens it a little)");
    for (QAction* action : menu->actions()) {
        // Each item is at least as wide as its text, so no title is cut.
        EXPECT_GE(menu->actionGeometry(action).width(), menu->fontMetrics().horizontalAdvance(action->text()))
            << "not clipped";
    }
    // Choosing the graph switch flips only its flag, queued.
    menu->actions().at(0)->trigger();
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.store->showTimelineGraph());
    // The flag is not written to the stored library.
    EXPECT_EQ(w.stored(), "<absent>");
    EXPECT_EQ(timeline->makeMenu()->actions().at(0)->text(), QStringLiteral("Hide Graph Editor"));
}

// "Drag a panel tab here." asks for a tab only where one could come from.
TEST(DockWindow, AnEmptyGroupShowsTheHintOnlyWhileATabCouldComeToIt) {
    DockWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.host));
    // Deferred deletes are flushed first, so views being replaced are not counted.
    const auto visibleGroups = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<PanelGroupView*> groups;
        for (PanelGroupView* view : w.dock->findChildren<PanelGroupView*>())
            if (view->isVisible()) groups.push_back(view);
        return groups;
    };

    // Beside a group that holds a tab, as a stored layout may keep it.
    WorkspaceLayout layout = WorkspaceLayout::standard();
    // A horizontal half split: an empty group on the left, a group holding only project on the
    // right.
    layout.root = DockNode(SplitBox(Uuid::random(), DockAxis::horizontal, 0.5, DockNode(TabGroup(Uuid::random(), {})),
                                    DockNode(TabGroup(Uuid::random(), {PanelID::project}))));
    w.store->setCurrent(layout);
    std::vector<PanelGroupView*> groups = visibleGroups();
    ASSERT_EQ(groups.size(), 2u);
    // The order of findChildren is not relied on; the empty group is picked by its own state.
    PanelGroupView* empty = groups[0]->group().isEmpty() ? groups[0] : groups[1];
    QImage image = w.grab();
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("dock-empty-group-beside-a-tab")).isEmpty());
    EXPECT_TRUE(empty->hint()->isVisible());
    EXPECT_GE(empty->hint()->width(), empty->hint()->sizeHint().width()) << "the hint is not clipped";
    const QRect hintRect(empty->hint()->mapTo(&w.host, QPoint(0, 0)), empty->hint()->size());
    // More than 20 pixels within 30 of the dim colour show that hint text was drawn.
    EXPECT_GT(countNear(image, hintRect, Theme::dim(), 30), 20) << "the hint is drawn in the dim colour";

    // Every panel closed: no tab exists anywhere to drag, and the body asks for none.
    for (PanelID panel : w.store->current().openPanels()) w.store->menuToggle(panel);
    groups = visibleGroups();
    ASSERT_EQ(groups.size(), 1u);
    image = w.grab();
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("dock-every-panel-closed")).isEmpty());
    // The single group left fills the whole host.
    EXPECT_EQ(groups[0]->geometry().size(), QSize(1200, 800));
    EXPECT_FALSE(groups[0]->hint()->isVisible());
    // Below the 26-high bar, no pixel is near the dim colour: no text is drawn in the body.
    EXPECT_EQ(countNear(image, QRect(0, 26, 1200, 774), Theme::dim(), 30), 0) << "no text in the body";

    // A floating panel's header drags like a tab: the hint is back.
    w.store->applyLayout(w.store->current().floatingPanel(PanelID::info, 200, 200));
    QCoreApplication::processEvents();
    // A floating panel's header can be dragged like a tab, so the hint shows again after queued
    // events run.
    EXPECT_TRUE(visibleGroups()[0]->hint()->isVisible());
}

}  // namespace dock_window_tests
}  // namespace kavren::testing
