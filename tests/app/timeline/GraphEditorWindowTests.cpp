#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/panels/TimelinePanel.h"
#include "app/timeline/GraphEditorGeometry.h"
#include "app/timeline/GraphEditorView.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"

namespace kavren::testing {
namespace graph_editor_window_tests {

using timeline::GraphEditorView;

// The editor's main window with the timeline panel in front and its graph pane switched on.
struct GraphEditor : Editor {
    GraphEditor() {
        front(PanelID::timeline);
        workspaces.setShowTimelineGraph(true);
        QApplication::processEvents();
    }
    // A point of a widget in the window's picture.
    QPoint inWindow(const QWidget* w, QPointF p) const { return w->mapTo(&window, p.toPoint()); }
};

TEST(GraphEditorWindow, TheCurveKeysAndErrorLineInTheTimelinePanel) {
    GraphEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    const Uuid id = s.activeComposition()->layers.front().id;
    const TrackProp track = TrackProp::transform(PropID::positionX);
    s.select(id, false);
    s.setExpandedLayerIDs({id});

    // Keyed as a user would: the stopwatch at 0, then a new value at 1/4 and at 3/4 of the comp.
    const double duration = s.activeComposition()->duration;
    const double start = s.primaryLayer()->anim(PropID::positionX).value;
    s.toggleTrackStopwatch(track, id);
    s.setCurrentTime(duration / 4);
    s.setTrackValue(track, id, start + 300);
    s.setCurrentTime(duration * 3 / 4);
    s.setTrackValue(track, id, start - 200);
    ASSERT_EQ(s.primaryLayer()->anim(PropID::positionX).keyframes.size(), 3u);

    auto* panel = e.find<TimelinePanel>();
    ASSERT_NE(panel, nullptr);
    auto* view = e.find<GraphEditorView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(panel->graphPane(), view);
    // The divider dragged up, as a user does to see the graph with its controls.
    QSplitter* split = panel->splitter();
    const int total = split->sizes().value(0) + split->sizes().value(1);
    split->setSizes({total - 330, 330});
    QApplication::processEvents();
    QWidget* area = view->graphArea();
    ASSERT_TRUE(area->isVisible());
    EXPECT_EQ(area->height(), timeline::kGraphAreaHeight);
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Position X"));

    // Select the middle key by a click in the graph; the playhead jumps to it.
    const timeline::GraphGeometry before =
        timeline::graphGeometry(s.primaryLayer()->anim(PropID::positionX), duration, area->width(), area->height());
    const QPoint pick = before.keys[1].centre.toPoint() + QPoint(6, 30);
    QTest::mouseClick(area, Qt::LeftButton, {}, pick);
    EXPECT_EQ(s.selectedKeyID(), before.keys[1].id);
    EXPECT_DOUBLE_EQ(s.currentTime(), before.keys[1].time);

    // The curve and its keys as the pane first shows them.
    const QImage image = e.grab();
    EXPECT_FALSE(saveScreenshot(image, QStringLiteral("graph_editor_timeline_panel")).isEmpty());

    const timeline::GraphGeometry g =
        timeline::graphGeometry(s.primaryLayer()->anim(PropID::positionX), duration, area->width(), area->height());
    // Squares: the selected key amber, the others blue.
    for (std::size_t i = 0; i < g.keys.size(); ++i) {
        SCOPED_TRACE(i);
        const QColor expected = g.keys[i].id == s.selectedKeyID() ? Theme::accent() : Theme::key();
        // Drawn after the curve, so the curve through the centre does not show there.
        expectColour(image, e.inWindow(area, g.keys[i].centre), expected, 2, "key square");
    }
    // The curve: amber pixels at samples between the keys, the background well away from them.
    for (int i : {5, 15, 30, 50, 70}) {
        SCOPED_TRACE(i);
        const QPoint p = e.inWindow(area, g.curve[std::size_t(i)]);
        EXPECT_GE(countNear(image, QRect(p - QPoint(1, 2), QSize(3, 5)), Theme::accent(), 40), 1);
    }
    expectColour(image, e.inWindow(area, QPointF(area->width() - 3, 2)), Theme::bg(), 2, "graph background");

    // An invalid expression: stored, and its error in red under the field once the pane is
    // scrolled down to it, as a person would in a short timeline panel.
    view->activateWindow();
    view->expressionField()->setFocus();
    QTest::keyClicks(view->expressionField(), QStringLiteral("wiggle(2,"));
    ASSERT_TRUE(s.expressionError().has_value());
    ASSERT_TRUE(view->errorLine()->isVisible());

    e.reveal(view->errorLine());
    const QImage typed = e.grab();
    EXPECT_FALSE(saveScreenshot(typed, QStringLiteral("graph_editor_expression_error")).isEmpty());
    // The red error line under the field.
    const QRect error(e.inWindow(view->errorLine(), QPointF(0, 0)), view->errorLine()->size());
    EXPECT_GE(countNear(typed, error, GraphEditorView::errorColour(), 30), 10);
    EXPECT_GT(error.top(), e.inWindow(view->expressionField(), QPointF(0, view->expressionField()->height())).y() - 1);
}

TEST(GraphEditorWindow, WithoutAPropertyTheHintStandsInTheGraphPane) {
    GraphEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    s.select(s.activeComposition()->layers.front().id, false);
    s.setSelectedProp(std::nullopt);
    s.setTrackFocus(std::nullopt);
    auto* view = e.find<GraphEditorView>();
    ASSERT_NE(view, nullptr);
    QLabel* hint = view->hintLabel();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_FALSE(view->graphArea()->isVisible());

    const QImage image = e.grab();
    EXPECT_FALSE(saveScreenshot(image, QStringLiteral("graph_editor_hint")).isEmpty());
    const QRect rect(e.inWindow(hint, QPointF(0, 0)), hint->size());
    // Dim text on the panel colour, within the pane.
    EXPECT_GE(countNear(image, rect, Theme::dim(), 30), 20);
    expectColour(image, e.inWindow(view, QPointF(view->width() - 30, view->height() - 4)), Theme::panel(), 2,
                 "pane background");
    EXPECT_LE(rect.right(), e.inWindow(view, QPointF(view->width(), 0)).x());
}

}  // namespace graph_editor_window_tests
}  // namespace kavren::testing
