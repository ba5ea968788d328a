/*
 * Widget tests for the timeline panel, run against a small fixed composition without the editor
 * window around it. ViewFixture builds the project, gives it to an AppState held by a
 * StateHarness, and shows a TimelineView bound to that state. The tests drive the view with real
 * mouse events on the ruler, the time column, the name rows and the header controls. They then
 * read back what the state recorded: current time, in and out points, selection, status text and
 * the undo stack. The lane tests also swap in global row and lane factories and restore them at
 * the end.
 */
#include "app/timeline/TimelineView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "app/settings/PreferencesStore.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineNameColumn.h"
#include "app/timeline/TimelineRowWidgets.h"
#include "app/timeline/TimelineRuler.h"
#include "app/timeline/TimelineTimeColumn.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace timeline_view_tests {

using namespace kavren::timeline;

// A 10 s composition at 25 fps with "Top" (2…6 s), "Shy" (shy) and "Bottom", shown in a timeline
// view at the start zoom of 90 pixels per second.
struct ViewFixture {
    // The default of 10 s matches the layers' out points of 10. A longer duration only widens the
    // composition, and the layers stay inside its first 10 s.
    explicit ViewFixture(double duration = 10) {
        Project p = smallProject();
        Composition& comp = p.compositions.front();
        comp.duration = duration;
        comp.workAreaEnd = duration;
        // The layers of smallProject are dropped, so every test sees exactly these three rows in
        // this order: index 0 Top, 1 Shy, 2 Bottom.
        comp.layers.clear();
        for (const char* name : {"Top", "Shy", "Bottom"}) {
            Layer layer = LayerFactory::null(name, comp);
            layer.inPoint = 0;
            layer.outPoint = 10;
            comp.layers.push_back(layer);
        }
        comp.layers[0].inPoint = 2;
        comp.layers[0].outPoint = 6;
        comp.layers[1].shy = true;
        show(s, p);
        view.resize(1300, 500);
        view.show();
        // Processing events lets the view lay itself out at 1300 × 500 before any test reads
        // geometry or sends clicks.
        QApplication::processEvents();
    }
    const Layer& layer(std::size_t i) const { return s.activeComposition()->layers.at(i); }
    Uuid id(std::size_t i) const { return layer(i).id; }
    TimeColumn* times() const { return view.timeColumn(); }
    // The middle of a layer's bar row, at time t.
    QPoint barPoint(std::size_t rowIndex, double t) const {
        const TimelineRow& row = view.rows().at(rowIndex);
        // x comes from the time column's own axis, so the point follows the zoom and any left
        // margin. At 90 px/s with time 0 at x 8, t = 4 lands at x 368.
        return {int(std::lround(times()->timeAxis().x(t))), row.y + row.height / 2};
    }
    void drag(QPoint from, std::vector<QPoint> through) { dragOn(times(), from, std::move(through)); }
    // Each move is sent as a QMouseEvent that reports the left button held, so the widget sees a
    // drag rather than a hover. With no moves the release lands on the press point, which makes a
    // plain click.
    static void dragOn(QWidget* w, QPoint from, std::vector<QPoint> through) {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        for (QPoint p : through) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w, &move);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, through.empty() ? from : through.back());
    }

    // Declaration order matters here. The harness is built first, then s refers into it, then view
    // is constructed with that state; the constructor body runs only after all three exist.
    StateHarness h;
    AppState& s = *h.state;
    TimelineView view{s};
};

// Counts the paint events a widget receives.
struct PaintCount : QObject {
    int paints = 0;
    // Returning false lets every event, paints included, still reach the watched widget.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A new label colour on the Labels page shows at once on the chips and the bars, with nothing
// else changing to redraw them.
TEST(TimelineView, LabelColoursFollowThePreferencesAtOnce) {
    ViewFixture f;
    LayerRow* row = f.view.nameColumn()->layerRow(f.id(0));
    ASSERT_NE(row, nullptr);
    // The filters go on only after this wait, so paints from the first showing are not counted as
    // reactions to the colour change.
    QTest::qWait(50);
    PaintCount rowPaints, barPaints;
    row->installEventFilter(&rowPaints);
    f.times()->installEventFilter(&barPaints);

    AppPreferences prefs = f.h.preferences->data();
    // The layer's label is reduced modulo the palette size, and the test changes the entry at that
    // index.
    const std::size_t label = std::size_t(f.layer(0).label) % prefs.labelColors.size();
    const StoredColor cyan{0, 1, 1, 1};
    // Checking that the entry is not already cyan makes sure the test exercises a real change.
    ASSERT_NE(prefs.labelColors[label], cyan);
    prefs.labelColors[label] = cyan;
    ASSERT_TRUE(f.h.preferences->setData(prefs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowPaints.paints > 0 && barPaints.paints > 0; }, 2000))
        << "chip repaints " << rowPaints.paints << ", bar repaints " << barPaints.paints;
    const QImage chip = row->grab().toImage();
    // StoredColor {0, 1, 1, 1} is read back as the 8-bit pixel (0, 255, 255) at the centre of the
    // chip.
    EXPECT_EQ(chip.pixelColor(row->itemRect({RowItem::label}).center()), QColor(0, 255, 255));
}

// Rows shorter than the panel: the bars stay beside their names, the ruler at the top.
TEST(TimelineView, TheTimeColumnStandsAtTheTopBesideTheNames) {
    ViewFixture f;
    // A column shorter than half the panel confirms that the rows do not fill it, which is the
    // case under test.
    ASSERT_LT(f.times()->height(), f.view.height() / 2);
    EXPECT_EQ(f.times()->mapTo(&f.view, QPoint()).y(), f.view.nameColumn()->mapTo(&f.view, QPoint()).y());
}

// Rows taller than the panel scrolled to their end: the names' head and the ruler still stand at
// the top of the rows' viewport, over the rows that went up under them.
TEST(TimelineView, TheHeadAndTheRulerStayAtTheTopWhileTheRowsScroll) {
    ViewFixture f;
    // With all three layers twirled open and the panel cut to 300 high, the rows grow taller than
    // the viewport.
    for (std::size_t i = 0; i < 3; ++i) f.s.toggleExpanded(f.id(i));
    f.view.resize(1300, 300);
    QScrollBar* rowsBar = f.view.scrollArea()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsBar->maximum() > 0; }, 5000)) << "the rows overflow the panel";
    QWidget* viewport = f.view.scrollArea()->viewport();
    // The viewport's top is read before scrolling, and the ruler and head must stay on it
    // afterwards.
    const QPoint top = viewport->mapTo(&f.view, QPoint());
    rowsBar->setValue(rowsBar->maximum());
    QApplication::processEvents();
    EXPECT_LT(f.times()->mapTo(&f.view, QPoint()).y(), top.y()) << "the rows went up";
    for (QWidget* head : {static_cast<QWidget*>(f.view.ruler()), static_cast<QWidget*>(f.view.nameHead())}) {
        SCOPED_TRACE(head->objectName().toStdString());
        EXPECT_EQ(head->mapTo(&f.view, QPoint()).y(), top.y());
        EXPECT_EQ(head->height(), kHeadHeight);
        // childAt returns the topmost child, so this checks that no scrolled row is painted over
        // the ruler or the head.
        EXPECT_EQ(viewport->childAt(head->geometry().center()), head) << "nothing stands over it";
    }
    EXPECT_EQ(f.view.ruler()->mapTo(&f.view, QPoint()).x(), f.times()->mapTo(&f.view, QPoint()).x());
    EXPECT_EQ(f.view.ruler()->width(), f.times()->width());
}

// A composition of a hundred million seconds: the column keeps its width within the panel, the
// scroll bar runs to the end, and there the ruler reaches the last seconds.
TEST(TimelineView, AVeryLongCompositionKeepsItsColumnAndReachesItsEnd) {
    const double duration = 1e8;
    ViewFixture f(duration);
    // At 1e8 s the span is far wider than the panel, but the column itself must stay between 300
    // px and the view's width.
    EXPECT_GT(f.times()->width(), 300);
    EXPECT_LE(f.times()->width(), f.view.width());
    QScrollBar* bar = f.view.timeScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // The axis is read after the scroll, so its x values are those of the scrolled-to end.
    const TimeAxis axis = f.times()->timeAxis();
    EXPECT_LE(axis.x(duration), f.times()->width()) << "the end is in view";
    for (double t : {duration - 1, duration}) {
        SCOPED_TRACE(t);
        QTest::mouseClick(f.view.ruler(), Qt::LeftButton, {}, QPoint(int(std::lround(axis.x(t))), 10));
        // The 0.02 tolerance is half a frame at 25 fps.
        EXPECT_NEAR(f.s.currentTime(), t, 0.02);
    }
}

TEST(TimelineView, RulerClickAndDragMoveThePlayhead) {
    ViewFixture f;
    struct Case {
        const char* name;
        std::vector<int> xs;  // press, then moves
        double time;
    };
    // Time 0 lies 8 in from the ruler's left edge; a frame of the 25 fps composition is 3.6 wide.
    for (const Case& c :
         {Case{"click", {98}, 1.0}, Case{"drag left past the edge", {98, 48, -5}, 0.0},
          Case{"past the end", {908, 2008}, 10.0}, Case{"a click between frames: the nearest frame", {142}, 37.0 / 25},
          Case{"a drag that ends between frames", {98, 48, 201}, 54.0 / 25}}) {
        SCOPED_TRACE(c.name);
        std::vector<QPoint> moves;
        for (std::size_t i = 1; i < c.xs.size(); ++i) moves.push_back({c.xs[i], 10});
        // All cases share one fixture, so each drag starts from the playhead the previous case
        // left.
        ViewFixture::dragOn(f.view.ruler(), {c.xs.front(), 10}, moves);
        EXPECT_DOUBLE_EQ(f.s.currentTime(), c.time);
    }
    // Five scrubs across all cases must leave the undo stack empty.
    EXPECT_TRUE(f.s.undoStack().empty()) << "the playhead records no undo step";
}

TEST(TimelineView, BarDragsSlideAndTrimAndEndTheScrub) {
    struct Case {
        const char* name;
        double pressT;
        std::vector<double> moveTs;
        double in, out;
    };
    const std::vector<Case> cases{
        {"slide from the body", 4, {4.5, 5}, 3, 7},
        {"trim near the in point", 2.1, {3.1}, 3.1, 6},
        {"trim near the out point", 5.9, {4.9}, 2, 4.9},
        // A trim puts the edge under the pointer. Fixed at the first change, it keeps trimming after
        // the in point has left the press point behind.
        {"a trim stays a trim", 2.1, {2.6, 3.1, 3.6}, 3.6, 6},
        {"a move under 2 points is no drag", 4, {4.01}, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case keeps every case starting from Top at 2…6 s with an empty undo
        // stack.
        ViewFixture f;
        std::vector<QPoint> moves;
        for (double t : c.moveTs) moves.push_back(f.barPoint(0, t));
        f.drag(f.barPoint(0, c.pressT), moves);
        EXPECT_NEAR(f.layer(0).inPoint, c.in, 0.02);
        EXPECT_NEAR(f.layer(0).outPoint, c.out, 0.02);
        EXPECT_FALSE(f.s.scrub().has_value());
        // At most one step is allowed, which covers both a drag and the case that does not start
        // one.
        EXPECT_LE(f.s.undoStack().size(), 1u) << "one drag, one undo step";
    }
}

TEST(TimelineView, ABarDragOnALockedLayerOnlySaysWhy) {
    ViewFixture f;
    f.s.toggleSwitch(LayerSwitch::lock, f.id(0));
    const Project before = f.s.project();
    Recorder recorder(f.s);
    f.drag(f.barPoint(0, 4), {f.barPoint(0, 4.5), f.barPoint(0, 5)});
    // The drag goes through two moves on the locked bar. It leaves the project equal to the copy
    // taken before, and only the status text reports the lock.
    EXPECT_EQ(f.s.status(), "Unlock Top to move it. The lock switch still turns it off.");
    // Recorder collects the state fields reported during the drag. The status field is expected
    // exactly twice.
    EXPECT_EQ(std::ranges::count(recorder.fields, AppState::Field::status), 2) << "on every change";
    EXPECT_EQ(f.s.project(), before);
}

TEST(TimelineView, ZoomSliderWidensTheSpanWithinItsRange) {
    ViewFixture f;
    // The slider value is the zoom times 10. Spans: 10 s × 90 + 40 = 940 and 10 × 180 + 40 = 1840.
    // At 20 px/s the expected 400 is larger than 10 × 20 + 40 = 240.
    EXPECT_EQ(f.times()->spanWidth(), 940);
    QSlider* zoom = f.view.zoomSlider();
    EXPECT_EQ(zoom->value(), 900);
    zoom->setValue(1800);
    EXPECT_DOUBLE_EQ(f.s.pixelsPerSecond(), 180);
    EXPECT_EQ(f.times()->spanWidth(), 1840);
    // Out-of-range values are clamped by the slider itself, and they give the zoom limits of 280
    // and 20 px/s.
    zoom->setValue(5000);
    EXPECT_DOUBLE_EQ(f.s.pixelsPerSecond(), 280);
    zoom->setValue(0);
    EXPECT_DOUBLE_EQ(f.s.pixelsPerSecond(), 20);
    EXPECT_EQ(f.times()->spanWidth(), 400);
    // The link runs both ways: a zoom set on the state moves the slider back to 1200.
    f.s.setPixelsPerSecond(120);
    EXPECT_EQ(zoom->value(), 1200) << "the slider follows the state";
    EXPECT_TRUE(f.s.undoStack().empty());
}

TEST(TimelineView, ShyAndMotionBlurBoxesWriteTheCompositionWithoutUndo) {
    ViewFixture f;
    EXPECT_EQ(f.view.rows().size(), 3u);
    QTest::mouseClick(f.view.shyBox(), Qt::LeftButton);
    EXPECT_TRUE(f.s.activeComposition()->hideShy);
    // Hiding shy layers removes Shy from the rows, so Bottom moves up to index 1 in both columns.
    ASSERT_EQ(f.view.rows().size(), 2u) << "the shy row vanishes from both columns";
    EXPECT_EQ(f.view.rows()[1].layerID, f.id(2));
    EXPECT_EQ(f.view.timeColumn()->rows(), f.view.rows());
    EXPECT_EQ(f.view.nameColumn()->layerRow(f.id(1)), nullptr);
    QTest::mouseClick(f.view.motionBlurBox(), Qt::LeftButton);
    EXPECT_TRUE(f.s.activeComposition()->motionBlurEnabled);
    // The two composition switches are written without adding undo steps.
    EXPECT_TRUE(f.s.undoStack().empty());
    QTest::mouseClick(f.view.shyBox(), Qt::LeftButton);
    EXPECT_EQ(f.view.rows().size(), 3u);
    // Clicking the box again only clears the composition's hideShy. The shy flag on the layer
    // itself stays set.
    EXPECT_TRUE(f.layer(1).shy) << "the layer's own switch is untouched";
}

TEST(TimelineView, HeaderButtonsDropMarkersAndMoveTheWorkArea) {
    ViewFixture f;
    EXPECT_TRUE(f.view.markerButton()->toolTip().startsWith("Marker: drop a marker at the playhead"));
    EXPECT_TRUE(f.view.workInButton()->toolTip().startsWith("Work Area In: set the start"));
    // 1.01 s is 25.25 frames at 25 fps. Both the marker and the work-area start land on frame 25,
    // which is 1.0 s.
    f.s.setCurrentTime(1.01);
    QTest::mouseClick(f.view.markerButton(), Qt::LeftButton);
    ASSERT_EQ(f.s.activeComposition()->markers.size(), 1u);
    EXPECT_DOUBLE_EQ(f.s.activeComposition()->markers[0].time, 1.0);
    QTest::mouseClick(f.view.workInButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f.s.activeComposition()->workAreaStart, 1.0);
    f.s.setCurrentTime(3);
    QTest::mouseClick(f.view.workOutButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f.s.activeComposition()->workAreaEnd, 3.0);
}

TEST(TimelineView, WithoutACompositionTheHeaderStaysAndChangesNothing) {
    ViewFixture f;
    // With no active composition, the header controls still take clicks but must leave the project
    // equal to the copy taken before.
    f.s.setActiveCompID(std::nullopt);
    EXPECT_TRUE(f.view.emptyLabel()->isVisible());
    EXPECT_EQ(f.view.emptyLabel()->text(), "No composition is open.");
    const Project before = f.s.project();
    QTest::mouseClick(f.view.shyBox(), Qt::LeftButton);
    QTest::mouseClick(f.view.motionBlurBox(), Qt::LeftButton);
    QTest::mouseClick(f.view.markerButton(), Qt::LeftButton);
    EXPECT_FALSE(f.view.shyBox()->isChecked());
    EXPECT_FALSE(f.view.motionBlurBox()->isChecked());
    EXPECT_EQ(f.s.project(), before);
}

TEST(TimelineView, SwitchesChipAndNameClicksRunTheirCommandsAlsoOnLockedLayers) {
    ViewFixture f;
    LayerRow* row = f.view.nameColumn()->layerRow(f.id(0));
    ASSERT_NE(row, nullptr);
    auto click = [&](RowHit hit, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(row, Qt::LeftButton, mods, row->itemRect(hit).center());
    };
    // Switch slots are indexed within the row: 0 is Video, 3 is Lock.
    const int lock = 3, video = 0;
    click({RowItem::layerSwitch, lock});
    EXPECT_TRUE(f.layer(0).locked);
    click({RowItem::layerSwitch, video});
    EXPECT_FALSE(f.layer(0).visible) << "Video works on a locked layer";
    const auto label = f.layer(0).label;
    click({RowItem::label});
    // The label wraps after 8 values, so it goes from 7 back to 0.
    EXPECT_EQ(f.layer(0).label, (label + 1) % 8) << "the chip cycles on a locked layer";
    click({RowItem::name});
    // A locked layer refuses selection. It only sets this status text and leaves the selection
    // empty.
    EXPECT_EQ(f.s.status(), "Unlock Top to select it. The lock switch still turns it off.");
    EXPECT_TRUE(f.s.selectedLayerIDs().empty());
    click({RowItem::layerSwitch, lock});
    EXPECT_FALSE(f.layer(0).locked) << "Lock unlocks";
    click({RowItem::name});
    EXPECT_EQ(f.s.selectedLayerIDs(), std::set<Uuid>{f.id(0)});
    LayerRow* bottom = f.view.nameColumn()->layerRow(f.id(2));
    // Shift-click adds Bottom to Top's selection instead of replacing it.
    QTest::mouseClick(bottom, Qt::LeftButton, Qt::ShiftModifier, bottom->itemRect({RowItem::name}).center());
    EXPECT_EQ(f.s.selectedLayerIDs(), (std::set<Uuid>{f.id(0), f.id(2)}));
    click({RowItem::twirl});
    EXPECT_TRUE(f.s.expandedLayerIDs().contains(f.id(0)));
}

TEST(TimelineView, PickWhipMenuOffersNoneAndEveryOtherLayer) {
    ViewFixture f;
    f.s.setCompSwitch(AppState::CompSwitch::hideShy, true);
    LayerRow* row = f.view.nameColumn()->layerRow(f.id(2));
    QMenu* menu = row->pickWhip()->menu();
    // The menu's entries are built on aboutToShow. Emitting the signal directly fills them without
    // opening a popup.
    Q_EMIT menu->aboutToShow();
    QStringList titles;
    for (QAction* a : menu->actions()) titles << a->text();
    // The entries are None and every other layer. Bottom leaves itself out, and Shy appears even
    // though shy layers are hidden.
    EXPECT_EQ(titles, (QStringList{"None", "Top", "Shy"})) << "shy layers included";
    menu->actions()[1]->trigger();
    EXPECT_EQ(f.layer(2).parentID, f.id(0));
}

TEST(TimelineView, RowMenuDeletesAnUnselectedRowAloneAndHeadMenuAddsLayers) {
    ViewFixture f;
    // Only Top is selected, so Delete on Bottom's row must remove Bottom alone.
    f.s.select(f.id(0), false);
    std::unique_ptr<QMenu> menu(f.view.nameColumn()->layerRow(f.id(2))->makeContextMenu());
    QStringList titles;
    for (QAction* a : menu->actions()) titles << a->text();
    // The empty title is the separator, and index 4 is Delete.
    EXPECT_EQ(titles, (QStringList{"Duplicate", "Move Up", "Move Down", "Precompose", "Delete", "", "New"}));
    menu->actions()[4]->trigger();
    ASSERT_EQ(f.s.activeComposition()->layers.size(), 2u);
    EXPECT_EQ(f.layer(0).name, "Top");
    EXPECT_EQ(f.layer(1).name, "Shy");

    std::unique_ptr<QMenu> head(f.view.nameColumn()->makeHeadMenu());
    ASSERT_EQ(head->actions().size(), 1);
    QMenu* newMenu = head->actions()[0]->menu();
    ASSERT_NE(newMenu, nullptr);
    EXPECT_EQ(newMenu->title(), "New");
    for (QAction* a : newMenu->actions())
        if (a->text() == "Null Object") a->trigger();
    ASSERT_EQ(f.s.activeComposition()->layers.size(), 3u);
    EXPECT_EQ(f.view.rows().size(), 3u) << "the new layer's row is in";
}

// An expanded layer's lanes come from the hooks, placed level in both columns and as wide as the
// time column.
TEST(TimelineView, ExpandedLanesComeFromTheHooksLevelInBothColumns) {
    int made = 0;
    // made counts the property rows built, so the test can show that an edit which keeps the
    // layout builds none.
    setPropertyRowFactory([&](AppState&, const Uuid&, const TrackLane& lane, QWidget* parent) -> QWidget* {
        ++made;
        auto* w = new QLabel(QString::fromStdString("row " + lane.id), parent);
        return w;
    });
    setKeyLaneFactory([&](AppState&, const Uuid&, const TrackLane& lane, QWidget* parent) -> QWidget* {
        auto* w = new QLabel(QString::fromStdString("lane " + lane.id), parent);
        return w;
    });
    {
        ViewFixture f;
        f.s.toggleExpanded(f.id(0));
        const auto& rows = f.view.rows();
        const std::size_t lanes = trackLanes(f.layer(0), std::nullopt).size();
        ASSERT_EQ(rows.size(), 3 + lanes);
        EXPECT_EQ(made, int(lanes));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            QWidget* name = f.view.nameColumn()->rowWidget(i);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->geometry(), QRect(0, rows[i].y, kNameColumnWidth, rows[i].height));
            QWidget* lane = f.view.timeColumn()->laneWidget(i);
            // Layer rows have no lane widget. Only their lanes do, each as wide as the time
            // column.
            if (rows[i].kind == TimelineRow::Kind::layer) {
                EXPECT_EQ(lane, nullptr);
                continue;
            }
            ASSERT_NE(lane, nullptr);
            EXPECT_EQ(lane->geometry(), QRect(0, rows[i].y, f.times()->width(), rows[i].height));
            EXPECT_EQ(static_cast<QLabel*>(lane)->text(), QString::fromStdString("lane " + rows[i].lane->id));
        }
        // An edit that keeps the layout makes no new rows.
        f.s.toggleSwitch(LayerSwitch::solo, f.id(0));
        EXPECT_EQ(made, int(lanes));
        const int scrollBefore = f.view.timeScrollBar()->maximum();
        f.view.zoomSlider()->setValue(1800);
        EXPECT_GT(f.view.timeScrollBar()->maximum(), scrollBefore) << "a wider span scrolls further";
        // The narrower view reshapes the column, and the lane at index 1 must take its new width.
        f.view.resize(1100, 500);
        QApplication::processEvents();
        EXPECT_EQ(f.view.timeColumn()->laneWidget(1)->width(), f.times()->width()) << "lanes follow the column";
    }
    // The factories are global. Resetting them after the fixture's scope drops the lambdas that
    // hold a reference to the local made, so later tests never call them.
    setPropertyRowFactory({});
    setKeyLaneFactory({});
}

}  // namespace timeline_view_tests
}  // namespace kavren::testing
