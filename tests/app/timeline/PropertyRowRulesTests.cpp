/*
 * Tests for the property-row helpers: the field key that names an editable number, header text,
 * whether a key sits at the playhead, how a horizontal scrub turns pixels into a value, and how
 * typed text reaches a layer's property. The scrub and typing tests drive the real AppState
 * through the KeyedLayer fixture, so they also check the undo stack, the stored scrub base and the
 * shown text. Each table case builds what it reads, apart from the composition in the key test,
 * whose rate each case sets.
 */
#include "app/timeline/PropertyRowRules.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/state/AppState.h"
#include "tests/app/state/KeyframeTestSupport.h"

namespace kavren::timeline {
namespace property_row_rules_tests {

using testing::KeyedLayer;

// The expected keys show the layer ID in upper case, then a dot, then the lane ID unchanged, so
// the same layer gives one key whatever case its ID was parsed from.
TEST(PropertyRowRules, FieldKeyIsTheUpperCaseLayerIDThenTheLaneID) {
    struct Case {
        const char* layer;
        std::string lane;
        const char* key;
    };
    for (const Case& c :
         {Case{"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "xf-positionX",
               "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D.xf-positionX"},
          Case{"FFFFFFFF-0000-4000-8000-00000000000A", "cam-zoom", "FFFFFFFF-0000-4000-8000-00000000000A.cam-zoom"}}) {
        SCOPED_TRACE(c.lane);
        EXPECT_EQ(fieldKey(*Uuid::parse(c.layer), c.lane), QString::fromLatin1(c.key));
    }
}

TEST(PropertyRowRules, HeaderTitlesReadInUpperCase) {
    EXPECT_EQ(headerText("Transform"), QStringLiteral("TRANSFORM"));
    EXPECT_EQ(headerText("Camera Options"), QStringLiteral("CAMERA OPTIONS"));
}

// At 2 fps half a frame is 0.25 s, so 1.2499 counts and 1.25 does not. At 0.25 fps the rate counts
// as 1, giving half a second, so 1.4999 still counts. With no composition half a frame is 1/60 ≈
// 0.0167 s, so 1.018 is outside, where at 25 fps (0.02 s) it would be inside.
TEST(PropertyRowRules, AKeyIsHereStrictlyWithinHalfAFrame) {
    AnimProp1 anim = AnimProp1::constant(0);
    AnimProp1::Key key;
    key.time = 1;
    anim.keyframes.push_back(key);
    Composition comp = Composition::make("Rate", 64, 36, 2, 4);
    struct Case {
        const char* name;
        std::optional<double> fps;  // none: no composition
        double playhead;
        bool here;
    };
    for (const Case& c : {Case{"on the key", 2, 1, true}, Case{"just inside half a frame", 2, 1.2499, true},
                          Case{"exactly half a frame", 2, 1.25, false}, Case{"before", 2, 0.75, false},
                          Case{"a rate below 1 counts as 1", 0.25, 1.4999, true},
                          Case{"without a composition 30 fps, not 25", {}, 1.018, false},
                          Case{"without a composition inside", {}, 1.016, true}}) {
        SCOPED_TRACE(c.name);
        // The one composition is reused, so a case without a rate leaves the last rate in place
        // but passes nullptr, and keyHere never sees it.
        if (c.fps) comp.fps = *c.fps;
        EXPECT_EQ(keyHere(anim, c.playhead, c.fps ? &comp : nullptr), c.here);
    }
}

// From 12, the expected changes give the sensitivity per pixel: rotation 0.4, opacity 0.25,
// aperture 0.02, position 1, zoom and focus 2 each.
TEST(PropertyRowRules, ScrubMovesByTheTracksSensitivity) {
    struct Case {
        const char* name;
        TrackProp track;
        double dx, change;
    };
    for (const Case& c :
         {Case{"rotation right 100", TrackProp::transform(PropID::rotation), 100, 40},
          Case{"opacity left 100", TrackProp::transform(PropID::opacity), -100, -25},
          Case{"aperture right 50", TrackProp::cameraAperture(), 50, 1},
          Case{"position right 7", TrackProp::transform(PropID::positionX), 7, 7},
          Case{"zoom right 3", TrackProp::cameraZoom(), 3, 6}, Case{"focus left 4", TrackProp::cameraFocus(), -4, -8},
          Case{"back at the start", TrackProp::transform(PropID::scaleX), 0, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(scrubValue(12, c.dx, c.track), 12 + c.change);
    }
}

// The three calls carry the total dx since the press, so the value is 0 + 100 × 0.4 = 40. A sum of
// steps would give 4 + 12 + 40 = 56. All three share one undo entry until endKeyDrag clears the
// base.
TEST(PropertyRowRules, AScrubStartsFromOneBaseAndIsOneUndoStep) {
    KeyedLayer f;
    AppState& s = f.state();
    const TrackProp rotation = TrackProp::transform(PropID::rotation);
    const std::size_t undoBefore = s.undoStack().size();
    for (double dx : {10.0, 30.0, 100.0}) scrubTrack(s, rotation, f.layerID, dx);
    EXPECT_EQ(s.valueScrubBase(), std::optional<double>(0));
    EXPECT_DOUBLE_EQ(f.layer().anim(PropID::rotation).value, 40) << "base 0 + 100 × 0.4, not a sum of steps";
    EXPECT_TRUE(f.layer().anim(PropID::rotation).keyframes.empty()) << "stopwatch off: the constant";
    EXPECT_EQ(s.undoStack().size(), undoBefore + 1);
    EXPECT_EQ(s.trackFocus(), std::optional<TrackProp>(rotation));
    s.endKeyDrag();
    EXPECT_FALSE(s.valueScrubBase().has_value());

    // With the stopwatch on, the scrub writes the key at the playhead (position X has keys at 0.5,
    // 1.5 and 3 holding 10, 20, 30).
    s.setCurrentTime(3);
    scrubTrack(s, f.track, f.layerID, -5);
    EXPECT_DOUBLE_EQ(f.key(f.keys[2]).value, 25);
    EXPECT_EQ(f.prop().keyframes.size(), 3u);
}

// Only a text that reads whole as a finite number is written: an exponent and a sign pass, but a
// leading space, trailing letters, an empty text, inf, nan and a comma decimal all leave the
// value.
TEST(PropertyRowRules, TypedTextsWriteOnlyWhenTheWholeTextReads) {
    struct Case {
        const char* text;
        std::optional<double> written;
    };
    for (const Case& c : {Case{"12", 12}, Case{"1e2", 100}, Case{"-0.5", -0.5}, Case{"12a", {}}, Case{"", {}},
                          Case{" 3", {}}, Case{"inf", {}}, Case{"nan", {}}, Case{"1,5", {}}}) {
        SCOPED_TRACE(c.text);
        // A fresh fixture per case, so a rejected text is compared against a value no earlier case
        // changed.
        KeyedLayer f;
        AppState& s = f.state();
        const TrackProp opacity = TrackProp::transform(PropID::opacity);
        const double before = f.layer().anim(PropID::opacity).value;
        const QString key = fieldKey(f.layerID, "xf-opacity");
        typeTrackValue(s, key, opacity, f.layerID, QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(f.layer().anim(PropID::opacity).value, c.written.value_or(before));
        // The typed text stays shown whether it read or not.
        EXPECT_EQ(s.displayNumber(key, 0), QString::fromLatin1(c.text));
    }
}

}  // namespace property_row_rules_tests
}  // namespace kavren::timeline
