#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "app/controls/Theme.h"
#include "app/panels/TimelinePanel.h"
#include "app/timeline/GraphEditorGeometry.h"
#include "app/timeline/GraphEditorLayout.h"
#include "app/timeline/GraphEditorView.h"
#include "app/timeline/PropertyRow.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineNameColumn.h"
#include "app/timeline/TimelineRuler.h"
#include "app/timeline/TimelineTimeColumn.h"
#include "app/timeline/TimelineView.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/panels/TimelinePanelLook.h"
#include "tests/app/shell/EditorHarness.h"
#include "tests/app/shell/XInput.h"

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
    // The first layer, selected and unfolded: the layer the graph shows.
    Uuid showFirstLayer() {
        AppState& s = *h.state;
        const Uuid id = s.activeComposition()->layers.front().id;
        s.select(id, false);
        s.setExpandedLayerIDs({id});
        return id;
    }
    // A point of a widget in the window's picture.
    QPoint inWindow(const QWidget* w, QPointF p) const { return w->mapTo(&window, p.toPoint()); }
};

// The part of `w` that shows: its rectangle cut by every widget that holds it, in the window.
QRect visibleInWindow(const QWidget* w, const QWidget* window) {
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return shown & window->rect();
}

// Every control of the editor and its error line show whole in `window`, nothing cut or scrolled
// away, inside the pane.
void expectControlsWhole(GraphEditorView* view, const QWidget* window) {
    const QRect pane = visibleInWindow(view, window);
    EXPECT_EQ(pane.size(), view->size()) << "the pane is not cut by the panel";
    const std::vector<QWidget*> parts{view->titleLabel(),
                                      view->graphArea(),
                                      view->button(KeyInterpolation::linear),
                                      view->button(KeyInterpolation::ease),
                                      view->button(KeyInterpolation::hold),
                                      view->expressionField(),
                                      view->errorLine()};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(parts[i]->isVisible());
        const QRect whole(parts[i]->mapTo(window, QPoint(0, 0)), parts[i]->size());
        EXPECT_EQ(visibleInWindow(parts[i], window), whole) << "shows whole, no scrolling";
        EXPECT_TRUE(pane.contains(whole));
    }
    EXPECT_GE(view->graphArea()->height(), timeline::kGraphAreaMinHeight);
}

// The window at `size`, laid out.
void resizeTo(Editor& e, QSize size) {
    e.window.resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.window.size() == size; }));
    QApplication::processEvents();
}

// Keys at the start and the end of the composition, at a far greater and a far lesser value than
// the static one: squares at the band's four edges.
void keyTheExtremes(AppState& s, const Uuid& id, const TrackProp& track) {
    const double duration = s.activeComposition()->duration;
    s.toggleTrackStopwatch(track, id);
    s.setCurrentTime(0);
    s.setTrackValue(track, id, 100000);
    s.setCurrentTime(duration / 2);
    s.setTrackValue(track, id, 0);
    s.setCurrentTime(duration);
    s.setTrackValue(track, id, -100000);
}

// The first layer shown with Position X keyed at the extremes and an expression that fails to read.
TrackProp showTheExtremesWithAnError(GraphEditor& e) {
    const Uuid id = e.showFirstLayer();
    const TrackProp track = TrackProp::transform(PropID::positionX);
    keyTheExtremes(*e.h.state, id, track);
    e.h.state->setTrackExpression(track, QStringLiteral("wiggle(2,"));
    return track;
}

TEST(GraphEditorWindow, TheCurveKeysAndErrorLineInTheTimelinePanel) {
    GraphEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    const Uuid id = e.showFirstLayer();
    const TrackProp track = TrackProp::transform(PropID::positionX);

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
    // The divider dragged up, as a user does to see the graph with its controls, in a window tall
    // enough for them under the timeline's ruler and two rows.
    resizeTo(e, QSize(1440, 1060));
    QSplitter* split = panel->splitter();
    const int total = split->sizes().value(0) + split->sizes().value(1);
    split->setSizes({total - 330, 330});
    QApplication::processEvents();
    QWidget* area = view->graphArea();
    ASSERT_TRUE(area->isVisible());
    EXPECT_EQ(area->height(), timeline::kGraphAreaHeight);
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Position X"));

    // Select the middle key by a click in the graph; the playhead jumps to it.
    const timeline::GraphGeometry before = timeline::graphGeometry(s.primaryLayer()->anim(PropID::positionX), duration,
                                                                   timeline::graphPlotBand(area->size()));
    const QPoint pick = before.keys[1].centre.toPoint() + QPoint(6, 30);
    QTest::mouseClick(area, Qt::LeftButton, {}, pick);
    EXPECT_EQ(s.selectedKeyID(), before.keys[1].id);
    EXPECT_DOUBLE_EQ(s.currentTime(), before.keys[1].time);

    // The curve and its keys as the pane first shows them.
    const QImage image = e.grab();
    EXPECT_FALSE(saveScreenshot(image, QStringLiteral("graph_editor_timeline_panel")).isEmpty());

    const timeline::GraphGeometry g = timeline::graphGeometry(s.primaryLayer()->anim(PropID::positionX), duration,
                                                              timeline::graphPlotBand(area->size()));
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

TEST(GraphEditorWindow, EveryControlAndEveryKeyShowWholeAtTheDefaultAndTheLeastWindowSize) {
    GraphEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    showTheExtremesWithAnError(e);
    ASSERT_EQ(s.primaryLayer()->anim(PropID::positionX).keyframes.size(), 3u);
    ASSERT_TRUE(s.expressionError().has_value());

    struct Case {
        const char* workspace;
        QSize size;
        bool shot;
    };
    const std::vector<Case> cases{
        {"Default", QSize(1440, 900), true},    {"Default", QSize(1100, 700), true},
        {"Animation", QSize(1100, 700), false}, {"Effects", QSize(1100, 700), false},
        {"Minimal", QSize(1100, 700), true},
    };
    for (const Case& c : cases) {
        const QString name =
            QStringLiteral("%1-%2x%3").arg(QString::fromUtf8(c.workspace)).arg(c.size.width()).arg(c.size.height());
        SCOPED_TRACE(name.toStdString());
        e.workspaces.activateWorkspace(c.workspace);
        e.front(PanelID::timeline);
        e.workspaces.setShowTimelineGraph(true);
        resizeTo(e, c.size);
        auto* view = e.find<GraphEditorView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->errorLine()->isVisible());
        const QImage image = e.grab();
        if (c.shot) {
            EXPECT_FALSE(saveScreenshot(image, QStringLiteral("graph_editor_fit-") + name).isEmpty());
        }

        // At the editor's size the timeline keeps half the panel for its rows.
        if (c.size == QSize(1440, 900)) {
            EXPECT_GE(e.find<TimelinePanel>()->splitter()->sizes().value(0), 120);
        }
        expectControlsWhole(view, &e.window);
        // The title on top: nothing scrolled it away.
        EXPECT_LE(e.rectOf(view->titleLabel()).top(), e.rectOf(view->graphArea()).top());
        // The red message under the field.
        const QRect error = e.rectOf(view->errorLine());
        EXPECT_GT(error.top(), e.rectOf(view->expressionField()).bottom());
        EXPECT_GE(countNear(image, error, GraphEditorView::errorColour(), 30), 10);

        // Every square inside the area, drawn whole: its four corners in the key colour.
        QWidget* area = view->graphArea();
        EXPECT_GE(area->height(), timeline::kGraphAreaMinHeight);
        const timeline::GraphGeometry g =
            timeline::graphGeometry(s.primaryLayer()->anim(PropID::positionX), s.activeComposition()->duration,
                                    timeline::graphPlotBand(area->size()));
        ASSERT_EQ(g.keys.size(), 3u);
        for (const timeline::GraphKeyMark& k : g.keys) {
            SCOPED_TRACE(k.time);
            const QRectF square = k.square();
            EXPECT_TRUE(QRectF(area->rect()).contains(square));
            const QColor colour = k.id == s.selectedKeyID() ? Theme::accent() : Theme::key();
            for (const QPointF corner : {square.topLeft() + QPointF(1, 1), square.topRight() + QPointF(-2, 1),
                                         square.bottomLeft() + QPointF(1, -2), square.bottomRight() + QPointF(-2, -2)})
                expectColour(image, e.inWindow(area, corner), colour, 2, "a square's corner");
        }
    }
}

TEST(GraphEditorWindow, AFloatingTimelineAtItsLeastSizeShowsEveryControl) {
    GraphEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    showTheExtremesWithAnError(e);
    e.workspaces.undock(PanelID::timeline, QSizeF(280, 180));
    GraphEditorView* view = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<GraphEditorView*>(w); v && v->isVisible() && v->window() != &e.window) view = v;
        return view != nullptr;
    }));
    QWidget* floating = view->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    // As small as the window lets itself be made.
    floating->resize(floating->minimumSize());
    ASSERT_TRUE(QTest::qWaitFor([&] { return floating->size() == floating->minimumSize(); }));
    QApplication::processEvents();
    EXPECT_GE(floating->minimumHeight(), 180);
    EXPECT_GE(floating->minimumWidth(), 280);
    const QImage image = floating->grab().toImage();
    EXPECT_FALSE(saveScreenshot(image, QStringLiteral("graph_editor_fit-floating-least")).isEmpty());
    expectControlsWhole(view, floating);
    // The timeline's header too: every labelled button and switch as wide as its words need.
    int labelled = 0;
    for (QAbstractButton* button : floating->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty()) continue;
        SCOPED_TRACE(button->text().toStdString());
        ++labelled;
        const QRect whole(button->mapTo(floating, QPoint(0, 0)), button->size());
        EXPECT_EQ(visibleInWindow(button, floating), whole) << "cut by the window";
        EXPECT_GE(button->width(), button->minimumSizeHint().width()) << "squeezed below its words";
    }
    EXPECT_GE(labelled, 5) << "Shy, Motion Blur, Marker, Work In and Work Out at least";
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

// The ruler and the first two rows, both layer rows, show whole in the window, the rows under the
// ruler in the name column and the time column alike.
void expectRulerAndTwoLayerRows(timeline::TimelineView* view, const QWidget* window) {
    const QRect ruler(view->ruler()->mapTo(window, QPoint(0, 0)), view->ruler()->size());
    EXPECT_EQ(ruler.height(), timeline::kHeadHeight);
    EXPECT_EQ(visibleInWindow(view->ruler(), window), ruler) << "the ruler shows whole";
    ASSERT_GE(view->rows().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const timeline::TimelineRow& row = view->rows()[i];
        EXPECT_EQ(row.kind, timeline::TimelineRow::Kind::layer);
        const QWidget* name = view->nameColumn()->rowWidget(i);
        ASSERT_NE(name, nullptr);
        const QRect nameRect(name->mapTo(window, QPoint(0, 0)), name->size());
        EXPECT_EQ(visibleInWindow(name, window), nameRect) << "the layer row shows whole";
        EXPECT_GT(nameRect.top(), ruler.bottom());
        const timeline::TimeColumn* times = view->timeColumn();
        const QRect bar(times->mapTo(window, QPoint(0, row.y)), QSize(times->width(), row.height));
        EXPECT_EQ(visibleInWindow(times, window) & bar, bar) << "its bar row shows whole";
    }
}

// A real X drag of the divider by `by` points along the split, towards the graph when positive.
void dragDivider(QSplitter* split, int by) {
    const QPoint from = xinput::centreOf(split->handle(1));
    const QPoint to = from + (split->orientation() == Qt::Vertical ? QPoint(0, by) : QPoint(by, 0));
    ASSERT_TRUE(xinput::pointAt(from));
    ASSERT_TRUE(xinput::xdo({QStringLiteral("mousedown"), QStringLiteral("1")}));
    ASSERT_TRUE(xinput::pointAt((from + to) / 2));
    ASSERT_TRUE(xinput::pointAt(to));
    ASSERT_TRUE(xinput::xdo({QStringLiteral("mouseup"), QStringLiteral("1")}));
}

TEST(GraphEditorWindow, AtTheLeastWindowEachWorkspaceKeepsTheRulerTwoLayerRowsAndEveryGraphControl) {
    GraphEditor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    while (s.activeComposition()->layers.size() < 3) s.addTextLayer();
    // The failing expression makes the graph pane its tallest; the layer folded, its rows are layer rows.
    showTheExtremesWithAnError(e);
    s.setExpandedLayerIDs({});
    ASSERT_TRUE(s.expressionError().has_value());

    for (const char* workspace : {"Default", "Animation", "Effects", "Minimal"}) {
        SCOPED_TRACE(workspace);
        e.workspaces.activateWorkspace(workspace);
        e.front(PanelID::timeline);
        e.workspaces.setShowTimelineGraph(true);
        resizeTo(e, QSize(1100, 700));
        auto* panel = e.find<TimelinePanel>();
        auto* rows = e.find<timeline::TimelineView>();
        auto* graph = e.find<GraphEditorView>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(rows, nullptr);
        ASSERT_NE(graph, nullptr);
        EXPECT_FALSE(
            saveScreenshot(e.grab(), QStringLiteral("graph_editor_least-") + QString::fromUtf8(workspace)).isEmpty());
        expectRulerAndTwoLayerRows(rows, &e.window);
        expectControlsWhole(graph, &e.window);

        // The divider moves either way and everything still shows.
        QSplitter* split = panel->splitter();
        const QList<int> before = split->sizes();
        for (const int by : {-30, 30}) {
            SCOPED_TRACE(by);
            const int graphWas = split->sizes().value(1);
            dragDivider(split, by);
            EXPECT_TRUE(QTest::qWaitFor([&] { return split->sizes().value(1) == graphWas - by; }, 5000))
                << "the graph pane " << graphWas << " long is now " << split->sizes().value(1);
            QApplication::processEvents();
            expectRulerAndTwoLayerRows(rows, &e.window);
            expectControlsWhole(graph, &e.window);
        }
        EXPECT_EQ(split->sizes(), before);
    }
}

// The timeline's name-column row of a layer's lane.
timeline::PropertyRow* propertyRow(timeline::TimelineView* view, const Uuid& layer, const char* lane) {
    for (std::size_t i = 0; i < view->rows().size(); ++i) {
        const timeline::TimelineRow& row = view->rows()[i];
        if (row.layerID == layer && row.lane && row.lane->id == lane)
            return dynamic_cast<timeline::PropertyRow*>(view->nameColumn()->rowWidget(i));
    }
    return nullptr;
}

// As a person does it, on fresh settings: the workspace, the graph editor on, "Title" unfolded, Position
// X's stopwatch clicked, then in the expression field "w" typed (an error) and the text made valid
// again. At the window sizes where the graph used to turn beside the rows, and at the editor's
// size and its least, nothing in the panel moves: the split, the panes, the field and the error's line.
TEST(GraphEditorWindow, TypingAnExpressionMovesNothingInTheTimelinePanel) {
    struct Case {
        const char* workspace;
        QSize window;
    };
    const std::vector<Case> cases{
        {"Effects", {1100, 810}}, {"Effects", {1100, 820}}, {"Effects", {1100, 830}},
        {"Default", {1100, 850}}, {"Default", {1100, 860}}, {"Default", {1100, 870}},
        {"Minimal", {1100, 930}}, {"Default", {1440, 900}}, {"Default", {1100, 700}},
    };
    for (const Case& c : cases) {
        const QString name =
            QStringLiteral("%1-%2x%3").arg(QString::fromUtf8(c.workspace)).arg(c.window.width()).arg(c.window.height());
        SCOPED_TRACE(name.toStdString());
        GraphEditor e;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
        AppState& s = *e.h.state;
        e.workspaces.activateWorkspace(c.workspace);
        e.front(PanelID::timeline);
        e.workspaces.setShowTimelineGraph(true);
        resizeTo(e, c.window);
        e.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return xinput::holdsXFocus(&e.window); }, 5000));

        const Uuid title = s.activeComposition()->layers.front().id;
        ASSERT_EQ(e.layer(title).name, "Title");
        s.select(title, false);
        s.setExpandedLayerIDs({title});
        QApplication::processEvents();
        auto* panel = e.find<TimelinePanel>();
        auto* rows = e.find<timeline::TimelineView>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(rows, nullptr);
        timeline::PropertyRow* positionX = propertyRow(rows, title, "xf-positionX");
        ASSERT_NE(positionX, nullptr);
        e.reveal(positionX);
        ASSERT_TRUE(xinput::clickOn(positionX->stopwatchButton()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.layer(title).positionX.keyframes.empty(); }, 5000));
        auto* view = e.find<GraphEditorView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->expressionField()->isVisible(); }, 5000));
        QLineEdit* field = view->expressionField();
        const auto look = [&] {
            QApplication::processEvents();
            return lookOf(*panel, &e.window);
        };
        ASSERT_TRUE(xinput::clickOn(field));
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
        const TimelinePanelLook before = look();

        ASSERT_TRUE(xinput::keys({QStringLiteral("w")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.expressionError().has_value(); }, 5000));
        EXPECT_EQ(e.layer(title).positionX.expression, "w");
        EXPECT_EQ(look(), before) << "with the error";
        ASSERT_TRUE(view->errorLine()->isVisible());
        const QImage typed = e.grab();
        EXPECT_FALSE(saveScreenshot(typed, QStringLiteral("graph_editor_typing-") + name).isEmpty());
        const QRect error = e.rectOf(view->errorLine());
        EXPECT_GE(countNear(typed, error, GraphEditorView::errorColour(), 30), 10) << "the red message shows";
        EXPECT_GT(error.top(), e.rectOf(field).bottom());
        expectControlsWhole(view, &e.window);

        ASSERT_TRUE(xinput::keys({QStringLiteral("BackSpace"), QStringLiteral("t"), QStringLiteral("i"),
                                  QStringLiteral("m"), QStringLiteral("e")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.layer(title).positionX.expression == "time"; }, 5000));
        EXPECT_FALSE(s.expressionError().has_value());
        EXPECT_FALSE(view->errorLine()->isVisible());
        EXPECT_EQ(look(), before) << "the text made valid again";
    }
}

}  // namespace graph_editor_window_tests
}  // namespace kavren::testing
