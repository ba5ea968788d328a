/*
 * Tests how the state edits and reads animatable layer properties through a LayerFixture, whose
 * test comments assume 25 fps and whose clamping case expects a 4-second composition. setProp and
 * setTrackValue write a constant or a key at the frame-snapped playhead, reuse a key within 1e-7
 * s, refuse non-finite values and respect layer locks. Undo steps merge according to the fixture's
 * clock. Stopwatch toggles, key toggling and stepping, jumpKey and setCurrentTime change the
 * playhead and the key selection. The readouts fall back to zero or a zero constant when nothing
 * is there to read.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/Evaluate.h"
#include "tests/app/state/LayerFixture.h"

namespace kavren::testing {
namespace property_values_tests {

// The track form of position X, which names a layer explicitly instead of using the primary layer.
const TrackProp posX = TrackProp::transform(PropID::positionX);
// Used to check that non-finite input is refused by edits and clamped by setCurrentTime.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(PropertyValues, SetPropWritesTheConstantOrAKeyAtTheSnappedPlayhead) {
    LayerFixture f;
    f.makePrimary("N");
    // 0.41 × 25 = 10.25, which rounds to frame 10, i.e. 0.4 s. An unkeyed property only gets its
    // constant changed.
    f.s.assignCurrentTime(0.41);  // frame 10 at 25 fps
    f.s.setProp(PropID::rotation, 30);
    EXPECT_EQ(f.layer("N").rotation.value, 30);
    EXPECT_TRUE(f.layer("N").rotation.keyframes.empty());

    f.edit("N", [](Layer& l) {
        l.opacity.upsertKey(0, 10, KeyInterpolation::hold);
        // This key sits 5e-8 s from the snapped 0.4, so setProp should overwrite its value in
        // place and keep its id, interpolation and ease.
        l.opacity.upsertKey(0.4 + 5e-8, 20, KeyInterpolation::hold);
        l.opacity.keyframes.back().easeIn = TemporalEase::easy;
        l.opacity.expression = "value";
    });
    const AnimProp1 before = f.layer("N").opacity;
    f.s.setProp(PropID::opacity, 55);
    const AnimProp1& after = f.layer("N").opacity;
    ASSERT_EQ(after.keyframes.size(), 2u) << "a key within 1e-7 s is reused";
    EXPECT_EQ(after.keyframes[0], before.keyframes[0]) << "keys at other times stay";
    EXPECT_EQ(after.keyframes[1].id, before.keyframes[1].id);
    EXPECT_EQ(after.keyframes[1].value, 55);
    EXPECT_EQ(after.keyframes[1].interpolation, KeyInterpolation::hold);
    EXPECT_EQ(after.keyframes[1].easeIn, TemporalEase::easy);
    EXPECT_EQ(after.expression, before.expression);

    // 1.01 × 25 = 25.25, which rounds to frame 25 = 1.0 s. That is far from both keys, so a third,
    // linear key is added.
    f.s.assignCurrentTime(1.01);  // between frames: keys frame 25
    f.s.setProp(PropID::opacity, 70);
    ASSERT_EQ(f.layer("N").opacity.keyframes.size(), 3u);
    EXPECT_DOUBLE_EQ(f.layer("N").opacity.keyframes[2].time, 1.0);
    EXPECT_EQ(f.layer("N").opacity.keyframes[2].interpolation, KeyInterpolation::linear);
    EXPECT_EQ(f.layer("N").opacity.value, before.value) << "the constant stays while keyed";
}

// In every case setProp first drops the field text for the property it sets and keeps other
// fields, even when the layer is missing or locked and nothing is edited.
TEST(PropertyValues, SetPropDropsItsTypedTextFirst) {
    struct Case {
        const char* name;
        std::optional<std::string> primary;
        bool locked;
        bool edits;
    };
    const std::vector<Case> cases{
        {"with a primary layer", "N", false, true},
        {"without a primary layer", std::nullopt, false, false},
        {"on a locked layer", "N", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        if (c.primary) f.makePrimary(*c.primary);
        if (c.locked) f.lock("N");
        // Only the positionX entry should vanish; positionY is a different property and must
        // survive.
        f.s.setFieldText({{"positionX", "12"}, {"positionY", "7"}});
        f.s.setProp(PropID::positionX, 400);
        EXPECT_EQ(f.s.fieldText(), (std::map<QString, QString>{{"positionY", "7"}}));
        EXPECT_EQ(f.layer("N").positionX.value == 400, c.edits);
        EXPECT_EQ(f.s.undoStack().size(), c.edits ? 1u : 0u);
        if (c.locked) {
            // A locked layer leaves a status message instead of an edit or an undo step.
            EXPECT_EQ(f.s.status(), unlockToEdit("N"));
        }
    }
}

// Unlike a refused locked edit, a non-finite value returns before anything happens, so even the
// typed text stays.
TEST(PropertyValues, NonFiniteValuesAreNeverStored) {
    for (const double bad : {nan, std::numeric_limits<double>::infinity()}) {
        LayerFixture f;
        f.makePrimary("N");
        f.s.setFieldText({{"positionX", "abc"}});
        const Project before = f.s.project();
        f.s.setProp(PropID::positionX, bad);
        f.s.setTrackValue(posX, f.id("S"), bad);
        EXPECT_EQ(f.s.project(), before);
        EXPECT_TRUE(f.s.undoStack().empty());
        EXPECT_EQ(f.s.fieldText().size(), 1u) << "the call does nothing at all";
    }
}

// Undo merging is driven by the fixture's clock. Two edits of one property merge 0.3 s apart but
// not 0.5 s apart, and two different properties do not merge. Stopwatch toggles on different
// properties do merge, and so do track values on different layers and properties.
TEST(PropertyValues, UndoKeysMergeQuickBurstsOfOneKind) {
    struct Case {
        const char* name;
        std::function<void(LayerFixture&)> first, second;
        double gap;
        std::size_t steps;
    };
    const auto prop = [](PropID p, double v) { return [=](LayerFixture& f) { f.s.setProp(p, v); }; };
    const auto track = [](const char* layer, TrackProp t, double v) {
        return [=](LayerFixture& f) { f.s.setTrackValue(t, f.id(layer), v); };
    };
    const auto watch = [](PropID p) { return [=](LayerFixture& f) { f.s.toggleStopwatch(p); }; };
    const std::vector<Case> cases{
        {"one property twice quickly", prop(PropID::positionX, 1), prop(PropID::positionX, 2), 0.3, 1},
        {"one property twice slowly", prop(PropID::positionX, 1), prop(PropID::positionX, 2), 0.5, 2},
        {"two properties quickly", prop(PropID::positionX, 1), prop(PropID::positionY, 2), 0.1, 2},
        {"two stopwatches quickly", watch(PropID::rotation), watch(PropID::opacity), 0.1, 1},
        {"track values on two layers", track("N", posX, 3), track("S", TrackProp::transform(PropID::rotation), 4), 0.1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.makePrimary("N");
        // The fake clock starts at 10 and is moved by the case's gap between the two calls, so
        // merging depends only on that gap.
        f.h.clock.t = 10;
        c.first(f);
        f.h.clock.t += c.gap;
        c.second(f);
        EXPECT_EQ(f.s.undoStack().size(), c.steps);
    }
}

TEST(PropertyValues, StopwatchKeysTheShownValueAndTurnsOffAgain) {
    LayerFixture f;
    f.makePrimary("N");
    f.edit("N", [](Layer& l) {
        l.rotation = AnimProp1::constant(3);
        l.rotation.expression = "value + 1";
    });
    // 0.43 × 25 = 10.75, which rounds to frame 11 = 0.44 s.
    f.s.assignCurrentTime(0.43);  // snaps to 0.44
    f.s.toggleStopwatch(PropID::rotation);
    const AnimProp1& on = f.layer("N").rotation;
    ASSERT_EQ(on.keyframes.size(), 1u);
    EXPECT_DOUBLE_EQ(on.keyframes[0].time, 0.44);
    // The key stores the shown value: the constant 3 passed through the expression gives 3 + 1 =
    // 4.
    EXPECT_EQ(on.keyframes[0].value, 4) << "the expression's result";
    EXPECT_EQ(on.keyframes[0].interpolation, KeyInterpolation::linear);
    EXPECT_EQ(f.s.selectedProp(), PropID::rotation);

    f.s.toggleStopwatch(PropID::rotation);
    const AnimProp1& off = f.layer("N").rotation;
    EXPECT_TRUE(off.keyframes.empty());
    // Turning the stopwatch off removes all keys and keeps the last shown value as the constant,
    // while the expression is kept as well.
    EXPECT_EQ(off.value, 4) << "the key's value stays as the constant";
    EXPECT_EQ(off.expression, "value + 1");

    // The track form behaves the same, on any layer.
    f.edit("S", [](Layer& l) {
        l.scaleX = AnimProp1::constant(50);
        l.scaleX.expression = "value * 2";
    });
    f.s.toggleTrackStopwatch(TrackProp::transform(PropID::scaleX), f.id("S"));
    ASSERT_EQ(f.layer("S").scaleX.keyframes.size(), 1u);
    // 50 × 2 = 100, so the track form also keys the value after the expression.
    EXPECT_EQ(f.layer("S").scaleX.keyframes[0].value, 100);
    f.s.toggleTrackStopwatch(TrackProp::transform(PropID::scaleX), f.id("S"));
    EXPECT_TRUE(f.layer("S").scaleX.keyframes.empty());
    EXPECT_EQ(f.layer("S").scaleX.value, 100);
}

// The property is selected before any layer check, so it changes even with no primary layer or a
// locked one, and no undo step is recorded.
TEST(PropertyValues, StopwatchSelectsThePropertyEvenWhenNothingIsEdited) {
    LayerFixture none;
    none.s.toggleStopwatch(PropID::opacity);
    EXPECT_EQ(none.s.selectedProp(), PropID::opacity);
    EXPECT_TRUE(none.s.undoStack().empty());

    LayerFixture locked;
    locked.makePrimary("N");
    locked.lock("N");
    locked.s.toggleStopwatch(PropID::opacity);
    EXPECT_EQ(locked.s.selectedProp(), PropID::opacity);
    EXPECT_EQ(locked.s.status(), unlockToEdit("N"));
    EXPECT_TRUE(locked.layer("N").opacity.keyframes.empty());
}

// setTrackValue focuses the track and selects its property in every case, but it makes the layer
// primary only when that layer is not locked. An id that names no layer still becomes primary.
TEST(PropertyValues, FocusTrackSelectsUnlessLocked) {
    struct Case {
        const char* name;
        bool lockS;
        bool removeS;  // the id names no layer
        bool selected;
    };
    const std::vector<Case> cases{
        {"an unlocked layer", false, false, true},
        {"a locked layer", true, false, false},
        {"a layer the composition does not hold", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.makePrimary("N");
        // The id is taken before any removal so it can point at a layer that no longer exists.
        const Uuid target = f.id("S");
        if (c.lockS) f.lock("S");
        if (c.removeS) {
            Project project = f.s.project();
            project.compositions.front().layers.erase(project.compositions.front().layers.begin() + 1);
            f.s.setProject(project);
        }
        f.s.setTrackValue(TrackProp::transform(PropID::rotation), target, 5);
        EXPECT_EQ(f.s.primaryLayerID() == target, c.selected);
        EXPECT_EQ(f.s.trackFocus(), TrackProp::transform(PropID::rotation));
        EXPECT_EQ(f.s.selectedProp(), PropID::rotation);
    }

    // A camera track focuses without touching the selected property; no camera settings, no change,
    // but the funnel still records its step.
    LayerFixture f;
    f.makePrimary("S");
    f.s.setSelectedProp(PropID::opacity);
    const Layer before = f.layer("S");
    // The zoom value 900 is not kept on a layer without camera settings, yet the call still
    // focuses the track and counts as an undo step.
    f.s.setTrackValue(TrackProp::cameraZoom(), f.id("S"), 900);
    EXPECT_EQ(f.s.trackFocus(), TrackProp::cameraZoom());
    EXPECT_EQ(f.s.selectedProp(), PropID::opacity);
    EXPECT_EQ(f.layer("S"), before);
    EXPECT_EQ(f.s.undoStack().size(), 1u);
}

TEST(PropertyValues, SetTrackValueLeavesTypedTextAlone) {
    LayerFixture f;
    f.makePrimary("Cam");
    f.s.setFieldText({{"positionX", "1"}});
    // Typed text for positionX stays, because only setProp drops field text.
    f.s.setTrackValue(TrackProp::cameraZoom(), f.id("Cam"), 900);
    EXPECT_EQ(f.s.fieldText().size(), 1u);
    EXPECT_EQ(f.s.trackAnim(TrackProp::cameraZoom(), f.id("Cam")).value, 900);
    f.edit("Cam", [](Layer& l) { l.positionX.upsertKey(0, 1, KeyInterpolation::linear); });
    // 2.01 × 25 = 50.25, which rounds to frame 50 = 2.0 s, so the keyed position gets a second key
    // there.
    f.s.assignCurrentTime(2.01);
    f.s.setTrackValue(posX, f.id("Cam"), 8);
    ASSERT_EQ(f.layer("Cam").positionX.keyframes.size(), 2u);
    EXPECT_DOUBLE_EQ(f.layer("Cam").positionX.keyframes[1].time, 2.0);
    EXPECT_EQ(f.layer("Cam").positionX.keyframes[1].value, 8);
}

// At 25 fps half a frame is 0.02 s. A key within that distance of the playhead is removed and the
// key selection cleared; otherwise a new key is added at the playhead and becomes the only
// selected key.
TEST(PropertyValues, ToggleTrackKeyUsesHalfAFrame) {
    struct Case {
        const char* name;
        double keyTime;  // the playhead is 1.0 s, a frame at 25 fps: tolerance 0.02 s
        bool removed;
    };
    const std::vector<Case> cases{
        {"0.019 s after", 1.019, true},
        {"0.021 s after", 1.021, false},
        {"0.019 s before", 0.981, true},
        {"0.021 s before", 0.979, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.makePrimary("N");
        f.edit("N", [&](Layer& l) { l.positionX.upsertKey(c.keyTime, 5, KeyInterpolation::linear); });
        const Uuid oldKey = f.layer("N").positionX.keyframes[0].id;
        // Both the set and the single selected key are filled so the test can check that both are
        // updated.
        f.s.setSelectedKeyIDs({oldKey});
        f.s.setSelectedKeyID(oldKey);
        f.s.assignCurrentTime(1.0);
        f.s.toggleTrackKey(posX, f.id("N"));
        const AnimProp1& after = f.layer("N").positionX;
        if (c.removed) {
            EXPECT_TRUE(after.keyframes.empty());
            EXPECT_TRUE(f.s.selectedKeyIDs().empty());
            EXPECT_EQ(f.s.selectedKeyID(), std::nullopt);
        } else {
            ASSERT_EQ(after.keyframes.size(), 2u);
            const auto added = after.keyNear(1.0, 1e-9);
            ASSERT_TRUE(added);
            EXPECT_EQ(f.s.selectedKeyIDs(), std::set<Uuid>{added->id});
            EXPECT_EQ(f.s.selectedKeyID(), added->id);
        }
    }
}

// Either way the key selection is emptied. A locked layer records no undo step, but the camera
// track on a solid still records one, even though no key appears.
TEST(PropertyValues, ToggleTrackKeyEmptiesTheKeySelectionWithoutANewKey) {
    for (const char* situation : {"locked", "camera track on a solid"}) {
        SCOPED_TRACE(situation);
        LayerFixture f;
        const bool locked = std::string(situation) == "locked";
        if (locked) f.lock("S");
        f.s.setSelectedKeyIDs({Uuid::random()});
        f.s.toggleTrackKey(locked ? posX : TrackProp::cameraFocus(), f.id("S"));
        EXPECT_TRUE(f.s.selectedKeyIDs().empty());
        EXPECT_EQ(f.s.selectedKeyID(), std::nullopt);
        EXPECT_EQ(f.s.undoStack().size(), locked ? 0u : 1u);
    }
}

// stepTrackKey treats direction 0 as forward and ignores a key within 1e-7 s of the playhead. If a
// neighbour is found, it moves the playhead there, makes the track's layer primary, clears field
// text and selects just that key. If not, nothing changes, not even the stale key selection.
TEST(PropertyValues, StepTrackKeyMovesToTheNeighbourAndSelectsIt) {
    struct Case {
        const char* name;
        double from;
        int direction;
        std::optional<double> to;  // none: nothing happens
    };
    const std::vector<Case> cases{
        {"forward", 1.0, 1, 2.0},
        {"direction 0 goes forward", 1.0, 0, 2.0},
        {"back", 1.5, -1, 1.0},
        {"a key within 1e-7 s is passed over", 1.00000005, -1, std::nullopt},
        {"nothing after the last key", 2.0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.makePrimary("N");
        // The keys go on S while N is primary, to show that stepping switches the primary layer.
        // They are also inserted out of time order.
        f.edit("S", [](Layer& l) {
            l.rotation.upsertKey(2, 20, KeyInterpolation::linear);
            l.rotation.upsertKey(1, 10, KeyInterpolation::linear);
        });
        const Uuid stale = Uuid::random();
        f.s.setSelectedKeyIDs({stale});
        f.s.setFieldText({{"x", "1"}});
        f.s.assignCurrentTime(c.from);
        f.s.stepTrackKey(TrackProp::transform(PropID::rotation), f.id("S"), c.direction);
        if (!c.to) {
            EXPECT_EQ(f.s.currentTime(), c.from);
            EXPECT_EQ(f.s.primaryLayerID(), f.id("N")) << "no focus without a neighbour";
            EXPECT_EQ(f.s.trackFocus(), std::nullopt);
            EXPECT_EQ(f.s.selectedKeyIDs(), std::set<Uuid>{stale});
            continue;
        }
        EXPECT_EQ(f.s.currentTime(), *c.to);
        EXPECT_EQ(f.s.primaryLayerID(), f.id("S"));
        EXPECT_TRUE(f.s.fieldText().empty());
        const auto key = f.layer("S").rotation.keyNear(*c.to, 1e-9);
        EXPECT_EQ(f.s.selectedKeyIDs(), std::set<Uuid>{key->id});
        EXPECT_EQ(f.s.selectedKeyID(), key->id);
    }
}

// Only some properties count: keys on scale Y, anchor X and position Z never become targets. A key
// 0.0001 s from the playhead is not a target in either direction, so "previous" from 1.0001 finds
// nothing earlier and stays put. The duplicate at 1 s on scale X does not add an extra stop.
TEST(PropertyValues, JumpKeyLooksAtFivePropertiesOnly) {
    struct Case {
        const char* name;
        double from;
        int direction;
        double to;
    };
    // Keys: position Y 1 s, opacity 3 s, scale X 1 s (a duplicate); ignored: scale Y 0.5 s, anchor
    // X 2 s, position Z 2.5 s.
    const std::vector<Case> cases{
        {"next skips ignored properties", 0, 1, 1},
        {"next from a key", 1, 1, 3},
        {"a key 0.0001 s ahead is not the target", 0.9999, 1, 3},
        {"previous", 3, -1, 1},
        {"previous skips a key 0.0001 s behind", 1.0001, -1, 1.0001},
        {"direction 0 does nothing", 0, 0, 0},
        {"nothing after the last key", 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.makePrimary("N");
        f.edit("N", [](Layer& l) {
            l.positionY.upsertKey(1, 0, KeyInterpolation::linear);
            l.opacity.upsertKey(3, 0, KeyInterpolation::linear);
            l.scaleX.upsertKey(1, 0, KeyInterpolation::linear);
            l.scaleY.upsertKey(0.5, 0, KeyInterpolation::linear);
            l.anchorX.upsertKey(2, 0, KeyInterpolation::linear);
            l.positionZ.upsertKey(2.5, 0, KeyInterpolation::linear);
        });
        f.s.assignCurrentTime(c.from);
        f.s.setSelectedKeyIDs({});
        f.s.jumpKey(c.direction);
        EXPECT_DOUBLE_EQ(f.s.currentTime(), c.to);
        // jumpKey moves only the playhead and sets no track focus.
        EXPECT_EQ(f.s.trackFocus(), std::nullopt);
    }
    LayerFixture none;
    none.s.assignCurrentTime(2);
    none.s.jumpKey(-1);
    EXPECT_EQ(none.s.currentTime(), 2) << "no primary layer";
}

// setCurrentTime clamps to the range 0 to 4 without frame snapping, sends NaN to 0 and clears
// typed text. With no active composition it changes neither the time nor the text.
TEST(PropertyValues, SetCurrentTimeClampsWithoutSnapping) {
    struct Case {
        const char* name;
        double time;
        double expected;
    };
    const std::vector<Case> cases{
        {"inside, between frames", 1.013, 1.013},
        {"negative", -1, 0},
        {"past the end", 10, 4},
        {"not a number", nan, 0},
        {"infinity", std::numeric_limits<double>::infinity(), 4},
        {"minus infinity", -std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.s.setFieldText({{"positionX", "12"}});
        f.s.assignCurrentTime(2);
        f.s.setCurrentTime(c.time);
        EXPECT_EQ(f.s.currentTime(), c.expected);
        EXPECT_TRUE(f.s.fieldText().empty());
    }
    LayerFixture f;
    f.s.setActiveCompID(std::nullopt);
    f.s.setFieldText({{"positionX", "12"}});
    f.s.setCurrentTime(1);
    EXPECT_EQ(f.s.currentTime(), 0);
    EXPECT_EQ(f.s.fieldText().size(), 1u) << "nothing changes without a composition";
}

TEST(PropertyValues, ReadoutsAndTheirFallbacks) {
    LayerFixture f;
    // Without a primary layer the readouts give 0 and unkeyed, and trackAnim gives a zero constant
    // for a missing camera or layer.
    EXPECT_EQ(f.s.propValue(PropID::opacity), 0) << "no primary layer";
    EXPECT_FALSE(f.s.propKeyed(PropID::opacity));
    EXPECT_EQ(f.s.trackAnim(TrackProp::cameraZoom(), f.id("S")), AnimProp1::constant(0)) << "no camera settings";
    EXPECT_EQ(f.s.trackAnim(posX, Uuid::random()), AnimProp1::constant(0)) << "no such layer";

    f.makePrimary("N");
    f.edit("N", [](Layer& l) {
        l.opacity.upsertKey(0, 0, KeyInterpolation::linear);
        l.opacity.upsertKey(1, 100, KeyInterpolation::linear);
    });
    f.s.assignCurrentTime(0.25);
    // Read at the raw playhead: linear from 0 to 100 over one second gives 25 at 0.25 s.
    EXPECT_DOUBLE_EQ(f.s.propValue(PropID::opacity), 25) << "at the unsnapped playhead";
    EXPECT_FALSE(f.s.propKeyed(PropID::opacity));
    // The key at 1.0 s is 0.019 s away, which is inside the 0.02 s half frame. At 0.98 the
    // distance is exactly 0.02, which does not count.
    f.s.assignCurrentTime(0.981);
    EXPECT_TRUE(f.s.propKeyed(PropID::opacity)) << "strictly within half a frame";
    f.s.assignCurrentTime(0.98);
    EXPECT_FALSE(f.s.propKeyed(PropID::opacity)) << "exactly half a frame away";
    EXPECT_EQ(f.s.trackAnim(TrackProp::transform(PropID::opacity), f.id("N")), f.layer("N").opacity);

    // Without an active composition every readout falls back as if no layer existed.
    f.s.setActiveCompID(std::nullopt);
    EXPECT_EQ(f.s.trackAnim(TrackProp::transform(PropID::opacity), f.id("N")), AnimProp1::constant(0));
    EXPECT_EQ(f.s.propValue(PropID::opacity), 0);
}

TEST(PropertyValues, KeyToleranceFloorsTheRateAtOne) {
    // At 0.5 fps half a frame would be a second; the floor keeps it to half a second.
    LayerFixture f(0.5);
    f.makePrimary("N");
    f.edit("N", [](Layer& l) { l.opacity.upsertKey(0.6, 0, KeyInterpolation::linear); });
    EXPECT_FALSE(f.s.propKeyed(PropID::opacity));
    f.s.assignCurrentTime(0.2);
    EXPECT_TRUE(f.s.propKeyed(PropID::opacity));
}

}  // namespace property_values_tests
}  // namespace kavren::testing
