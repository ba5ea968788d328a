/*
 * Drives the panels as shown widgets: the viewer, Preview, Info and Timeline panels. Each test
 * builds its panel over an AppState from StateHarness, acts through buttons, mouse events or state
 * setters, and reads the state back or the widgets' text, visibility and geometry. ViewerHarness
 * shows a small composition in an 800 × 500 viewer. RealPanes swaps the timeline panel's factories
 * to the editor's own timeline and graph views for as long as it lives. The last two tests sweep
 * many panel sizes to check that the split between rows and graph depends on size alone.
 */
#include <algorithm>
#include <set>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/panels/FrameArea.h"
#include "app/panels/InfoPanel.h"
#include "app/panels/PreviewPanel.h"
#include "app/panels/TimelinePanel.h"
#include "app/panels/TransportButtons.h"
#include "app/panels/ViewerLayout.h"
#include "app/panels/ViewerPanel.h"
#include "app/timeline/GraphEditorView.h"
#include "app/timeline/TimelineView.h"
#include "app/workspace/WorkspaceStore.h"
#include "tests/app/panels/TimelinePanelLook.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace panel_views_tests {

using panelTexts::Transport;

// A viewer over a state showing a small 25 fps composition, laid out at a fixed size.
struct ViewerHarness : StateHarness {
    // 64 × 36 keeps rendering fast. The tests turn frame-local points into composition units by
    // scaling with 64 and 36.
    Project project = smallProject("Comp", 64, 36);
    ViewerPanel panel{*state, *preferences, *shortcuts};
    // The composition is shown before the panel is laid out, and processEvents lets the layout
    // settle, so frameRect is final when a test starts.
    ViewerHarness() {
        show(*state, project);
        panel.resize(800, 500);
        panel.show();
        QCoreApplication::processEvents();
    }
    // Renders the frame so that drags have an image to land on.
    void render() {
        // Without an image the frame takes no drags, so tests that press in the frame call this
        // first.
        enterWorkspace();
        state->refreshViewer();
        waitForViewer(*state);
    }
    FrameArea& frame() { return *panel.frameArea(); }
};

// Steps start from the frame nearest the current time, not from the exact time, and each moves one
// frame. Stepping back from 0 stays at 0.
TEST(ViewerPanelView, StepButtonsMoveOneFrameFromTheNearest) {
    ViewerHarness h;
    h.state->setCurrentTime(1.02);  // frame 25.5 at 25 fps, nearest 26
    h.panel.transport()->button(Transport::stepForward)->click();
    // From frame 26 one step forward lands on 27, that is 27/25 s. Two steps back then reach frame
    // 25, which is 1 s.
    EXPECT_DOUBLE_EQ(h.state->currentTime(), 27.0 / 25);
    h.panel.transport()->button(Transport::stepBack)->click();
    h.panel.transport()->button(Transport::stepBack)->click();
    EXPECT_DOUBLE_EQ(h.state->currentTime(), 25.0 / 25);
    h.state->setCurrentTime(0);
    h.panel.transport()->button(Transport::stepBack)->click();
    EXPECT_DOUBLE_EQ(h.state->currentTime(), 0);
}

// The play button's tooltip follows the playing state in both directions. A step while playing
// leaves playback running.
TEST(ViewerPanelView, PlayButtonFollowsPlaybackAndStepsDoNotStopIt) {
    ViewerHarness h;
    QToolButton* play = h.panel.transport()->button(Transport::play);
    EXPECT_TRUE(play->toolTip().startsWith(QStringLiteral("Play inside the work area")));
    play->click();
    ASSERT_TRUE(h.state->isPlaying());
    EXPECT_TRUE(play->toolTip().startsWith(QStringLiteral("Pause playback")));
    h.panel.transport()->button(Transport::stepForward)->click();
    EXPECT_TRUE(h.state->isPlaying());
    play->click();
    EXPECT_FALSE(h.state->isPlaying());
    EXPECT_TRUE(play->toolTip().startsWith(QStringLiteral("Play inside the work area")));
}

// Picking a scale also snaps the time to a whole frame. When the state holds a scale that has no
// entry, the picker shows none and does not write one back.
TEST(ViewerPanelView, ResolutionPickerWritesTheScaleAndShowsNoneForOthers) {
    ViewerHarness h;
    QComboBox* picker = h.panel.resolution();
    EXPECT_EQ(picker->currentIndex(), viewerLayout::resolutionIndex(h.state->viewerScale()));
    EXPECT_EQ(picker->width(), 140);
    // The rounding may go down as well as up: 25.25 snaps to frame 25, which is 1.0 s.
    h.state->setCurrentTime(1.01);  // frame 25.25: the pick snaps to frame 25
    Recorder seen(*h.state);
    // The test emits activated directly, as a user's pick would, rather than calling
    // setCurrentIndex, which would not fire it.
    Q_EMIT picker->activated(2);
    EXPECT_EQ(h.state->viewerScale(), 0.25);
    EXPECT_DOUBLE_EQ(h.state->currentTime(), 1.0);
    EXPECT_EQ(picker->currentIndex(), 2);
    // Following the state writes nothing back.
    h.state->setViewerScale(0.3);
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(h.state->viewerScale(), 0.3);
    h.state->setViewerScale(0.5);
    EXPECT_EQ(picker->currentIndex(), 1);
}

// The readout is rebuilt when the composition changes. With none active it is empty.
TEST(ViewerPanelView, ReadoutFollowsTheComposition) {
    ViewerHarness h;
    EXPECT_EQ(h.panel.readout()->text(), QStringLiteral("64\u00D736  25 fps"));
    h.state->setActiveCompID(std::nullopt);
    EXPECT_EQ(h.panel.readout()->text(), QString());
}

// Exactly one button, the tool in use, is drawn DemiBold in the accent colour, and the rest are
// Normal in the text colour. Each tooltip joins the tool's help with its command's shortcut.
TEST(ViewerPanelView, ToolRowHighlightsTheToolInUse) {
    ViewerHarness h;
    QToolButton* rectangle = h.panel.toolButton(EditTool::mask);
    EXPECT_EQ(rectangle->text(), QStringLiteral("Rectangle"));
    rectangle->click();
    rectangle->click();  // a second press turns into the ellipse
    ASSERT_EQ(h.state->editTool(), EditTool::ellipse);
    // Walks every EditTool value, so a new tool without a button fails here.
    for (const auto& [tool, name] : json::EnumTraits<EditTool>::cases) {
        SCOPED_TRACE(std::string(name));
        QToolButton* button = h.panel.toolButton(tool);
        const bool active = tool == EditTool::ellipse;
        EXPECT_EQ(button->font().weight(), active ? QFont::DemiBold : QFont::Normal);
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), active ? Theme::accent() : Theme::text());
        EXPECT_EQ(button->toolTip(),
                  Tips::text(viewerLayout::toolHelp(tool), viewerLayout::toolCommand(tool), *h.shortcuts));
    }
    // With no command there is no shortcut to add, so the ellipse tooltip is the help text alone.
    EXPECT_EQ(h.panel.toolButton(EditTool::ellipse)->toolTip(), viewerLayout::toolHelp(EditTool::ellipse));
    // A tool chosen elsewhere shows too.
    h.state->useTool(EditTool::hand);
    EXPECT_EQ(h.panel.toolButton(EditTool::hand)->font().weight(), QFont::DemiBold);
}

// The overlay sits exactly over the frame whenever any aid is on and is hidden otherwise. It
// ignores the mouse, so presses reach the frame beneath it.
TEST(ViewerPanelView, OverlayIsPresentWhileAnAidIsOnAndLetsPressesThrough) {
    ViewerHarness h;
    GuideOverlay* overlay = h.frame().overlay();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    for (bool AppPreferences::*flag :
         {&AppPreferences::showGrid, &AppPreferences::showGuides, &AppPreferences::showSafeMargins}) {
        AppPreferences prefs;
        prefs.*flag = true;
        h.preferences->setData(prefs);
        EXPECT_TRUE(overlay->isVisible());
        // The overlay's geometry is the frame rect rounded outward to whole pixels.
        EXPECT_EQ(overlay->geometry(), h.frame().frameRect().toAlignedRect());
    }
    // Without an image and without a composition it still sits at the 16:9 fit.
    h.state->setActiveCompID(std::nullopt);
    EXPECT_TRUE(overlay->isVisible());
    // Without a composition the frame falls back to the 16:9 aspect, and the overlay still follows
    // it.
    const QRectF fit = viewerLayout::fittedRect(QSizeF(h.frame().size()), 16.0 / 9.0);
    EXPECT_EQ(overlay->geometry(), fit.toAlignedRect());
    h.preferences->setData(AppPreferences{});
    EXPECT_FALSE(overlay->isVisible());
}

TEST(ViewerPanelView, FrameFitsInsideItsMargins) {
    ViewerHarness h;
    const QRectF frame = h.frame().frameRect();
    const QSizeF area(h.frame().size());
    // As in the fitting table, the side that constrains the frame is chosen by comparing the whole
    // area's aspect with 64:36.
    const bool wide = area.width() / area.height() > 64.0 / 36.0;
    if (wide) {
        // The margin is 6 points on each side, so the frame is 12 short of the area on that side
        // and starts 6 in.
        EXPECT_DOUBLE_EQ(frame.height(), area.height() - 12);
        EXPECT_DOUBLE_EQ(frame.top(), 6);
    } else {
        EXPECT_DOUBLE_EQ(frame.width(), area.width() - 12);
        EXPECT_DOUBLE_EQ(frame.left(), 6);
    }
    EXPECT_NEAR(frame.width() / frame.height(), 64.0 / 36.0, 1e-9);
}

// A frame of one-pixel black and white columns shrunk to well under its size reads as an even
// grey: drawn by bilinear samples alone it would alias into bands of black and white.
TEST(ViewerPanelView, AShrunkFrameIsAveragedNotAliased) {
    // Only the middle row of the grab is sampled. Green stands for grey because black, white and
    // their averages have equal channels.
    ViewerHarness h;
    // Twice the default size, so the frame is well under it however the panel's rows wrap.
    QImage stripes(3840, 2160, QImage::Format_RGB32);
    // Columns alternate black and white one pixel apart, so any averaging over two or more columns
    // tends to mid-grey.
    for (int y = 0; y < stripes.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(stripes.scanLine(y));
        for (int x = 0; x < stripes.width(); ++x) row[x] = x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    h.state->setViewerImage(stripes);
    // Trimming 2 pixels from each edge keeps the samples away from the frame's border.
    const QRect frame = h.frame().frameRect().toAlignedRect().adjusted(2, 2, -2, -2);
    // The image must shrink at least 3 times for the averaging to be tested at all.
    ASSERT_LT(frame.width() * 3, stripes.width());
    const QImage shown = h.frame().grab().toImage().convertToFormat(QImage::Format_RGB32);
    int lowest = 255, highest = 0;
    for (int x = frame.left(); x <= frame.right(); ++x) {
        const int grey = qGreen(shown.pixel(x, frame.center().y()));
        lowest = std::min(lowest, grey);
        highest = std::max(highest, grey);
    }
    // The values must stay within about 28 of mid-grey, 127.5. A band of pure black or white fails
    // this.
    EXPECT_GT(lowest, 100);
    EXPECT_LT(highest, 155);
}

// Points sent to the state are frame-local and scaled to composition units. Releasing after a drag
// with the mask tool adds one shape layer at the front of the list.
TEST(ViewerPanelView, DragPointsAreRelativeToTheFrameAndDrawAShape) {
    ViewerHarness h;
    h.render();
    ASSERT_FALSE(h.state->viewerImage().isNull());
    h.state->useTool(EditTool::mask);
    const QRectF frame = h.frame().frameRect();
    // The press is 20, 10 points into the frame. In composition units that is 20 × 64 / width and
    // 10 × 36 / height.
    const QPoint press = (frame.topLeft() + QPointF(20, 10)).toPoint();
    const QPointF local = QPointF(press) - frame.topLeft();
    QTest::mousePress(&h.frame(), Qt::LeftButton, {}, press);
    ASSERT_TRUE(h.state->shapeDragStart());
    EXPECT_NEAR(h.state->shapeDragStart()->x, local.x() * 64 / frame.width(), 1e-9);
    EXPECT_NEAR(h.state->shapeDragStart()->y, local.y() * 36 / frame.height(), 1e-9);
    const std::size_t layersBefore = h.state->activeComposition()->layers.size();
    QTest::mouseMove(&h.frame(), press + QPoint(200, 120));
    QTest::mouseRelease(&h.frame(), Qt::LeftButton, {}, press + QPoint(200, 120));
    // The drag start is cleared on release, so a later press begins a new drag.
    EXPECT_EQ(h.state->activeComposition()->layers.size(), layersBefore + 1);
    EXPECT_EQ(h.state->activeComposition()->layers.front().kind, LayerKind::shape);
    EXPECT_FALSE(h.state->shapeDragStart());
}

// A click with no movement between press and release gives exactly one pen point. It is placed
// where the press began.
TEST(ViewerPanelView, APressWithoutMovementIsOneChangeAndOneEnd) {
    ViewerHarness h;
    h.render();
    h.state->useTool(EditTool::pen);
    const QRectF frame = h.frame().frameRect();
    const QPoint click = (frame.topLeft() + QPointF(40, 30)).toPoint();
    QTest::mouseClick(&h.frame(), Qt::LeftButton, {}, click);
    // The pen adds its point at the end, where the press began.
    ASSERT_EQ(h.state->penPoints().size(), 1u);
    const QPointF local = QPointF(click) - frame.topLeft();
    EXPECT_NEAR(h.state->penPoints()[0].x, local.x() * 64 / frame.width(), 1e-9);
    EXPECT_NEAR(h.state->penPoints()[0].y, local.y() * 36 / frame.height(), 1e-9);
}

// Presses in the margin or on a frame with no image start nothing.
TEST(ViewerPanelView, NoDragsWithoutAnImageOrOutsideTheFrame) {
    ViewerHarness h;
    h.render();
    h.state->useTool(EditTool::mask);
    // The margin is 6 points wide, so (1, 1) lies outside the frame.
    QTest::mousePress(&h.frame(), Qt::LeftButton, {}, QPoint(1, 1));  // the margin, not the frame
    EXPECT_FALSE(h.state->shapeDragStart());
    QTest::mouseRelease(&h.frame(), Qt::LeftButton, {}, QPoint(1, 1));
    // The release ends that press before the image is cleared, so the next press is judged on its
    // own.
    h.state->setViewerImage(QImage());
    QTest::mousePress(&h.frame(), Qt::LeftButton, {}, h.frame().frameRect().center().toPoint());
    EXPECT_FALSE(h.state->shapeDragStart());
}

// The menu's Text entry adds a text layer at the front. The frame's tooltip tells the user about
// the menu.
TEST(ViewerPanelView, ContextMenuAddsALayer) {
    ViewerHarness h;
    QMenu* menu = h.frame().contextMenu();
    ASSERT_NE(menu, nullptr);
    QAction* text = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Text")) text = action;
    ASSERT_NE(text, nullptr);
    const std::size_t before = h.state->activeComposition()->layers.size();
    // The action is triggered directly, with no menu shown, so no popup is involved.
    text->trigger();
    ASSERT_EQ(h.state->activeComposition()->layers.size(), before + 1);
    EXPECT_EQ(h.state->activeComposition()->layers.front().kind, LayerKind::text);
    EXPECT_TRUE(h.frame().toolTip().startsWith(QStringLiteral("Right-click empty space to add a layer.")));
}

// The jump buttons move to 0 and to the composition's duration of 8, not the work area's end of 4.
// A step forward at the end stays at 8.
TEST(PreviewPanelView, JumpsAndWorkAreaLine) {
    StateHarness h;
    Project project = smallProject();
    project.compositions.front().duration = 8;
    project.compositions.front().workAreaEnd = 4;
    show(*h.state, project);
    PreviewPanel panel(*h.state, *h.shortcuts);
    panel.show();
    EXPECT_EQ(panel.workArea()->text(), QStringLiteral("Work area 00:00:00:00 \u2013 00:00:04:00"));
    EXPECT_TRUE(panel.workArea()->isVisible());
    panel.goToEnd()->click();
    EXPECT_DOUBLE_EQ(h.state->currentTime(), 8);
    panel.transport()->button(Transport::stepForward)->click();
    EXPECT_DOUBLE_EQ(h.state->currentTime(), 8);
    panel.goToStart()->click();
    EXPECT_DOUBLE_EQ(h.state->currentTime(), 0);
    EXPECT_EQ(panel.goToStart()->toolTip(),
              Tips::text(QStringLiteral("Go to the start of the composition"), CommandID::goToStart, *h.shortcuts));
    // Without a composition: no line and no moves.
    h.state->setActiveCompID(std::nullopt);
    // With no composition the line is hidden, and Go to End leaves the time at 0.
    EXPECT_FALSE(panel.workArea()->isVisible());
    panel.goToEnd()->click();
    EXPECT_DOUBLE_EQ(h.state->currentTime(), 0);
}

// Values are indexed in order. Composition rows are 0 to 3: name, time, size and rate. Layer rows
// are 4 to 7: name, kind, position and opacity.
TEST(InfoPanelView, ShowsTheRowsOrTheEmptyText) {
    StateHarness h;
    Project project = smallProject("Shot", 1920, 1080);
    show(*h.state, project);
    InfoPanel panel(*h.state);
    panel.show();
    h.state->setPrimaryLayerID(std::nullopt);
    EXPECT_FALSE(panel.noComposition()->isVisible());
    EXPECT_FALSE(panel.layerSection()->isVisible());
    // With no primary layer only the composition rows show. Both the empty text and the layer
    // section are hidden.
    EXPECT_EQ(panel.value(0)->text(), QStringLiteral("Shot"));
    EXPECT_EQ(panel.value(2)->text(), QStringLiteral("1920 \u00D7 1080"));
    h.state->setPrimaryLayerID(project.compositions.front().layers.front().id);
    EXPECT_TRUE(panel.layerSection()->isVisible());
    EXPECT_EQ(panel.value(6)->text(), QStringLiteral("960, 540"));
    h.state->setCurrentTime(2.2);
    // At 25 fps, 2.2 s is 55 frames, that is 2 s and 5 frames.
    EXPECT_EQ(panel.value(1)->text(), QStringLiteral("00:00:02:05"));
    h.state->setActiveCompID(std::nullopt);
    EXPECT_TRUE(panel.noComposition()->isVisible());
    EXPECT_EQ(panel.noComposition()->text(), QStringLiteral("No composition is open."));
}

// At each height, down to 40, the panel keeps all eight rows at full line height and 8 points
// apart. Whatever does not fit must be reachable by scrolling.
TEST(InfoPanelView, RowsNeverOverlapInAShortPanelWhichScrollsInstead) {
    StateHarness h;
    Project project = smallProject("Shot", 1920, 1080);
    show(*h.state, project);
    InfoPanel panel(*h.state);
    h.state->setPrimaryLayerID(project.compositions.front().layers.front().id);
    panel.resize(300, 400);
    panel.show();
    QCoreApplication::processEvents();
    auto* scroll = panel.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The heights range from far too short to taller than the content, so both scrolling and a
    // zero scroll range are exercised.
    for (const int height : {40, 90, 140, 200, 260, 400, 700}) {
        SCOPED_TRACE(height);
        panel.resize(300, height);
        QCoreApplication::processEvents();
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(panel.label(i)->isVisible());
            const QRect label(panel.label(i)->mapTo(&panel, QPoint(0, 0)), panel.label(i)->size());
            const QRect value(panel.value(i)->mapTo(&panel, QPoint(0, 0)), panel.value(i)->size());
            // A row holds a whole line of text.
            EXPECT_GE(label.height(), panel.label(i)->fontMetrics().height());
            EXPECT_GE(value.height(), panel.value(i)->fontMetrics().height());
            if (i == 0) continue;
            const QRect above(panel.value(i - 1)->mapTo(&panel, QPoint(0, 0)), panel.value(i - 1)->size());
            // QRect::bottom is the last pixel inside, so bottom + 1 is the first pixel below the
            // row above.
            EXPECT_GE(value.top(), above.bottom() + 1 + 8) << "8 points between rows";
        }
        // What does not fit scrolls: the last row can be brought into view.
        const int content = scroll->widget()->minimumSizeHint().height();
        // The scroll range has to cover at least the content hidden below the viewport. When
        // nothing is hidden, the range must be 0.
        const int hidden = std::max(0, content - scroll->viewport()->height());
        EXPECT_GE(scroll->verticalScrollBar()->maximum(), hidden);
        if (hidden == 0) {
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        }
    }
}

// The graph pane exists only while the workspace's flag is on. Turning the flag off removes it and
// the splitter is left with one pane.
TEST(TimelinePanelView, GraphPaneFollowsTheWorkspace) {
    StateHarness h;
    TestSettings settings;
    WorkspaceStore workspaces(settings.open());
    TimelinePanel panel(*h.state, workspaces);
    panel.resize(800, 400);
    panel.show();
    // Before the flag is set there is no graph pane at all, not a hidden one.
    EXPECT_EQ(panel.graphPane(), nullptr);
    EXPECT_EQ(panel.splitter()->count(), 1);
    workspaces.setShowTimelineGraph(true);
    ASSERT_NE(panel.graphPane(), nullptr);
    EXPECT_EQ(panel.splitter()->count(), 2);
    EXPECT_EQ(panel.graphPane()->minimumHeight(), TimelinePanel::kGraphMinHeight);
    // Not collapsible, so the splitter cannot squeeze the graph to zero.
    EXPECT_FALSE(panel.splitter()->isCollapsible(1));
    QCoreApplication::processEvents();
    // Dragging the divider to the bottom leaves the graph its minimum.
    panel.splitter()->setSizes({1000, 0});
    // The divider is pushed all the way down, but the graph's minimum height still holds.
    EXPECT_GE(panel.graphPane()->height(), TimelinePanel::kGraphMinHeight);
    workspaces.setShowTimelineGraph(false);
    EXPECT_EQ(panel.graphPane(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.splitter()->count(), 1);
}

// The timeline panel made with the editor's own panes, as the panel host makes it; plain panes again
// at the end.
struct RealPanes {
    // The factories are static, so they affect every TimelinePanel built while this object lives.
    // Build the panel after it, so its panes come from these factories.
    RealPanes() {
        TimelinePanel::setTimelineFactory(
            [](AppState& st, QWidget* parent) { return new timeline::TimelineView(st, parent); });
        TimelinePanel::setGraphFactory(
            [](AppState& st, QWidget* parent) { return new timeline::GraphEditorView(st, parent); });
    }
    // Empty factories return TimelinePanel to its plain panes. Because an object is destroyed in
    // the reverse order of declaration, a panel declared after this one is gone before the reset.
    ~RealPanes() {
        TimelinePanel::setTimelineFactory({});
        TimelinePanel::setGraphFactory({});
    }
};

// Typing an expression shows and hides its error line at each keystroke: wherever the panel's
// height lies, that never moves the graph from under the rows to beside them or back.
TEST(TimelinePanelView, AnExpressionErrorComingAndGoingLeavesTheGraphWhereItIs) {
    // The track is focused before the panel is built, so the graph shows the expression field from
    // the start.
    StateHarness h;
    TestSettings settings;
    WorkspaceStore workspaces(settings.open());
    RealPanes real;
    AppState& s = *h.state;
    const Uuid id = s.activeComposition()->layers.front().id;
    s.focusTrack(TrackProp::transform(PropID::positionX), id);
    TimelinePanel panel(s, workspaces);
    panel.resize(1100, 600);
    panel.show();
    workspaces.setShowTimelineGraph(true);
    QCoreApplication::processEvents();
    ASSERT_NE(qobject_cast<timeline::GraphEditorView*>(panel.graphPane()), nullptr);

    std::set<Qt::Orientation> seen;
    // Steps of 2 from 240 to 360 cover both layouts. The check at the end requires that both were
    // seen.
    for (int height = 240; height <= 360; height += 2) {
        SCOPED_TRACE(height);
        panel.resize(1100, height);
        // The orientation is read first with an empty expression, which has no error line. Every
        // later keystroke is compared with it.
        s.setTrackExpression(TrackProp::transform(PropID::positionX), QString());
        QCoreApplication::processEvents();
        const Qt::Orientation shown = panel.splitter()->orientation();
        seen.insert(shown);
        // An incomplete call, a valid one, then incomplete again: the error line shows, hides and
        // shows.
        for (const char* typed : {"wiggle(2,", "wiggle(2, 20)", "wiggle(2"}) {
            SCOPED_TRACE(typed);
            s.setTrackExpression(TrackProp::transform(PropID::positionX), QString::fromUtf8(typed));
            QCoreApplication::processEvents();
            EXPECT_EQ(panel.splitter()->orientation(), shown);
        }
    }
    // Without both orientations, the sweep would not have crossed the point where the layout
    // changes.
    EXPECT_EQ(seen.size(), 2u) << "the heights reach from beside the rows to under them";
}

// The split is a matter of the panel's size alone and the field holds still while the user types:
// at the sizes the built-in workspaces give the panel in the editor's window (measured there) and
// at every height between, the panel made afresh lays out as it does before a property is chosen,
// and "w", a longer error, a valid text and a cleared field move nothing.
TEST(TimelinePanelView, TheSplitAndTheFieldDependOnThePanelsSizeAloneWhileTheUserTypes) {
    // Each case starts with a fresh panel at an exact size. The layout is read with the graph's
    // hint label shown, again with the expression field shown, and again after each text typed
    // into the field. All of them must match.
    struct Case {
        std::string name;
        QSize panel;
    };
    std::vector<Case> cases{
        {"Default at 1100x700", {1100, 229}},   {"Default at 1100x850", {1100, 292}},
        {"Default at 1100x860", {1100, 297}},   {"Default at 1100x870", {1100, 301}},
        {"Default at 1440x900", {1440, 313}},   {"Default at 1920x1080", {1920, 389}},
        {"Animation at 1100x700", {1100, 340}}, {"Animation at 1440x900", {1440, 460}},
        {"Effects at 1100x700", {1100, 242}},   {"Effects at 1100x810", {1100, 290}},
        {"Effects at 1100x820", {1100, 294}},   {"Effects at 1100x830", {1100, 299}},
        {"Effects at 1440x900", {1440, 330}},   {"Minimal at 1100x700", {1100, 205}},
        {"Minimal at 1100x930", {1100, 292}},   {"Minimal at 1440x900", {1440, 281}},
    };
    // Adds 1100-wide panels from 200 to 340 high in steps of 5, so every height in between is
    // covered as well.
    for (int height = 200; height <= 340; height += 5) cases.push_back({"1100 wide", {1100, height}});
    StateHarness h;
    TestSettings settings;
    WorkspaceStore workspaces(settings.open());
    workspaces.setShowTimelineGraph(true);
    RealPanes real;
    AppState& s = *h.state;
    const Uuid id = s.activeComposition()->layers.front().id;
    const TrackProp positionX = TrackProp::transform(PropID::positionX);
    std::set<Qt::Orientation> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.panel.width()) + "x" + std::to_string(c.panel.height()));
        // The state is reset at the start of each case, so each new panel starts with no focused
        // track and shows the hint label.
        s.select(id, false);
        s.setExpandedLayerIDs({id});
        s.setTrackFocus(std::nullopt);
        s.setSelectedProp(std::nullopt);
        s.setTrackExpression(positionX, QString());
        // Placed as the dock places it: at its size, whatever its panes' least sizes.
        QWidget dock;
        // The panel's geometry is set outright inside a plain parent, so its panes' least sizes
        // cannot grow it. The assertion below confirms the size held.
        dock.resize(c.panel);
        TimelinePanel panel(s, workspaces, &dock);
        panel.setGeometry(QRect(QPoint(0, 0), c.panel));
        dock.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(panel.size(), c.panel);
        const auto* graph = qobject_cast<timeline::GraphEditorView*>(panel.graphPane());
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(graph->hintLabel()->isVisible());
        // lookOf reads the panel's orientation and pane sizes. This is the baseline, taken before
        // a property is chosen.
        const TimelinePanelLook hinted = lookOf(panel, &panel);
        seen.insert(hinted.orientation);

        // Focusing the track replaces the hint with the expression field. The layout must not
        // change.
        s.focusTrack(positionX, id);
        QCoreApplication::processEvents();
        ASSERT_TRUE(graph->expressionField()->isVisible());
        const TimelinePanelLook shown = lookOf(panel, &panel);
        EXPECT_EQ(shown.orientation, hinted.orientation);
        EXPECT_EQ(shown.sizes, hinted.sizes);
        // One letter, a 60-letter error, a valid expression, an unfinished call and an empty field
        // each show or hide the error line differently.
        for (const QString& typed : {QStringLiteral("w"), QString(60, QLatin1Char('w')), QStringLiteral("time"),
                                     QStringLiteral("wiggle(2,"), QString()}) {
            SCOPED_TRACE(typed.toStdString());
            s.setTrackExpression(positionX, typed);
            QCoreApplication::processEvents();
            // The error line is shown exactly when the state holds an error. Even so, the look
            // must equal the one with the field shown.
            EXPECT_EQ(graph->errorLine()->isVisible(), s.expressionError().has_value());
            EXPECT_EQ(lookOf(panel, &panel), shown);
        }
    }
    // Both orientations must occur, so the cases span the point where the graph moves.
    EXPECT_EQ(seen.size(), 2u) << "the sizes reach from beside the rows to under them";
}

}  // namespace panel_views_tests
}  // namespace kavren::testing
