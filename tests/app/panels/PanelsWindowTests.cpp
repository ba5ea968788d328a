/*
 * Drives the editor's panels inside a real main window through Qt's test tools, and checks both
 * the editor-state changes and the pixels they produce. MainWindowHarness builds the state, a
 * workspace store tied to the window and the panel factories, then shows a DockContainer in a 1440
 * × 900 window. The tests look panels up by type among visible widgets and call settle after
 * anything that renders the viewer again. Each test also saves screenshots of what it checked and
 * asserts that each save returns a non-empty result.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/panels/FrameArea.h"
#include "app/panels/GuideGeometry.h"
#include "app/panels/InfoPanel.h"
#include "app/panels/PanelFactories.h"
#include "app/panels/PreviewPanel.h"
#include "app/panels/TimelinePanel.h"
#include "app/panels/TransportButtons.h"
#include "app/panels/ViewerLayout.h"
#include "app/panels/ViewerPanel.h"
#include "app/workspace/DockContainer.h"
#include "app/workspace/WorkspaceStore.h"
#include "model/scene/Lens.h"
#include "tests/app/EditorAppearance.h"
#include "tests/app/Screenshots.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace panels_window_tests {

using panelTexts::Transport;

// Sums the absolute red, green and blue differences and ignores alpha; for example (10,20,30)
// against (13,18,30) gives 3+2+0 = 5, so a limit of 3 means nearly the same colour and more than
// 30 means a visible change.
int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The default project in the Default layout of a 1440 × 900 window, with this folder's panels.
struct MainWindowHarness : StateHarness {
    TestSettings workspaceSettings;
    std::unique_ptr<WorkspaceStore> workspaces;
    QMainWindow window;
    // The store gets a lambda rather than a pointer, so each call reads whatever `state` holds at
    // that time; the factories are installed before the DockContainer is created from the store.
    MainWindowHarness() {
        enterWorkspace();
        workspaces = std::make_unique<WorkspaceStore>(workspaceSettings.open());
        workspaces->setEditorState([this]() -> EditorStateLink* { return state.get(); });
        workspaces->setMainWindow(&window);
        installPanelFactories(*state, *preferences, *shortcuts, *workspaces);
        window.setCentralWidget(new DockContainer(*workspaces));
        window.resize(1440, 900);
        window.show();
    }
    // Returns the first visible widget of type T in allWidgets order, or nullptr; hidden
    // instances, such as panels in a tab that isn't current, are skipped.
    template <class T>
    T* panel() {
        // Also in floating windows, which are windows of their own.
        for (QWidget* widget : QApplication::allWidgets())
            if (T* found = qobject_cast<T*>(widget); found && found->isVisible()) return found;
        return nullptr;
    }
    // Waits for the viewer's render, then processes pending events so that widgets show the new
    // state.
    void settle() {
        waitForViewer(*state);
        QApplication::processEvents();
    }
};

TEST(PanelsWindow, ViewerFrameGuidesToolsAndMenu) {
    MainWindowHarness h;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    h.settle();
    ViewerPanel* viewer = h.panel<ViewerPanel>();
    ASSERT_NE(viewer, nullptr);
    FrameArea& area = *viewer->frameArea();
    ASSERT_FALSE(h.state->viewerImage().isNull());

    // The frame keeps the composition's aspect inside 6-point margins.
    const QRectF frame = area.frameRect();
    const Composition& comp = *h.state->activeComposition();
    EXPECT_NEAR(frame.width() / frame.height(), double(comp.width) / double(comp.height), 1e-9);
    // Fitting the aspect into the area leaves one axis tight, so one margin is exactly 6 and the
    // other is at least 6.
    EXPECT_TRUE(std::abs(frame.left() - 6) < 1e-9 || std::abs(frame.top() - 6) < 1e-9);
    EXPECT_GE(frame.left(), 6 - 1e-9);
    EXPECT_GE(frame.top(), 6 - 1e-9);
    QImage plain = area.grab().toImage();
    // Pixel (2,2) lies inside the 6-point margin, so it shows the area's background rather than
    // the frame.
    EXPECT_LE(colourDistance(plain.pixelColor(QPoint(2, 2)), Theme::line()), 3) << "the area around the frame";
    EXPECT_EQ(
        viewer->readout()->text(),
        QStringLiteral("%1\u00D7%2  %3 fps").arg(comp.width).arg(comp.height).arg(viewerLayout::fpsName(comp.fps)));

    // Grid, centre lines and safe frames.
    AppPreferences prefs = h.preferences->data();
    prefs.showGrid = true;
    prefs.showGuides = true;
    prefs.showSafeMargins = true;
    h.preferences->setData(prefs);
    QApplication::processEvents();
    ASSERT_TRUE(area.overlay()->isVisible());
    // The overlay covers the frame rounded out to whole pixels.
    EXPECT_EQ(area.overlay()->geometry(), frame.toAlignedRect());
    const QImage guides = area.grab().toImage();
    const QRect overlay = area.overlay()->geometry();
    // A point on the vertical centre line, a quarter of the way down plus 3, away from the middle
    // where the lines cross.
    const QPoint centreLine(overlay.left() + overlay.width() / 2, overlay.top() + overlay.height() / 4 + 3);
    EXPECT_GT(colourDistance(guides.pixelColor(centreLine), plain.pixelColor(centreLine)), 30) << "centre line";
    // safeRect works in overlay coordinates, so the result is shifted by the overlay's top-left;
    // the sample point lies on its left edge, an eighth of the height below the centre.
    const QRectF safe = guides::safeRect(QSizeF(overlay.size()), prefs.actionSafe).translated(overlay.topLeft());
    const QPoint safeEdge(int(safe.left()), int(overlay.center().y() + overlay.height() / 8));
    EXPECT_GT(colourDistance(guides.pixelColor(safeEdge), plain.pixelColor(safeEdge)), 30) << "action-safe frame";
    ASSERT_FALSE(saveScreenshot(h.window.grab().toImage(), QStringLiteral("panels-viewer-guides")).isEmpty());
    // Defaults turn the guides off again for the steps that follow.
    h.preferences->setData(AppPreferences{});

    // Step forward: one frame later.
    const double before = h.state->currentTime();
    QTest::mouseClick(viewer->transport()->button(Transport::stepForward), Qt::LeftButton);
    // The time is snapped to a frame index and then one frame is added; at 30 fps, 1.0 s becomes
    // (30+1)/30 ≈ 1.0333 s.
    EXPECT_DOUBLE_EQ(h.state->currentTime(), (std::round(before * comp.fps) + 1) / comp.fps);

    // "Quarter" from the picker's list: the scale is written and the frame comes again, smaller.
    const int fullWidth = h.state->viewerImage().width();
    QComboBox* picker = viewer->resolution();
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->view()->isVisible(); }));
    QAbstractItemView* list = picker->view();
    // Row 2 of the list is expected to be "Quarter", which writes a scale of 0.25.
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // The choice from the popup reaches the state asynchronously, so the test polls for the new
    // scale.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.state->viewerScale() == 0.25; }));
    h.settle();
    EXPECT_EQ(picker->currentText(), QStringLiteral("Quarter"));
    EXPECT_LT(h.state->viewerImage().width(), fullWidth);

    // Rectangle twice: the ellipse is the tool, and shows as such.
    QToolButton* rectangle = viewer->toolButton(EditTool::mask);
    // The second click on the rectangle button switches the tool to the ellipse, which the button
    // of that tool then shows in DemiBold.
    QTest::mouseClick(rectangle, Qt::LeftButton);
    QTest::mouseClick(rectangle, Qt::LeftButton);
    EXPECT_EQ(h.state->editTool(), EditTool::ellipse);
    EXPECT_EQ(viewer->toolButton(EditTool::ellipse)->font().weight(), QFont::DemiBold);
    QApplication::processEvents();
    QToolButton* selection = viewer->toolButton(EditTool::selection);
    // Changing a button's title must not leave the selection button at anything but its own size
    // hint.
    EXPECT_EQ(selection->width(), selection->sizeHint().width()) << "the regular title takes its own width";
    ASSERT_FALSE(saveScreenshot(viewer->grab().toImage(), QStringLiteral("panels-viewer-quarter-ellipse")).isEmpty());

    // A drag on the frame with the rectangle tool draws a shape layer.
    QTest::mouseClick(rectangle, Qt::LeftButton);  // from the ellipse back to the rectangle
    ASSERT_EQ(h.state->editTool(), EditTool::mask);
    const std::size_t layers = h.state->activeComposition()->layers.size();
    // The drag goes from 30% to 60% of the frame on each axis, with one move at the midpoint in
    // between.
    const QPoint from = (frame.topLeft() + QPointF(frame.width() * 0.3, frame.height() * 0.3)).toPoint();
    const QPoint to = (frame.topLeft() + QPointF(frame.width() * 0.6, frame.height() * 0.6)).toPoint();
    QTest::mousePress(&area, Qt::LeftButton, {}, from);
    QTest::mouseMove(&area, (from + to) / 2);
    QTest::mouseMove(&area, to);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, to);
    ASSERT_EQ(h.state->activeComposition()->layers.size(), layers + 1);
    // The new layer is added at the front of the layer list.
    EXPECT_EQ(h.state->activeComposition()->layers.front().kind, LayerKind::shape);

    // Right-click on the frame area, then Text: a new text layer.
    const QPoint menuAt = area.rect().center();
    QTest::mouseClick(&area, Qt::RightButton, {}, menuAt);
    QApplication::processEvents();
    // If the right-click did not open the menu, a context-menu event at the same point is sent
    // directly.
    if (!area.contextMenu()->isVisible()) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, menuAt, area.mapToGlobal(menuAt));
        QApplication::sendEvent(&area, &event);
    }
    QMenu* menu = area.contextMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QAction* text = nullptr;
    // Any action whose text is "Text" is taken; if several match, the last one wins.
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Text")) text = action;
    ASSERT_NE(text, nullptr);
    ASSERT_FALSE(saveScreenshot(menu->grab().toImage(), QStringLiteral("panels-viewer-menu")).isEmpty());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(text).center());
    // The menu action is handled asynchronously, so the test polls until a second new layer
    // exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.state->activeComposition()->layers.size() == layers + 2; }));
    EXPECT_EQ(h.state->activeComposition()->layers.front().kind, LayerKind::text);
}

TEST(PanelsWindow, PreviewInfoAndTimelineGraph) {
    MainWindowHarness h;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    h.settle();
    // The Default layout with Info over Preview beside the viewer, so that all three show at once.
    {
        using enum PanelID;
        const DockNode side = SplitBox(Uuid::random(), DockAxis::vertical, 0.55, TabGroup(Uuid::random(), {info}, info),
                                       TabGroup(Uuid::random(), {preview}, preview));
        const DockNode top = SplitBox(
            Uuid::random(), DockAxis::horizontal, 0.22, TabGroup(Uuid::random(), {project, effects}, project),
            SplitBox(Uuid::random(), DockAxis::horizontal, 0.72, TabGroup(Uuid::random(), {viewer}, viewer), side));
        h.workspaces->applyLayout(WorkspaceLayout(
            Uuid::random(), "Default", true,
            SplitBox(Uuid::random(), DockAxis::vertical, 0.58, top, TabGroup(Uuid::random(), {timeline}, timeline))));
    }
    const Composition& comp = *h.state->activeComposition();
    // The first layer becomes primary, or none when the composition has no layers.
    h.state->setPrimaryLayerID(comp.layers.empty() ? std::nullopt : std::optional<Uuid>(comp.layers.front().id));
    h.settle();
    InfoPanel* info = h.panel<InfoPanel>();
    PreviewPanel* preview = h.panel<PreviewPanel>();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(info->value(0)->text(), QString::fromStdString(comp.name));
    EXPECT_FALSE(info->noComposition()->isVisible());
    EXPECT_GE(info->label(0)->width(), info->label(0)->sizeHint().width()) << "the label is not cut";
    // Rows 0 and 3 are compared to check that labels and values each line up in a single column.
    EXPECT_EQ(info->label(0)->x(), info->label(3)->x());
    EXPECT_EQ(info->value(0)->x(), info->value(3)->x()) << "values start on one column";
    EXPECT_TRUE(preview->workArea()->isVisible());
    // Only the prefix is checked, because the rest of the text depends on the work area's length.
    EXPECT_TRUE(preview->workArea()->text().startsWith(QStringLiteral("Work area 00:00:")));

    QTest::mouseClick(preview->goToEnd(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(h.state->currentTime(), comp.duration);
    QTest::mouseClick(preview->transport()->button(Transport::stepBack), Qt::LeftButton);
    // Stepping back from the end gives the last frame but one; a 10 s composition at 30 fps lands
    // on (300−1)/30 ≈ 9.9667 s.
    EXPECT_DOUBLE_EQ(h.state->currentTime(), (std::round(comp.duration * comp.fps) - 1) / comp.fps);
    h.settle();
    // Row 1 shows the current time as a timecode built with the same timecodeString arguments.
    EXPECT_EQ(info->value(1)->text(),
              QString::fromStdString(timecodeString(h.state->currentTime(), comp.fps, false, 0)));

    // The graph editor under the timeline, at least 140 high.
    TimelinePanel* timeline = h.panel<TimelinePanel>();
    ASSERT_NE(timeline, nullptr);
    // The graph pane exists only once it has been shown: it is null before
    // setShowTimelineGraph(true) and non-null after.
    EXPECT_EQ(timeline->graphPane(), nullptr);
    h.workspaces->setShowTimelineGraph(true);
    QApplication::processEvents();
    ASSERT_NE(timeline->graphPane(), nullptr);
    EXPECT_TRUE(timeline->graphPane()->isVisible());
    EXPECT_GE(timeline->graphPane()->height(), TimelinePanel::kGraphMinHeight);
    // A y above 0 places the pane below the timeline's own rows instead of covering them from the
    // top.
    EXPECT_GT(timeline->graphPane()->y(), 0);

    const QImage shot = h.window.grab().toImage();
    ASSERT_FALSE(saveScreenshot(shot, QStringLiteral("panels-preview-info-timeline")).isEmpty());
    ASSERT_FALSE(saveScreenshot(info->grab().toImage(), QStringLiteral("panels-info")).isEmpty());
    ASSERT_FALSE(saveScreenshot(preview->grab().toImage(), QStringLiteral("panels-preview")).isEmpty());
}

}  // namespace panels_window_tests
}  // namespace kavren::testing
