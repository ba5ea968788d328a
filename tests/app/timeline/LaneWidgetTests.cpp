// The lane and the property row driven through Qt's events on the offscreen platform, as the user
// drives them: the widget's one call per event reaches the editor state.

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/timeline/KeyTrackView.h"
#include "app/timeline/PropertyRow.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineRowWidgets.h"
#include "model/project/TrackLanes.h"
#include "tests/app/state/KeyframeTestSupport.h"

namespace kavren::timeline {
namespace lane_widget_tests {

using testing::KeyedLayer;

// A missing id records a non-fatal gtest failure and returns a default lane, so the fixture still
// builds and the test reports the miss.
TrackLane laneFor(const Layer& layer, const std::string& id) {
    for (const TrackLane& lane : trackLanes(layer, std::nullopt))
        if (lane.id == id) return lane;
    ADD_FAILURE() << "no lane " << id;
    return {};
}

// A lane over position X, whose keys 0.5, 1.5 and 3 s sit at 45, 135 and 270 along the span at
// 90 px a second, the lane's own x being the margin more.
struct LaneFixture {
    // The view sits over the position X lane and is sized to one property row. It is shown so that
    // Qt delivers the simulated events.
    LaneFixture() : view(f.state(), f.layerID, laneFor(f.layer(), "xf-positionX")) {
        view.resize(500, kPropertyRowHeight);
        view.show();
    }
    // Maps a distance along the time span to a widget point, offset by kTimeMargin and centred
    // vertically. For example, at(135) is the middle key.
    QPoint at(double spanX) const { return QPoint(int(spanX + kTimeMargin), kPropertyRowHeight / 2); }

    KeyedLayer f;
    KeyTrackView view;
};

TEST(KeyTrackView, DraggingADiamondMovesItFromThePress) {
    LaneFixture l;
    const std::size_t undoBefore = l.f.state().undoStack().size();
    QTest::mousePress(&l.view, Qt::LeftButton, {}, l.at(137));
    QTest::mouseMove(&l.view, l.at(160));
    QTest::mouseMove(&l.view, l.at(182));
    QTest::mouseRelease(&l.view, Qt::LeftButton, {}, l.at(182));
    // The press at 137 is 2 px right of the middle key, and the move to 182 is 45 px. At 90 px a
    // second that is 0.5 s, so the key goes from 1.5 s to 2.0 s in one undo step.
    EXPECT_NEAR(l.f.key(l.f.keys[1]).time, 1.5 + 45.0 / 90, 1e-9);
    EXPECT_EQ(l.f.prop().keyframes.size(), 3u);
    EXPECT_EQ(l.f.state().undoStack().size(), undoBefore + 1);
    EXPECT_FALSE(l.f.state().keyDragInProgress());
    EXPECT_EQ(l.view.controller().phase(), LaneController::Phase::idle);
}

// Alt-drag copies where the window manager lets it through; Ctrl-drag copies under every manager.
TEST(KeyTrackView, CtrlOrAltCopies) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers mods;
        bool copies;
    };
    for (const Case& c :
         {Case{"none", Qt::NoModifier, false}, Case{"shift snaps, not copies", Qt::ShiftModifier, false},
          Case{"ctrl", Qt::ControlModifier, true}, Case{"alt", Qt::AltModifier, true},
          Case{"ctrl and alt", Qt::ControlModifier | Qt::AltModifier, true},
          Case{"ctrl with shift", Qt::ControlModifier | Qt::ShiftModifier, true},
          Case{"super is the desktop's", Qt::MetaModifier, false}}) {
        SCOPED_TRACE(c.name);
        // A copy modifier copies even with Shift held as well, while Shift alone and Meta alone do
        // not copy.
        EXPECT_EQ(laneCopies(c.mods), c.copies);
    }
}

TEST(KeyTrackView, ACopyModifierAtTheFirstDragEventCopies) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers first, later;
        std::size_t keys;
    };
    for (const Case& c : {Case{"alt from the start copies", Qt::AltModifier, Qt::AltModifier, 4},
                          Case{"alt let go later still copies", Qt::AltModifier, Qt::NoModifier, 4},
                          Case{"alt pressed later moves", Qt::NoModifier, Qt::AltModifier, 3},
                          Case{"ctrl from the start copies", Qt::ControlModifier, Qt::ControlModifier, 4},
                          Case{"ctrl let go later still copies", Qt::ControlModifier, Qt::NoModifier, 4},
                          Case{"ctrl pressed later moves", Qt::NoModifier, Qt::ControlModifier, 3}}) {
        SCOPED_TRACE(c.name);
        // The press at 135 hits the middle key, and the moves reach 150 and then 180. The
        // modifiers at 150 decide copy or move. A move shifts the key by 45 px, which is 0.5 s,
        // from 1.5 to 2.0 s. A copy leaves the original at 1.5 s and makes four keys.
        LaneFixture l;
        // The press carries the modifiers held at the first drag event, as a person's hand does.
        QTest::mousePress(&l.view, Qt::LeftButton, c.first, l.at(135));
        // QTest's mouseMove carries no modifiers; the event itself does.
        for (auto [x, mods] : {std::pair{150, c.first}, std::pair{180, c.later}}) {
            // The buttons field holds LeftButton, so the view treats this as a drag while the left
            // button is held.
            QMouseEvent move(QEvent::MouseMove, l.at(x), l.view.mapToGlobal(l.at(x)), Qt::NoButton, Qt::LeftButton,
                             mods);
            QApplication::sendEvent(&l.view, &move);
        }
        QTest::mouseRelease(&l.view, Qt::LeftButton, c.later, l.at(180));
        EXPECT_EQ(l.f.prop().keyframes.size(), c.keys);
        const bool copied = c.keys == 4;
        EXPECT_NEAR(l.f.key(l.f.keys[1]).time, copied ? 1.5 : 2.0, 1e-9) << "the original stays when copied";
        EXPECT_EQ(l.f.state().selectedKeyIDs().size(), 1u) << "the one key pressed, or its copy";
    }
}

TEST(KeyTrackView, DoubleClickOnAKeyOpensTheValuePrompt) {
    LaneFixture l;
    QTest::mouseDClick(&l.view, Qt::LeftButton, {}, l.at(272));
    // The window system ends the pair with a release, which QTest leaves out.
    QTest::mouseRelease(&l.view, Qt::LeftButton, {}, l.at(272));
    // x 272 is 2 px from the last key at 270, so the prompt opens for keys[2].
    ASSERT_TRUE(l.f.state().keyValuePrompt().has_value());
    EXPECT_EQ(l.f.state().keyValuePrompt()->keyID, l.f.keys[2]);
    EXPECT_EQ(l.f.state().selectedKeyIDs(), (std::set<Uuid>{l.f.keys[2]})) << "the first press selected it";
    EXPECT_EQ(l.view.controller().phase(), LaneController::Phase::idle);
}

TEST(KeyTrackView, AClickOnEmptySpaceEmptiesTheSelectionAndShiftKeepsIt) {
    LaneFixture l;
    l.f.focusWith({l.f.keys[0]});
    // x 200 falls between the keys at 135 and 270, so it is empty space. With Shift the focused
    // key 0 stays selected, and without it the selection empties.
    QTest::mouseClick(&l.view, Qt::LeftButton, Qt::ShiftModifier, l.at(200));
    EXPECT_EQ(l.f.state().selectedKeyIDs(), (std::set<Uuid>{l.f.keys[0]}));
    QTest::mouseClick(&l.view, Qt::LeftButton, {}, l.at(200));
    EXPECT_TRUE(l.f.state().selectedKeyIDs().empty());
    // A marquee over the last two keys, dragged right to left.
    QTest::mousePress(&l.view, Qt::LeftButton, {}, l.at(400));
    QTest::mouseMove(&l.view, l.at(200));
    // The drag spans 100 to 400, which takes the keys at 135 and 270 and leaves the key at 45.
    QTest::mouseRelease(&l.view, Qt::LeftButton, {}, l.at(100));
    EXPECT_EQ(l.f.state().selectedKeyIDs(), (std::set<Uuid>{l.f.keys[1], l.f.keys[2]}));
}

TEST(KeyTrackView, RightClickHoldOnAKeyAndNoMenuOnEmptySpace) {
    LaneFixture l;
    // x 90 is 45 px from both the first and the second key, so no menu opens and nothing is
    // selected.
    QContextMenuEvent miss(QContextMenuEvent::Mouse, l.at(90), l.view.mapToGlobal(l.at(90)));
    QApplication::sendEvent(&l.view, &miss);
    EXPECT_EQ(l.view.openMenu(), nullptr);
    EXPECT_TRUE(l.f.state().selectedKeyIDs().empty());

    // x 48 is 3 px from the first key, so the menu opens and that key is selected.
    QContextMenuEvent hit(QContextMenuEvent::Mouse, l.at(48), l.view.mapToGlobal(l.at(48)));
    QApplication::sendEvent(&l.view, &hit);
    ASSERT_NE(l.view.openMenu(), nullptr);
    EXPECT_EQ(l.f.state().selectedKeyIDs(), (std::set<Uuid>{l.f.keys[0]}));
    QStringList titles;
    QAction* hold = nullptr;
    for (QAction* action : l.view.openMenu()->actions()) {
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->text() == QStringLiteral("Hold")) hold = action;
    }
    EXPECT_EQ(titles.join(u','), QStringLiteral("Linear,Bezier,Hold,Easy Ease,Ease In,Ease Out,-,Delete Keyframe"));
    ASSERT_NE(hold, nullptr);
    // Hold applies only to the selection, so key 0 changes and key 1 keeps linear.
    hold->trigger();
    EXPECT_EQ(l.f.key(l.f.keys[0]).interpolation, KeyInterpolation::hold);
    EXPECT_EQ(l.f.key(l.f.keys[1]).interpolation, KeyInterpolation::linear);
}

TEST(KeyTrackView, HeaderLanesAreBlankSpacersAndEveryLaneHasItsRowsHeight) {
    KeyedLayer f;
    for (const TrackLane& lane : trackLanes(f.layer(), std::nullopt)) {
        SCOPED_TRACE(lane.id);
        std::unique_ptr<QWidget> laneView(makeKeyLane(f.state(), f.layerID, lane, nullptr));
        std::unique_ptr<QWidget> row(makePropertyRow(f.state(), f.layerID, lane, nullptr));
        // A lane with no track is a header spacer of kHeaderLaneHeight, and a property lane is
        // kPropertyRowHeight. The row's minimum and maximum both equal it, so layouts cannot
        // stretch it.
        const int height = lane.track() ? kPropertyRowHeight : kHeaderLaneHeight;
        EXPECT_EQ(laneView->height(), height);
        EXPECT_EQ(laneView->minimumHeight(), height);
        EXPECT_EQ(row->minimumHeight(), height);
        EXPECT_EQ(row->maximumHeight(), height);
    }
}

// A property lane names its track and its gestures in its help text; a header lane's spacer has none.
TEST(KeyTrackView, APropertyLaneHelpNamesItsTrackAndGestures) {
    KeyedLayer f;
    int properties = 0;
    for (const TrackLane& lane : trackLanes(f.layer(), std::nullopt)) {
        SCOPED_TRACE(lane.id);
        std::unique_ptr<QWidget> view(makeKeyLane(f.state(), f.layerID, lane, nullptr));
        if (!lane.track()) {
            EXPECT_TRUE(view->toolTip().isEmpty());
            continue;
        }
        ++properties;
        EXPECT_EQ(view->toolTip(), QStringLiteral("Keyframe track for ") + QString::fromStdString(lane.title) +
                                       QStringLiteral(". Click a diamond to select it, drag to move it, Ctrl-drag "
                                                      "or Alt-drag to copy, Shift-drag to snap."));
    }
    // The keyed layer yields eight property lanes, and every other lane is a header.
    EXPECT_EQ(properties, 8);
}

TEST(KeyTrackView, ALockedLayerKeepsItsKeysButStillSelects) {
    LaneFixture l;
    l.f.setLocked(true);
    // On a locked layer the drag leaves the key at 1.5 s, but the press still selects it and the
    // status bar explains why.
    QTest::mousePress(&l.view, Qt::LeftButton, {}, l.at(135));
    QTest::mouseMove(&l.view, l.at(180));
    QTest::mouseRelease(&l.view, Qt::LeftButton, {}, l.at(180));
    EXPECT_DOUBLE_EQ(l.f.key(l.f.keys[1]).time, 1.5);
    EXPECT_EQ(l.f.state().selectedKeyIDs(), (std::set<Uuid>{l.f.keys[1]}));
    EXPECT_EQ(l.f.state().status(),
              QStringLiteral("Unlock the layer to move keyframes. The lock switch still turns it off."));
}

TEST(KeyTrackView, ALaneWhoseLayerIsGoneChangesNothing) {
    LaneFixture l;
    l.f.focusWith({l.f.keys[0]});
    Project project = l.f.state().project();
    project.compositions.front().layers.clear();
    l.f.state().setProject(project);
    // The lane paints once with its layer gone before it takes any clicks. Neither the click at
    // 45, where key 0 was, nor the click at 200 changes the selection.
    l.view.repaint();
    QTest::mouseClick(&l.view, Qt::LeftButton, {}, l.at(45));
    QTest::mouseClick(&l.view, Qt::LeftButton, {}, l.at(200));
    EXPECT_EQ(l.f.state().selectedKeyIDs(), (std::set<Uuid>{l.f.keys[0]}));
    EXPECT_EQ(l.view.controller().phase(), LaneController::Phase::idle);
}

TEST(PropertyRow, AHeaderRowShowsItsTitleInUpperCase) {
    KeyedLayer f;
    // A header lane's row shows only its title label and has no value field.
    PropertyRow row(f.state(), f.layerID, laneFor(f.layer(), "header-transform"));
    const auto labels = row.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), QStringLiteral("TRANSFORM"));
    EXPECT_EQ(row.valueField(), nullptr);
}

// A property row over one track of the keyed layer, whose keys sit on whole frames (0.4, 1.6, 3 s).
struct RowFixture {
    explicit RowFixture(const std::string& laneID)
        : f({0.4, 1.6, 3.0}), row(f.state(), f.layerID, laneFor(f.layer(), laneID)) {
        row.resize(520, kPropertyRowHeight);
        row.show();
    }
    KeyedLayer f;
    PropertyRow row;
};

TEST(PropertyRow, DraggingTheNameScrubsInOneUndoStep) {
    // The value reaches 40 after moves of 1, 40 and 100 px, all in one undo step, and the release
    // clears the scrub base.
    RowFixture r("xf-rotation");
    AppState& s = r.f.state();
    const std::size_t undoBefore = s.undoStack().size();
    QLabel* name = r.row.nameLabel();
    const QPoint start(4, name->height() / 2);
    QTest::mousePress(name, Qt::LeftButton, {}, start);
    for (int dx : {1, 40, 100}) QTest::mouseMove(name, start + QPoint(dx, 0));
    QTest::mouseRelease(name, Qt::LeftButton, {}, start + QPoint(100, 0));
    EXPECT_DOUBLE_EQ(r.f.layer().anim(PropID::rotation).value, 40);
    EXPECT_EQ(s.undoStack().size(), undoBefore + 1);
    EXPECT_FALSE(s.valueScrubBase().has_value()) << "the release ends the scrub";
    EXPECT_EQ(r.row.valueField()->text(), QStringLiteral("40"));
    // A press and release without moving changes nothing.
    QTest::mouseClick(name, Qt::LeftButton, {}, start);
    EXPECT_EQ(s.undoStack().size(), undoBefore + 1);
}

TEST(PropertyRow, TypedValuesAndTheShownText) {
    RowFixture r("xf-opacity");
    AppState& s = r.f.state();
    QLineEdit* field = r.row.valueField();
    // The field key is the layer id upper-cased followed by the lane id.
    EXPECT_EQ(r.row.fieldKey(), QString::fromStdString(r.f.layerID.text()).toUpper() + QStringLiteral(".xf-opacity"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(r.f.layer().anim(PropID::opacity).value, 12);
    // "12a" does not parse, so the value stays 12 while the field keeps the text as typed until
    // the playhead moves.
    QTest::keyClicks(field, QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(r.f.layer().anim(PropID::opacity).value, 12);
    EXPECT_EQ(field->text(), QStringLiteral("12a"));
    // Moving the playhead drops typed texts; the field then shows the value formatted.
    s.setCurrentTime(1);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    // 2.0004 shows as "2" and 2.5 shows as "2.50".
    for (auto [value, shown] : {std::pair{2.0004, "2"}, std::pair{2.5, "2.50"}}) {
        s.setTrackValue(TrackProp::transform(PropID::opacity), r.f.layerID, value);
        EXPECT_EQ(field->text(), QString::fromLatin1(shown));
    }
}

TEST(PropertyRow, ButtonsRunTheTrackCommands) {
    RowFixture r("xf-positionX");
    AppState& s = r.f.state();
    // From 1.0 s, next jumps to the key at 1.6 s and selects it. Previous goes to 0.4 s, and a
    // second previous stays there because no key comes earlier.
    s.setCurrentTime(1.0);
    r.row.nextButton()->click();
    EXPECT_DOUBLE_EQ(s.currentTime(), 1.6);
    EXPECT_EQ(s.selectedKeyIDs(), (std::set<Uuid>{r.f.keys[1]}));
    r.row.previousButton()->click();
    EXPECT_DOUBLE_EQ(s.currentTime(), 0.4);
    r.row.previousButton()->click();
    EXPECT_DOUBLE_EQ(s.currentTime(), 0.4) << "nothing before the first key";
    // At 0.4 s the key button removes the key there, leaving two. The stopwatch then clears the
    // rest and focuses the position X track.
    r.row.keyButton()->click();
    EXPECT_EQ(r.f.prop().keyframes.size(), 2u) << "the key at the playhead goes";
    r.row.stopwatchButton()->click();
    EXPECT_TRUE(r.f.prop().keyframes.empty()) << "the stopwatch off removes every key";
    EXPECT_EQ(s.trackFocus(), std::optional<TrackProp>(TrackProp::transform(PropID::positionX)));
}

}  // namespace lane_widget_tests
}  // namespace kavren::timeline
