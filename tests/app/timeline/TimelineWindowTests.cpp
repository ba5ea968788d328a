#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/project/CompSettingsSheet.h"
#include "app/project/DialogLayout.h"
#include "app/settings/PreferencesStore.h"
#include "app/timeline/KeyTrackView.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineNameColumn.h"
#include "app/timeline/TimelineRuler.h"
#include "app/timeline/TimelineTimeColumn.h"
#include "app/timeline/TimelineView.h"
#include "app/workspace/WorkspaceBars.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren::testing {
namespace timeline_window_tests {

using namespace kavren::timeline;

// The editor's main window with the default project and the timeline in front.
struct TimelineEditor : Editor {
    TimelineEditor() {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        front(PanelID::timeline);
        view = find<TimelineView>();
    }
    // A point of the time column in window coordinates.
    QPoint inWindow(QPoint atColumn) const { return view->timeColumn()->mapTo(&window, atColumn); }
    // The x of a time in the time column, and in the ruler, which lies level with it.
    int xOf(double t) const { return int(std::lround(view->timeColumn()->timeAxis().x(t))); }
    // The top layer selected and twirled open, its Position X keyed at the playhead; that track.
    TrackProp keyTopPositionX() {
        const Uuid id = layer(0).id;
        const TrackProp track = TrackProp::transform(PropID::positionX);
        s.select(id, false);
        s.toggleExpanded(id);
        s.toggleTrackStopwatch(track, id);
        return track;
    }
    const Layer& layer(std::size_t i) const { return s.activeComposition()->layers.at(i); }
    void moveWithButton(QWidget* w, QPoint p) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }

    AppState& s = *h.state;
    TimelineView* view = nullptr;
};

// `top` at `alpha` over `bottom`, as the screen shows it.
QColor over(const QColor& top, double alpha, const QColor& bottom) {
    auto mix = [&](int a, int b) { return int(std::lround(a * alpha + b * (1 - alpha))); };
    return {mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue())};
}

QColor labelColour(AppState& s, const Layer& layer) {
    const RGBA c = s.preferenceStore().labelColor(layer.label);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b));
}

// An expanded, keyed layer: its property rows beside their lanes, the selected diamond amber and
// the others blue, the playhead through every property lane.
TEST(TimelineWindow, KeyframeLanesOfAnExpandedKeyedLayer) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    const Uuid id = e.layer(0).id;
    const double start = e.layer(0).anim(PropID::positionX).value;
    const TrackProp track = e.keyTopPositionX();
    for (const auto& [t, v] : std::vector<std::pair<double, double>>{{1, start + 300}, {2, start - 200}}) {
        s.setCurrentTime(t);
        s.setTrackValue(track, id, v);
    }
    const auto& keys = e.layer(0).anim(PropID::positionX).keyframes;
    ASSERT_EQ(keys.size(), 3u);
    s.clickKey(track, id, keys[1].id, false);
    s.setCurrentTime(1.5);
    const QImage shot = e.grab();
    QWidget* panel = e.window.findChild<QWidget*>(QStringLiteral("timelinePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(
        saveScreenshot(shot.copy(QRect(panel->mapTo(&e.window, QPoint(0, 0)), panel->size())), "timeline-keyed-lanes")
            .isEmpty());

    const auto& rows = e.view->rows();
    const auto row = std::ranges::find_if(
        rows, [&](const TimelineRow& r) { return r.lane && r.lane->track() && *r.lane->track() == track; });
    ASSERT_NE(row, rows.end()) << "a Position X lane";
    const int mid = row->y + row->height / 2;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        expectColour(shot, e.inWindow(QPoint(e.xOf(keys[i].time), mid)), i == 1 ? Theme::accent() : Theme::key(), 30,
                     "diamond");
    }
    for (const TimelineRow& r : rows) {
        if (!r.lane || !r.lane->track()) continue;
        const QRect line(e.inWindow(QPoint(e.xOf(1.5) - 1, r.y + 2)), QSize(3, r.height - 4));
        EXPECT_GT(countNear(shot, line, Theme::playhead(), 60), 0) << "playhead through " << r.lane->id;
    }
}

// Hovering a property lane shows its help, naming the track and the gestures, whole on the screen
// beside the lane.
TEST(TimelineWindow, ALaneShowsItsHelpOnHover) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    e.keyTopPositionX();
    QApplication::processEvents();
    const QString help = QStringLiteral(
        "Keyframe track for Position X. Click a diamond to select it, drag to move it, Ctrl-drag or Alt-drag "
        "to copy, Shift-drag to snap.");
    KeyTrackView* lane = nullptr;
    int propertyLanes = 0;
    // KeyTrackView has no meta-object of its own: findChildren<KeyTrackView*> would match any widget.
    for (QWidget* w : e.view->findChildren<QWidget*>()) {
        auto* view = dynamic_cast<KeyTrackView*>(w);
        if (!view || !view->isVisible() || view->height() != kPropertyRowHeight) continue;
        ++propertyLanes;
        EXPECT_TRUE(view->toolTip().startsWith(QStringLiteral("Keyframe track for "))) << view->toolTip().toStdString();
        if (view->toolTip() == help) lane = view;
    }
    EXPECT_EQ(propertyLanes, 8);
    ASSERT_NE(lane, nullptr);
    e.reveal(lane);

    // Away from the diamond at 0 s, as the pointer comes to rest.
    const QPoint at(lane->width() / 2, lane->height() / 2);
    QTest::mouseMove(lane, at);
    QHelpEvent hover(QEvent::ToolTip, at, lane->mapToGlobal(at));
    QApplication::sendEvent(lane, &hover);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), help);
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel")) tip = w;
    ASSERT_NE(tip, nullptr);
    QTest::qWait(100);  // the tip fades in
    QScreen* screen = e.window.screen();
    const QImage whole = screen->grabWindow(0).toImage();
    const QRect tipRect = tip->frameGeometry();
    EXPECT_TRUE(screen->geometry().contains(tipRect)) << "the whole help shows";
    EXPECT_GE(tip->width(), tip->sizeHint().width()) << "not clipped";
    const QRect around =
        tipRect.united(QRect(e.view->mapToGlobal(QPoint(0, 0)), e.view->size())).intersected(screen->geometry());
    EXPECT_FALSE(saveScreenshot(whole.copy(around), QStringLiteral("timeline-lane-help")).isEmpty());
    QToolTip::hideText();
}

TEST(TimelineWindow, TheTimelinePanelWithAnExpandedLayer) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    while (s.activeComposition()->layers.size() < 3) s.addNullLayer();
    const Uuid first = e.layer(0).id;
    const Uuid hidden = e.layer(1).id;
    s.toggleSwitch(LayerSwitch::visible, hidden);
    s.toggleExpanded(first);
    s.setWork(0.5, 3);
    s.setCurrentTime(1);
    const QImage shot = e.grab();
    QWidget* panel = e.window.findChild<QWidget*>(QStringLiteral("timelinePanel"));
    ASSERT_NE(panel, nullptr);
    const QRect panelRect(panel->mapTo(&e.window, QPoint(0, 0)), panel->size());
    EXPECT_FALSE(saveScreenshot(shot.copy(panelRect), "timeline-panel").isEmpty());

    // Rows of both columns level, lanes included.
    const auto& rows = e.view->rows();
    ASSERT_GT(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        QWidget* name = e.view->nameColumn()->rowWidget(i);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->mapTo(&e.window, QPoint(0, 0)).y(), e.inWindow(QPoint(0, rows[i].y)).y());
        EXPECT_EQ(name->height(), rows[i].height);
    }

    // Lit and dim switches: the first layer's Video switch is lit in the accent, its Solo is not.
    LayerRow* row = e.view->nameColumn()->layerRow(first);
    const auto rectOf = [&](RowHit hit) {
        return QRect(row->mapTo(&e.window, row->itemRect(hit).topLeft()), row->itemRect(hit).size());
    };
    EXPECT_GT(countNear(shot, rectOf({RowItem::layerSwitch, 0}), Theme::accent(), 30), 3);
    EXPECT_EQ(countNear(shot, rectOf({RowItem::layerSwitch, 1}), Theme::accent(), 30), 0);
    EXPECT_EQ(countNear(shot, rectOf({RowItem::layerSwitch, 1}), Theme::solo(), 30), 0);
    EXPECT_GT(countNear(shot, rectOf({RowItem::layerSwitch, 1}), over(Theme::dim(), 0.7, Theme::panel()), 40), 3);
    LayerRow* hiddenRow = e.view->nameColumn()->layerRow(hidden);
    const QRect hiddenVideo(hiddenRow->mapTo(&e.window, hiddenRow->itemRect({RowItem::layerSwitch, 0}).topLeft()),
                            hiddenRow->itemRect({RowItem::layerSwitch, 0}).size());
    EXPECT_EQ(countNear(shot, hiddenVideo, Theme::accent(), 30), 0) << "a hidden layer's eye is dim";

    // Label-coloured bars, the hidden layer's faded; read just inside each bar's left end.
    for (const auto& [layerID, alpha] : std::vector<std::pair<Uuid, double>>{{first, 0.9}, {hidden, 0.35}}) {
        const Uuid id = layerID;  // clang 14 lambdas cannot capture a structured binding
        const auto r = std::ranges::find_if(rows, [&](const TimelineRow& x) { return x.layerID == id; });
        const Layer& l =
            *std::ranges::find_if(s.activeComposition()->layers, [&](const Layer& x) { return x.id == id; });
        const QRectF bar = barRect(l, e.view->timeColumn()->timeAxis(), r->y);
        expectColour(shot, e.inWindow(QPoint(int(bar.left()) + 4, int(bar.center().y()))),
                     over(labelColour(s, l), alpha, Theme::bg()), 6, alpha > 0.5 ? "visible bar" : "hidden bar");
    }
    // The work band across the ruler's top and the playhead line through a bar row.
    expectColour(shot, e.inWindow(QPoint(e.xOf(0.5) + 10, 2)), over(Theme::accent(), 0.35, Theme::header()), 6,
                 "work band");
    expectColour(shot, e.inWindow(QPoint(e.xOf(1) + 20, 7)), Theme::header(), 6, "no band below 6");
    expectColour(shot, e.inWindow(QPoint(e.xOf(1), rows[0].y + 2)), Theme::playhead(), 6, "playhead in a bar row");
    expectColour(shot, e.inWindow(QPoint(e.xOf(1), 2)), Theme::playhead(), 6, "playhead in the ruler");
}

TEST(TimelineWindow, GesturesInTheRealWindow) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    while (s.activeComposition()->layers.size() < 2) s.addNullLayer();
    TimeColumn* times = e.view->timeColumn();
    const double pps = s.pixelsPerSecond();

    // Ruler click: the playhead and the viewer move.
    QTest::mouseClick(e.view->ruler(), Qt::LeftButton, {}, QPoint(e.xOf(1), 12));
    EXPECT_DOUBLE_EQ(s.currentTime(), 1.0);
    EXPECT_TRUE(waitForViewer(s));

    // A bar's body slides, a press near its in point trims.
    const Uuid id = e.layer(0).id;
    const double in = e.layer(0).inPoint, out = e.layer(0).outPoint;
    const int rowY = e.view->rows()[0].y + 12;
    const int bodyX = e.xOf(in + (out - in) / 2);
    QTest::mousePress(times, Qt::LeftButton, {}, QPoint(bodyX, rowY));
    e.moveWithButton(times, QPoint(bodyX + 20, rowY));
    e.moveWithButton(times, QPoint(bodyX + 45, rowY));
    QTest::mouseRelease(times, Qt::LeftButton, {}, QPoint(bodyX + 45, rowY));
    EXPECT_NEAR(e.layer(0).inPoint - in, e.layer(0).outPoint - out, 1e-9) << "a slide moves both ends";
    EXPECT_NE(e.layer(0).outPoint, out);
    EXPECT_FALSE(s.scrub().has_value());
    const double in2 = e.layer(0).inPoint, out2 = e.layer(0).outPoint;
    const int inX = e.xOf(in2) + 4;
    QTest::mousePress(times, Qt::LeftButton, {}, QPoint(inX, rowY));
    e.moveWithButton(times, QPoint(inX + 30, rowY));
    e.moveWithButton(times, QPoint(inX + 60, rowY));
    QTest::mouseRelease(times, Qt::LeftButton, {}, QPoint(inX + 60, rowY));
    EXPECT_GT(e.layer(0).inPoint, in2 + 0.5) << "the in point went with the pointer";
    EXPECT_DOUBLE_EQ(e.layer(0).outPoint, out2) << "a trim leaves the out point";
    EXPECT_EQ(e.layer(0).id, id);

    // The zoom slider's handle dragged to the right widens the column.
    QSlider* zoom = e.view->zoomSlider();
    QStyleOptionSlider option;
    option.initFrom(zoom);
    option.minimum = zoom->minimum();
    option.maximum = zoom->maximum();
    option.sliderPosition = zoom->value();
    option.orientation = Qt::Horizontal;
    const QPoint handle =
        zoom->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, zoom).center();
    const double spanBefore = times->spanWidth();
    QTest::mousePress(zoom, Qt::LeftButton, {}, handle);
    e.moveWithButton(zoom, handle + QPoint(40, 0));
    QTest::mouseRelease(zoom, Qt::LeftButton, {}, handle + QPoint(40, 0));
    EXPECT_GT(s.pixelsPerSecond(), pps);
    EXPECT_GT(times->spanWidth(), spanBefore);

    // Shy: the shy layer's row vanishes.
    s.toggleSwitch(LayerSwitch::shy, e.layer(1).id);
    const std::size_t rowsBefore = e.view->rows().size();
    QTest::mouseClick(e.view->shyBox(), Qt::LeftButton);
    EXPECT_EQ(e.view->rows().size(), rowsBefore - 1);
    QTest::mouseClick(e.view->shyBox(), Qt::LeftButton);

    // Right-click the name column's head > New > Solid opens the solid sheet; Return answers it.
    NameColumn* names = e.view->nameColumn();
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(200, 10), names->mapToGlobal(QPoint(200, 10)));
    QApplication::sendEvent(names, &right);
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QMenu* newMenu = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "New") newMenu = a->menu();
    ASSERT_NE(newMenu, nullptr);
    QAction* solid = nullptr;
    for (QAction* a : newMenu->actions())
        if (a->text() == "Solid") solid = a;
    ASSERT_NE(solid, nullptr);
    menu->close();
    const std::size_t layersBefore = s.activeComposition()->layers.size();
    solid->trigger();
    EXPECT_TRUE(s.showSolidSettings());
    QDialog* sheet = nullptr;
    for (int i = 0; i < 40 && !sheet; ++i) {
        QTest::qWait(25);
        for (QDialog* d : e.window.findChildren<QDialog*>())
            if (d->isVisible()) sheet = d;
    }
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(s.showSolidSettings());
    // Until the solid sheet lands its OK adds the layer; the stand-in only closes.
    if (s.activeComposition()->layers.size() > layersBefore) {
        EXPECT_EQ(e.view->rows().front().layerID, s.activeComposition()->layers.front().id) << "a new top row";
    }
}

// The panel's part of a window grab, saved under `name`.
void savePanel(TimelineEditor& e, const QImage& shot, const char* name) {
    QWidget* panel = e.window.findChild<QWidget*>(QStringLiteral("timelinePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(saveScreenshot(shot.copy(e.rectOf(panel)), name).isEmpty());
}

// Three layers twirled open overflow the panel; scrolled to their end, the ruler and the names'
// head still stand at the top of the rows, and the playhead runs unbroken down the column, over
// the group titles' spacers too.
TEST(TimelineWindow, TheRulerStaysAtTheTopWhenTheRowsScroll) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    while (s.activeComposition()->layers.size() < 3) s.addNullLayer();
    for (std::size_t i = 0; i < 3; ++i) s.toggleExpanded(e.layer(i).id);
    s.setCurrentTime(1.25);
    QScrollBar* rowsBar = e.view->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsBar->maximum() > 0; }, 5000)) << "the rows overflow the panel";
    rowsBar->setValue(rowsBar->maximum());
    const QImage shot = e.grab();
    savePanel(e, shot, "timeline-scrolled-rows");

    QWidget* viewport = e.view->scrollArea()->viewport();
    const QRect rows = e.rectOf(viewport);
    const QRect ruler = e.rectOf(e.view->ruler());
    EXPECT_EQ(ruler.top(), rows.top()) << "the ruler stands at the top of the rows";
    EXPECT_EQ(e.rectOf(e.view->nameHead()).top(), rows.top());
    EXPECT_EQ(ruler.left(), e.rectOf(e.view->timeColumn()).left());
    EXPECT_LT(e.view->timeColumn()->mapTo(viewport, QPoint()).y(), -kHeadHeight) << "the rows went up";
    // On screen: the ruler's colour across its foot beside the labels, and its labels in the dim colour.
    EXPECT_GT(countNear(shot, QRect(ruler.left(), ruler.top() + 20, ruler.width(), 6), Theme::header(), 6), 600);
    EXPECT_GT(countNear(shot, QRect(ruler.left(), ruler.top() + 8, e.xOf(1), 12), Theme::dim(), 40), 4)
        << "the first label reads";
    // The playhead: every pixel row from the ruler down to the last row's end has it.
    const int x = ruler.left() + e.xOf(1.25);
    const TimelineRow& last = e.view->rows().back();
    const int bottom = std::min(rows.bottom(), e.inWindow(QPoint(0, last.y + last.height - 1)).y());
    int broken = 0;
    for (int y = rows.top(); y <= bottom; ++y)
        if (countNear(shot, QRect(x - 1, y, 3, 1), Theme::playhead(), 40) == 0) ++broken;
    EXPECT_EQ(broken, 0) << "pixel rows without the playhead between " << rows.top() << " and " << bottom;
}

// A key at 0 s and the playhead at 0 draw whole, inside the lane and the column: time 0 lies a
// margin in from the column's left edge, in the lanes, the bars and the ruler alike.
TEST(TimelineWindow, AKeyAtZeroDrawsWholeInsideItsLane) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    s.setCurrentTime(0);
    const TrackProp track = e.keyTopPositionX();
    ASSERT_EQ(e.layer(0).anim(PropID::positionX).keyframes.size(), 1u);
    ASSERT_DOUBLE_EQ(e.layer(0).anim(PropID::positionX).keyframes[0].time, 0);
    s.setCurrentTime(2);  // the playhead away from the key, so the diamond shows alone
    const QImage atKey = e.grab();
    savePanel(e, atKey, "timeline-key-at-zero");

    const auto& rows = e.view->rows();
    const auto row = std::ranges::find_if(
        rows, [&](const TimelineRow& r) { return r.lane && r.lane->track() && *r.lane->track() == track; });
    ASSERT_NE(row, rows.end());
    QWidget* lane = e.view->timeColumn()->laneWidget(std::size_t(row - rows.begin()));
    ASSERT_NE(lane, nullptr);
    const QRect laneRect = e.rectOf(lane);
    const int centre = laneRect.left() + e.xOf(0);
    const int mid = laneRect.top() + row->height / 2;
    EXPECT_GE(centre - 6, laneRect.left()) << "the diamond's left tip lies inside the lane";
    // The centre falls on a pixel boundary: the left half is the 7 pixels before it, the right the 7 from it.
    const int left = countNear(atKey, QRect(centre - 7, laneRect.top(), 7, row->height), Theme::key(), 40);
    const int right = countNear(atKey, QRect(centre, laneRect.top(), 7, row->height), Theme::key(), 40);
    EXPECT_GT(right, 10);
    EXPECT_NEAR(left, right, 4) << "both halves of the diamond show";
    expectColour(atKey, QPoint(centre - 4, mid), Theme::key(), 40, "the left half");

    // The playhead at 0: a whole line in the ruler and in the bar row, inside the column.
    s.setCurrentTime(0);
    const QImage atZero = e.grab();
    savePanel(e, atZero, "timeline-playhead-at-zero");
    const QRect ruler = e.rectOf(e.view->ruler());
    EXPECT_GE(e.xOf(0), 1);
    expectColour(atZero, QPoint(ruler.left() + e.xOf(0), ruler.top() + 24), Theme::playhead(), 6, "ruler");
    expectColour(atZero, e.inWindow(QPoint(e.xOf(0), rows[0].y + 3)), Theme::playhead(), 6, "bar row");
    // The bar from 0 starts there too, whole.
    expectColour(atZero, e.inWindow(QPoint(e.xOf(0) + 3, rows[0].y + rows[0].height / 2)),
                 over(labelColour(s, e.layer(0)), 0.9, Theme::bg()), 8, "the bar's start");
}

// A composition of a hundred million seconds, set through the composition sheet's command: the
// time column keeps its width, the scroll bar dragged to its end shows the last seconds, and a
// click there puts the playhead on the very end. At the lowest zoom the labels keep apart.
TEST(TimelineWindow, TheEndOfAHundredMillionSecondCompositionIsReachable) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    const double duration = 1e8;
    s.beginCompSettings();
    CompSettingsDraft draft = s.compDraft();
    draft.duration = QStringLiteral("100000000");
    s.setCompDraft(draft);
    s.applyCompSettings();
    ASSERT_DOUBLE_EQ(s.activeComposition()->duration, duration);
    s.addMarker();  // at 0, under the first label
    QApplication::processEvents();

    TimeColumn* times = e.view->timeColumn();
    EXPECT_GT(times->width(), 300) << "the column keeps its width";
    EXPECT_GT(e.view->ruler()->width(), 300);
    QScrollBar* bar = e.view->timeScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The scroll bar's handle dragged past its right end, as a person would.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->value();
    option.pageStep = bar->pageStep();
    option.orientation = Qt::Horizontal;
    const QPoint handle =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    e.moveWithButton(bar, QPoint(bar->width() + 50, handle.y()));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() + 50, handle.y()));
    EXPECT_EQ(bar->value(), bar->maximum());

    const QImage shot = e.grab();
    savePanel(e, shot, "timeline-hundred-million-seconds-end");
    const int endX = e.xOf(duration);
    EXPECT_GT(endX, 0);
    EXPECT_LT(endX, times->width()) << "the end is in view";
    const QRect ruler = e.rectOf(e.view->ruler());
    EXPECT_GT(countNear(shot, QRect(ruler.left(), ruler.top() + 8, ruler.width(), 12), Theme::dim(), 40), 20)
        << "labels near the end";
    QTest::mouseClick(e.view->ruler(), Qt::LeftButton, {}, QPoint(endX, 12));
    EXPECT_NEAR(s.currentTime(), duration, 0.02);
    QTest::mouseClick(e.view->ruler(), Qt::LeftButton, {}, QPoint(e.xOf(duration - 3), 12));
    EXPECT_NEAR(s.currentTime(), duration - 3, 0.02) << "a second near the end";

    // Back at the start at the lowest zoom: the labels that show keep apart, the bookmark under them.
    bar->setValue(0);
    e.view->zoomSlider()->setValue(e.view->zoomSlider()->minimum());
    const QImage low = e.grab();
    savePanel(e, low, "timeline-lowest-zoom-labels");
    const double labelWidth = e.view->ruler()->labelWidth(*s.activeComposition());
    const auto ticks = rulerTicks(duration, times->timeAxis(), e.view->ruler()->width(), labelWidth);
    ASSERT_GE(ticks.size(), 2u);
    const int gapX = ruler.left() + int(std::ceil(times->timeAxis().x(double(ticks[0])) + labelWidth)) + 1;
    EXPECT_EQ(countNear(low, QRect(gapX, ruler.top() + 8, 4, 12), Theme::dim(), 40), 0)
        << "blank between the first two labels";
    const QRectF mark = bookmarkRect(times->timeAxis(), 0);
    EXPECT_GT(countNear(low, QRect(ruler.left() + int(mark.left()), ruler.top() + int(mark.top()), 6, 9),
                        Theme::accent(), 40),
              10)
        << "the bookmark shows under the labels";
}

// A duration of 1e300 s typed into the composition sheet is held to the longest the time column
// shows exactly (2^40 frames). At that end the ruler labels whole seconds with their frames, the
// playhead draws at the end, a click lands on its second and the timecode names the last frame.
TEST(TimelineWindow, AHugeTypedDurationIsHeldToTheLongestTheColumnShows) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    const double fps = s.activeComposition()->fps;
    s.beginCompSettings();
    CompSettingsSheet* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = e.find<CompSettingsSheet>()) != nullptr; }, 5000));
    QLineEdit* field = sheet->durationRow()->field();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("1e300"));
    ASSERT_EQ(s.compDraft().duration, QStringLiteral("1e300"));
    QTest::mouseClick(sheet->buttons()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.showCompSettings(); }, 5000));
    const double held = Composition::maxFrames / fps;
    ASSERT_EQ(s.activeComposition()->duration, held);

    // The timecode of frame k, counted in frames of the rounded rate, from integers.
    const auto timecodeOf = [n = std::llround(fps)](long long k) {
        const long long sec = k / n;
        return QString::asprintf("%02lld:%02lld:%02lld:%02lld", sec / 3600, (sec / 60) % 60, sec % 60, k % n);
    };
    s.setCurrentTime(held);
    QScrollBar* bar = e.view->timeScrollBar();
    bar->setValue(bar->maximum());
    const QImage shot = e.grab();
    savePanel(e, shot, "timeline-longest-duration-end");
    TimeColumn* times = e.view->timeColumn();
    const int endX = e.xOf(held);
    EXPECT_GT(endX, 200) << "the playhead draws at the end, not at the margin";
    EXPECT_LT(endX, times->width());
    const QRect ruler = e.rectOf(e.view->ruler());
    expectColour(shot, QPoint(ruler.left() + endX, ruler.top() + 24), Theme::playhead(), 6, "playhead at the end");
    const long long lastFrame = std::llround(Composition::maxFrames);
    EXPECT_EQ(e.find<WorkspaceTopBar>()->timecode()->text(), timecodeOf(lastFrame));

    // The labels that show are whole seconds a stride apart, each naming its own frame.
    const double labelWidth = e.view->ruler()->labelWidth(*s.activeComposition());
    const auto ticks = rulerTicks(held, times->timeAxis(), e.view->ruler()->width(), labelWidth);
    ASSERT_GE(ticks.size(), 2u);
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], ticks[1] - ticks[0]);
    for (const std::int64_t t : ticks)
        EXPECT_EQ(rulerLabel(double(t), fps), timecodeOf(std::llround(double(t) * fps))) << "second " << t;
    EXPECT_GT(countNear(shot, QRect(ruler.left(), ruler.top() + 8, ruler.width(), 12), Theme::dim(), 40), 20)
        << "labels near the end";

    // A click on a labelled second puts the playhead on it, to the frame.
    const double second = double(ticks[ticks.size() - 2]);
    QTest::mouseClick(e.view->ruler(), Qt::LeftButton, {}, QPoint(e.xOf(second), 12));
    EXPECT_NEAR(s.currentTime(), second, 0.5 / fps);
    EXPECT_EQ(e.find<WorkspaceTopBar>()->timecode()->text(), timecodeOf(std::llround(second * fps)));
}

// A marker movie of 30 frames a second in the 30 fps composition, on top: clicks and a drag on
// the ruler, through the pointer, put the playhead on whole frames, so that the top bar's timecode,
// the status bar's and the movie frame the viewer shows name the same frame; a step goes on from
// there to the next frame.
TEST(TimelineWindow, TheRulerPutsThePlayheadOnAWholeFrame) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    const double fps = s.activeComposition()->fps;
    ASSERT_EQ(fps, 30);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString movie = folder.filePath(QStringLiteral("frames.mov"));
    media::test::makeMarkerMovie(movie.toStdString(), 64, 64, 120, 30, {"-c:v", "mjpeg", "-q:v", "2", "-f", "mov"});
    s.importURLs({QUrl::fromLocalFile(movie)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.importRunning(); }, 60000));
    ASSERT_EQ(e.layer(0).kind, LayerKind::footage);
    QLabel* topTimecode = e.find<WorkspaceTopBar>()->timecode();
    QLabel* status = e.find<WorkspaceStatusBar>()->status();

    // What shows for the playhead: the top bar's timecode, the status line's, and the movie frame
    // under the viewer's centre.
    struct Shown {
        QString top, status;
        int frame;
    };
    const auto shown = [&] {
        EXPECT_TRUE(waitForViewer(s));
        QApplication::processEvents();
        const QImage picture = s.viewerImage();
        const int frame =
            picture.isNull() ? -1 : media::test::markerIndex(picture.pixel(picture.width() / 2, picture.height() / 2));
        return Shown{topTimecode->text(), status->text().section(QStringLiteral("  "), -1), frame};
    };
    const auto timecodeOf = [](long long k) { return QString::asprintf("00:00:%02lld:%02lld", k / 30, k % 30); };
    // The playhead lies on frame k, and every readout names it.
    const auto expectFrame = [&](long long k, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_DOUBLE_EQ(s.currentTime(), double(k) / fps);
        const Shown now = shown();
        EXPECT_EQ(now.top, timecodeOf(k));
        EXPECT_EQ(now.status, timecodeOf(k));
        EXPECT_EQ(now.frame, k) << "the viewer's movie frame";
    };

    // 1.494 s lies between frames 44 and 45, nearer 45.
    TimeRuler* ruler = e.view->ruler();
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(e.xOf(1.494), 12));
    expectFrame(45, "a click between frames");
    s.step(1);
    expectFrame(46, "a step on from there");
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(e.xOf(2.0) + 1, 12));
    expectFrame(60, "a click a pixel past a second");

    // A drag through points between frames, from 0.5 s to 2.71 s (frame 81.3).
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(e.xOf(0.5), 12));
    for (const double t : {0.61, 1.23, 1.9, 2.47}) {
        e.moveWithButton(ruler, QPoint(e.xOf(t), 12));
        const double frames = s.currentTime() * fps;
        EXPECT_NEAR(frames, std::round(frames), 1e-9) << "dragged to " << t;
        EXPECT_EQ(topTimecode->text(), timecodeOf(std::llround(frames))) << "dragged to " << t;
    }
    e.moveWithButton(ruler, QPoint(e.xOf(2.71), 12));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(e.xOf(2.71), 12));
    expectFrame(81, "the end of a drag");
    // The whole window: the top bar's timecode and the viewer's frame with the ruler.
    const QImage shot = e.grab();
    EXPECT_FALSE(saveScreenshot(shot, "timeline-playhead-on-a-whole-frame").isEmpty());
    // The playhead line stands where frame 81 lies, in the ruler.
    const QRect rulerRect = e.rectOf(ruler);
    expectColour(shot, QPoint(rulerRect.left() + e.xOf(81 / fps), rulerRect.top() + 24), Theme::playhead(), 6,
                 "the playhead in the ruler");
}

}  // namespace timeline_window_tests
}  // namespace kavren::testing
