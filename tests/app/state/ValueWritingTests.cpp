/*
 * Checks two AppState behaviours: how the playhead snaps to the nearest frame boundary, and how
 * write stores a new value on an animated property. write replaces the constant of an unkeyed
 * property, keeps its expression, and otherwise keys the snapped playhead. Each test shows a small
 * project in a fresh StateHarness, assigns a current time and reads snappedTime or write's result.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/AppState.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace value_writing_tests {

TEST(ValueWriting, SnappedTimeRoundsToTheNearestFrame) {
    struct Case {
        const char* name;
        std::optional<double> fps;  // none: no active composition
        double time;
        double expected;
    };
    const std::vector<Case> cases{
        {"on a frame", 25, 0.4, 0.4},
        {"inside a frame, down", 25, 0.41, 0.4},
        {"inside a frame, up", 25, 0.43, 0.44},
        {"half a frame goes away from zero", 25, 0.02, 0.04},
        {"a negative half goes away from zero", 25, -0.06, -0.08},
        {"beyond the duration is not clamped", 25, 1000.01, 1000.0},
        {"fractional rate", 29.97, 1.0, 30.0 / 29.97},
        {"a rate below 0.001 counts as 0.001", 0.0001, 600, 1000},
        {"30 without a composition", std::nullopt, 0.05, 2.0 / 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        Project project = smallProject();
        if (c.fps) project.compositions.front().fps = *c.fps;
        show(*h.state, project);
        // The active composition is cleared after show, so the snap uses the 30 fps fallback: 0.05
        // s × 30 = 1.5 frames, which rounds to 2, giving 2/30.
        if (!c.fps) h.state->setActiveCompID(std::nullopt);
        h.state->assignCurrentTime(c.time);
        EXPECT_DOUBLE_EQ(h.state->snappedTime(), c.expected);
    }
}

TEST(ValueWriting, WriteSetsTheConstantOrKeysAtTheSnappedPlayhead) {
    // Both preference values run the same steps; only the interpolation of a newly added key may
    // differ between them.
    for (const bool linearPreference : {true, false}) {
        SCOPED_TRACE(linearPreference ? "linear keys" : "eased keys");
        StateHarness h;
        AppPreferences prefs = h.preferences->data();
        prefs.spatialInterpolationLinear = linearPreference;
        h.preferences->setData(prefs);
        show(*h.state, smallProject());
        h.state->assignCurrentTime(0.41);  // frame 10 at 25 fps

        AnimProp1 constant = AnimProp1::constant(3);
        constant.expression = "value + 1";
        // With no keyframes, write replaces the constant and leaves the expression as it was.
        const AnimProp1 written = h.state->write(constant, 7);
        EXPECT_EQ(written.value, 7);
        EXPECT_TRUE(written.keyframes.empty());
        EXPECT_EQ(written.expression, constant.expression);

        AnimProp1 keyed = AnimProp1::constant(3);
        keyed.upsertKey(0, 1, KeyInterpolation::hold);
        // With keyframes present, write adds a key at the snapped time 0.4 and leaves the constant
        // field untouched.
        const AnimProp1 added = h.state->write(keyed, 9);
        ASSERT_EQ(added.keyframes.size(), 2u);
        EXPECT_EQ(added.value, 3) << "the constant stays";
        const auto& key = added.keyframes.back();
        EXPECT_DOUBLE_EQ(key.time, 0.4);
        EXPECT_EQ(key.value, 9);
        EXPECT_EQ(key.interpolation, linearPreference ? KeyInterpolation::linear : KeyInterpolation::ease);

        // A key already at the snapped time (within 1e-7 s) takes the value and keeps its shape.
        AnimProp1 near = AnimProp1::constant(3);
        // The key is 5e-8 s past the snapped time, inside the 1e-7 s tolerance, so write updates
        // it instead of adding a second key.
        near.upsertKey(0.4 + 5e-8, 1, KeyInterpolation::hold);
        near.keyframes.front().easeIn = TemporalEase::easy;
        const AnimProp1 updated = h.state->write(near, 5);
        ASSERT_EQ(updated.keyframes.size(), 1u);
        EXPECT_EQ(updated.keyframes.front().value, 5);
        EXPECT_EQ(updated.keyframes.front().interpolation, KeyInterpolation::hold);
        EXPECT_EQ(updated.keyframes.front().easeIn, TemporalEase::easy);
    }
}

}  // namespace value_writing_tests
}  // namespace kavren::testing
