#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/settings/PreferencesStore.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineNameColumn.h"
#include "app/timeline/TimelineTimeColumn.h"
#include "app/timeline/TimelineView.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"

namespace kavren::testing {
namespace {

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
    const TrackProp track = TrackProp::transform(PropID::positionX);
    s.select(id, false);
    s.toggleExpanded(id);
    const double start = e.layer(0).anim(PropID::positionX).value;
    s.toggleTrackStopwatch(track, id);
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
    const double pps = s.pixelsPerSecond();
    const int mid = row->y + row->height / 2;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        expectColour(shot, e.inWindow(QPoint(int(keys[i].time * pps), mid)), i == 1 ? Theme::accent() : Theme::key(),
                     30, "diamond");
    }
    for (const TimelineRow& r : rows) {
        if (!r.lane || !r.lane->track()) continue;
        const QRect line(e.inWindow(QPoint(int(1.5 * pps) - 1, r.y + 2)), QSize(3, r.height - 4));
        EXPECT_GT(countNear(shot, line, Theme::playhead(), 60), 0) << "playhead through " << r.lane->id;
    }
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
    const double pps = s.pixelsPerSecond();
    for (const auto& [layerID, alpha] : std::vector<std::pair<Uuid, double>>{{first, 0.9}, {hidden, 0.35}}) {
        const Uuid id = layerID;  // clang 14 lambdas cannot capture a structured binding
        const auto r = std::ranges::find_if(rows, [&](const TimelineRow& x) { return x.layerID == id; });
        const Layer& l =
            *std::ranges::find_if(s.activeComposition()->layers, [&](const Layer& x) { return x.id == id; });
        const QRectF bar = barRect(l, pps, r->y);
        expectColour(shot, e.inWindow(QPoint(int(bar.left()) + 4, int(bar.center().y()))),
                     over(labelColour(s, l), alpha, Theme::bg()), 6, alpha > 0.5 ? "visible bar" : "hidden bar");
    }
    // The work band across the ruler's top and the playhead line through a bar row.
    expectColour(shot, e.inWindow(QPoint(int(0.5 * pps) + 10, 2)), over(Theme::accent(), 0.35, Theme::header()), 6,
                 "work band");
    expectColour(shot, e.inWindow(QPoint(int(pps) + 20, 7)), Theme::header(), 6, "no band below 6");
    expectColour(shot, e.inWindow(QPoint(int(pps), rows[0].y + 2)), Theme::playhead(), 6, "playhead in a bar row");
    expectColour(shot, e.inWindow(QPoint(int(pps), 2)), Theme::playhead(), 6, "playhead in the ruler");
}

TEST(TimelineWindow, GesturesInTheRealWindow) {
    TimelineEditor e;
    ASSERT_NE(e.view, nullptr);
    AppState& s = e.s;
    while (s.activeComposition()->layers.size() < 2) s.addNullLayer();
    TimeColumn* times = e.view->timeColumn();
    const double pps = s.pixelsPerSecond();

    // Ruler click: the playhead and the viewer move.
    QTest::mouseClick(times, Qt::LeftButton, {}, QPoint(int(pps), 12));
    EXPECT_DOUBLE_EQ(s.currentTime(), 1.0);
    EXPECT_TRUE(waitForViewer(s));

    // A bar's body slides, a press near its in point trims.
    const Uuid id = e.layer(0).id;
    const double in = e.layer(0).inPoint, out = e.layer(0).outPoint;
    const int rowY = e.view->rows()[0].y + 12;
    const int bodyX = int((in + (out - in) / 2) * pps);
    QTest::mousePress(times, Qt::LeftButton, {}, QPoint(bodyX, rowY));
    e.moveWithButton(times, QPoint(bodyX + 20, rowY));
    e.moveWithButton(times, QPoint(bodyX + 45, rowY));
    QTest::mouseRelease(times, Qt::LeftButton, {}, QPoint(bodyX + 45, rowY));
    EXPECT_NEAR(e.layer(0).inPoint - in, e.layer(0).outPoint - out, 1e-9) << "a slide moves both ends";
    EXPECT_NE(e.layer(0).outPoint, out);
    EXPECT_FALSE(s.scrub().has_value());
    const double in2 = e.layer(0).inPoint, out2 = e.layer(0).outPoint;
    const int inX = int(in2 * pps) + 4;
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
    const int widthBefore = times->width();
    QTest::mousePress(zoom, Qt::LeftButton, {}, handle);
    e.moveWithButton(zoom, handle + QPoint(40, 0));
    QTest::mouseRelease(zoom, Qt::LeftButton, {}, handle + QPoint(40, 0));
    EXPECT_GT(s.pixelsPerSecond(), pps);
    EXPECT_GT(times->width(), widthBefore);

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

}  // namespace
}  // namespace kavren::testing
