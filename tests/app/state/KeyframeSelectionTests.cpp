/*
 * Drives AppState's keyframe commands on a KeyedLayer fixture, one solid whose position X holds
 * keys at 0.5, 1.5 and 3 s, and checks selection, playhead, key times and the undo stack
 * afterwards. Clicks go through clickKey. Drags run beginKeyDrag, then any number of updateKeyDrag
 * calls, then endKeyDrag, and each drag is expected to add exactly one undo step, at its start.
 * Deletion works on the selection of the focused track through deleteSelectedKeys. Locked layers,
 * and a camera track on a solid, are expected to leave the keys untouched.
 */
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/AppState.h"
#include "tests/app/state/KeyframeTestSupport.h"

namespace kavren::testing {
namespace keyframe_selection_tests {

// Status text expected both when a drag starts on a locked layer and when the layer is locked in
// the middle of a drag.
const QString kDragLocked = QStringLiteral("Unlock the layer to move keyframes. The lock switch still turns it off.");

TEST(KeyframeSelection, ClicksSelectAndMoveThePlayhead) {
    // Each row gives indexes into the fixture's keys, selected before and expected after one click
    // on key `clicked`; publishesSelection says whether the selectedKeyIDs field should be
    // reported as changed.
    struct Case {
        const char* name;
        std::vector<int> selectedBefore;
        int clicked;
        bool additive;
        std::vector<int> selectedAfter;
        bool publishesSelection;
    };
    // A plain click on the only selected key leaves the set as it was, so no change is published;
    // an additive click toggles the key in or out, and may empty the set.
    const std::vector<Case> cases{
        {"plain click on one of two selected keys", {0, 1}, 1, false, {1}, true},
        {"plain click on an unselected key", {0}, 2, false, {2}, true},
        {"plain click on the sole selected key", {1}, 1, false, {1}, false},
        {"additive click adds", {0}, 2, true, {0, 2}, true},
        {"additive click removes", {0, 2}, 2, true, {0}, true},
        {"additive click removes the last one", {2}, 2, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedLayer f;
        std::set<Uuid> before;
        for (int i : c.selectedBefore) before.insert(f.keys[i]);
        f.state().setSelectedKeyIDs(before);
        // Made after the setup so it records only what the click publishes.
        Recorder recorder(f.state());
        f.state().clickKey(f.track, f.layerID, f.keys[c.clicked], c.additive);

        std::set<Uuid> expected;
        for (int i : c.selectedAfter) expected.insert(f.keys[i]);
        EXPECT_EQ(f.state().selectedKeyIDs(), expected);
        EXPECT_EQ(recorder.saw(AppState::Field::selectedKeyIDs), c.publishesSelection);
        // An empty set must clear the single selected key; otherwise that key must be one of the
        // set, without fixing which one.
        if (expected.empty())
            EXPECT_FALSE(f.state().selectedKeyID());
        else
            EXPECT_TRUE(expected.contains(*f.state().selectedKeyID()));
        // The playhead goes to the clicked key, also when the click took it out of the selection.
        EXPECT_DOUBLE_EQ(f.state().currentTime(), f.key(f.keys[c.clicked]).time);
        // A click also focuses the key's track and property and makes its layer the primary one.
        EXPECT_EQ(f.state().trackFocus(), f.track);
        EXPECT_EQ(f.state().selectedProp(), PropID::positionX);
        EXPECT_EQ(f.state().primaryLayerID(), f.layerID);
    }
}

TEST(KeyframeSelection, ClickOnAnUnknownKeyLeavesThePlayhead) {
    KeyedLayer f;
    f.state().assignCurrentTime(2);
    // A fresh random id matches none of the three keys, so there is no time to move to and the
    // playhead stays at 2.
    f.state().clickKey(f.track, f.layerID, Uuid::random(), false);
    EXPECT_DOUBLE_EQ(f.state().currentTime(), 2);
}

TEST(KeyframeSelection, MoveDragTakesOneStepAndStartsEachUpdateFromTheOriginal) {
    KeyedLayer f;
    f.state().setPixelsPerSecond(100);
    f.state().setSelectedKeyIDs({f.keys[0], f.keys[1]});
    // Later counts are compared with this size, so only the steps the drag itself takes are
    // counted.
    const std::size_t steps = f.state().undoStack().size();

    f.state().beginKeyDrag(f.track, f.layerID, f.keys[0], false);
    ASSERT_TRUE(f.state().keyDragInProgress());
    EXPECT_EQ(f.state().undoStack().size(), steps + 1);
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("move-keys"));
    // A second call while the drag runs changes nothing and takes no snapshot.
    f.state().beginKeyDrag(f.track, f.layerID, f.keys[2], false);
    EXPECT_EQ(f.state().undoStack().size(), steps + 1);
    EXPECT_EQ(f.state().selectedKeyIDs(), (std::set<Uuid>{f.keys[0], f.keys[1]}));

    // A cached frame is planted so the update can be seen to empty the cache.
    f.state().frameCache()[0] = QImage(1, 1, QImage::Format_ARGB32);
    // Each update carries the total pixel offset from the drag's start: 50 px at 100 px/s is 0.5
    // s, taking 0.5 and 1.5 to 1.0 and 2.0, not the 1.25 and 2.25 that summing 25 and 50 px would
    // give.
    f.state().updateKeyDrag(25, false);
    f.state().updateKeyDrag(50, false);
    EXPECT_DOUBLE_EQ(f.key(f.keys[0]).time, 1.0);
    EXPECT_DOUBLE_EQ(f.key(f.keys[1]).time, 2.0);
    EXPECT_DOUBLE_EQ(f.key(f.keys[2]).time, 3.0);  // not selected: stays
    EXPECT_TRUE(f.state().frameCache().empty());
    EXPECT_EQ(f.state().undoStack().size(), steps + 1);

    // Set just before the end so endKeyDrag can be seen to clear it.
    f.state().setValueScrubBase(4);
    f.state().endKeyDrag();
    EXPECT_FALSE(f.state().keyDragInProgress());
    EXPECT_FALSE(f.state().valueScrubBase());
    // The one snapshot taken by beginKeyDrag brings back the time before the drag.
    f.state().undo();
    EXPECT_DOUBLE_EQ(f.key(f.keys[0]).time, 0.5);
}

TEST(KeyframeSelection, DragOnAnUnselectedKeySelectsItAlone) {
    KeyedLayer f;
    f.state().setSelectedKeyIDs({f.keys[0], f.keys[1]});
    // Grabbing a key outside the selection replaces the selection with that key instead of moving
    // the others with it.
    f.state().beginKeyDrag(f.track, f.layerID, f.keys[2], false);
    EXPECT_EQ(f.state().selectedKeyIDs(), (std::set<Uuid>{f.keys[2]}));
    EXPECT_EQ(f.state().selectedKeyID(), f.keys[2]);
    f.state().setPixelsPerSecond(100);
    // -100 px at 100 px/s is -1 s, so 3.0 goes to 2.0 while key 0 stays.
    f.state().updateKeyDrag(-100, false);
    EXPECT_DOUBLE_EQ(f.key(f.keys[2]).time, 2.0);
    EXPECT_DOUBLE_EQ(f.key(f.keys[0]).time, 0.5);
}

TEST(KeyframeSelection, DragSnapsAndClamps) {
    // 64 pixels a second: the tolerance of 8 pixels is 0.125 s and every figure is exact.
    struct Case {
        const char* name;
        double pixelsPerSecond;
        double deltaPixels;
        double playhead;
        bool snap;
        double first, second;  // the dragged keys' times afterwards
    };
    // The grabbed key at 0.5 is the anchor: 32 px is 0.5 s, taking it to 1.0. A playhead at
    // 1.078125 or 1.125 lies within 0.125 s, so the anchor lands on it and the second key keeps
    // its 1 s gap. At 1.140625, 0.140625 away, the playhead is ignored. 152 px is 2.375 s, putting
    // the anchor at 2.875, 0.125 from the unselected key at 3.0, which it snaps to. Clamping at 0
    // or 4 puts both keys on the bound.
    const std::vector<Case> cases{
        {"no snapping", 64, 32, 1.078125, false, 1.0, 2.0},
        {"inside the tolerance", 64, 32, 1.078125, true, 1.078125, 2.078125},
        {"at the tolerance", 64, 32, 1.125, true, 1.125, 2.125},
        {"beyond the tolerance", 64, 32, 1.140625, true, 1.0, 2.0},
        {"to an undragged key", 64, 152, 0, true, 3.0, 4.0},
        {"clamped at 0", 64, -1000, 0, false, 0, 0},
        {"clamped at the duration", 64, 10000, 0, false, 4, 4},
        {"zoom below 1 counts as 1", 0.5, 0.25, 0, false, 0.75, 1.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedLayer f({0.5, 1.5, 3.0});
        // A zoom of 0.5 is read as 1 px/s, so 0.25 px moves the keys 0.25 s; at 0.5 px/s the move
        // would have been 0.5 s.
        f.state().setPixelsPerSecond(c.pixelsPerSecond);
        f.state().assignCurrentTime(c.playhead);
        f.state().setSelectedKeyIDs({f.keys[0], f.keys[1]});
        f.state().beginKeyDrag(f.track, f.layerID, f.keys[0], false);
        f.state().updateKeyDrag(c.deltaPixels, c.snap);
        EXPECT_DOUBLE_EQ(f.key(f.keys[0]).time, c.first);
        EXPECT_DOUBLE_EQ(f.key(f.keys[1]).time, c.second);
    }
}

TEST(KeyframeSelection, CopyDragMovesTheCopiesAndUndoesAsOneStep) {
    KeyedLayer f;
    f.state().setPixelsPerSecond(100);
    f.state().setSelectedKeyIDs({f.keys[0], f.keys[1]});
    const AnimProp1 before = f.prop();
    const std::size_t steps = f.state().undoStack().size();

    // A copy drag duplicates the selected keys, makes the copies the selection and moves only
    // them.
    f.state().beginKeyDrag(f.track, f.layerID, f.keys[0], true);
    EXPECT_EQ(f.state().undoStack().size(), steps + 1);
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("copy-keys"));
    const std::set<Uuid> copies = f.state().selectedKeyIDs();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FALSE(copies.contains(f.keys[0]));
    EXPECT_FALSE(copies.contains(f.keys[1]));
    EXPECT_TRUE(copies.contains(*f.state().selectedKeyID()));
    // Three originals plus two copies.
    EXPECT_EQ(f.prop().keyframes.size(), 5u);

    // 25 px at 100 px/s is 0.25 s, so the copies go to 0.75 and 1.75 while the originals stay.
    f.state().updateKeyDrag(25, false);
    EXPECT_DOUBLE_EQ(f.key(f.keys[0]).time, 0.5);
    EXPECT_DOUBLE_EQ(f.key(f.keys[1]).time, 1.5);
    std::vector<double> copyTimes;
    for (const Uuid& id : copies) copyTimes.push_back(f.key(id).time);
    // Copy ids are random, so the set's order says nothing about time; sorting makes the
    // comparison stable.
    std::sort(copyTimes.begin(), copyTimes.end());
    EXPECT_EQ(copyTimes, (std::vector<double>{0.75, 1.75}));
    EXPECT_EQ(f.state().undoStack().size(), steps + 1);

    f.state().endKeyDrag();
    // One undo removes both the copies and their move, so the property equals its state before the
    // drag.
    f.state().undo();
    EXPECT_EQ(f.prop(), before);
}

TEST(KeyframeSelection, LockedLayerRefusesTheDrag) {
    KeyedLayer f;
    f.setLocked(true);
    const std::size_t steps = f.state().undoStack().size();
    // Refused outright: no drag starts, the key stays unselected and no snapshot is taken.
    f.state().beginKeyDrag(f.track, f.layerID, f.keys[0], false);
    EXPECT_EQ(f.state().status(), kDragLocked);
    EXPECT_FALSE(f.state().keyDragInProgress());
    EXPECT_TRUE(f.state().selectedKeyIDs().empty());
    EXPECT_EQ(f.state().undoStack().size(), steps);
}

TEST(KeyframeSelection, LockDuringTheDragLeavesTheTrack) {
    KeyedLayer f;
    f.state().setPixelsPerSecond(100);
    f.state().beginKeyDrag(f.track, f.layerID, f.keys[0], false);
    // Locking after the start makes later updates refuse to move keys, but the drag itself stays
    // open until endKeyDrag.
    f.setLocked(true);
    f.state().updateKeyDrag(25, false);
    EXPECT_EQ(f.state().status(), kDragLocked);
    EXPECT_DOUBLE_EQ(f.key(f.keys[0]).time, 0.5);
    EXPECT_TRUE(f.state().keyDragInProgress());
}

TEST(KeyframeSelection, DragOnACameraTrackOfASolidRecordsNothing) {
    KeyedLayer f;
    const std::size_t steps = f.state().undoStack().size();
    // A camera zoom track on a solid layer is dropped before any snapshot is taken.
    f.state().beginKeyDrag(TrackProp::cameraZoom(), f.layerID, f.keys[0], false);
    EXPECT_FALSE(f.state().keyDragInProgress());
    EXPECT_EQ(f.state().undoStack().size(), steps);
}

TEST(KeyframeSelection, DeleteRemovesTheSelectedKeysOfTheFocusedTrack) {
    KeyedLayer f;
    // Keys 0 and 2 are selected on the focused position X track, so only key 1 should remain.
    f.focusWith({f.keys[0], f.keys[2]});
    f.state().deleteSelectedKeys();
    ASSERT_EQ(f.prop().keyframes.size(), 1u);
    EXPECT_EQ(f.prop().keyframes.front().id, f.keys[1]);
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("delete-keys"));
    EXPECT_TRUE(f.state().selectedKeyIDs().empty());
    EXPECT_FALSE(f.state().selectedKeyID());
}

TEST(KeyframeSelection, DeleteWithoutFocusOrSelectionDoesNothing) {
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "empty selection" : "no focused track");
        KeyedLayer f;
        f.focusWith(focused ? std::set<Uuid>{} : std::set<Uuid>{f.keys[0]});
        // One pass keeps a selected key but clears the focus; the other keeps the focus with an
        // empty selection.
        if (!focused) f.state().setTrackFocus(std::nullopt);
        const std::size_t steps = f.state().undoStack().size();
        f.state().deleteSelectedKeys();
        EXPECT_EQ(f.state().undoStack().size(), steps);
        EXPECT_EQ(f.prop().keyframes.size(), 3u);
    }
}

TEST(KeyframeSelection, DeleteOnALockedLayerIsRefusedAndEmptiesTheSelection) {
    KeyedLayer f;
    f.focusWith({f.keys[0]});
    // Locked after focusing, so the selection is still set when the delete is refused; the refusal
    // clears it and names the layer in the status.
    f.setLocked(true);
    f.state().deleteSelectedKeys();
    EXPECT_EQ(f.state().status(), QStringLiteral("Unlock Red to edit it. The lock switch still turns it off."));
    EXPECT_EQ(f.prop().keyframes.size(), 3u);
    EXPECT_TRUE(f.state().selectedKeyIDs().empty());
}

}  // namespace keyframe_selection_tests
}  // namespace kavren::testing
