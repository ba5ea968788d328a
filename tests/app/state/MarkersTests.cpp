/*
 * Tests marker, work-area and frame-step commands on the active composition of a LayerFixture,
 * whose first and last constructor values set the frame rate and the duration. Markers land on the
 * playhead snapped to a frame and record one undo step each. Work-area edits change the project
 * without an undo step. Stepping moves the playhead by whole frames within 0 to the duration. An
 * unknown composition id turns all three commands into no-ops.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "model/scene/Lens.h"
#include "tests/app/state/LayerFixture.h"

namespace kavren::testing {
namespace markers_tests {

TEST(Markers, AddMarkerAppendsAtTheSnappedPlayhead) {
    LayerFixture f(30, 64, 36, 8);
    // A cached preview frame is placed so the last check can show that adding a marker leaves the
    // cache alone.
    f.s.frameCache()[0] = QImage(2, 2, QImage::Format_ARGB32);
    f.s.assignCurrentTime(2.51);  // frame 75.3 snaps to 2.5 s
    f.s.addMarker();
    f.s.addMarker();
    f.s.assignCurrentTime(1);
    f.s.addMarker();
    const auto& markers = f.comp().markers;
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_DOUBLE_EQ(markers[0].time, 2.5);
    EXPECT_EQ(markers[0].duration, 0);
    EXPECT_EQ(markers[0].comment, "Marker");
    EXPECT_DOUBLE_EQ(markers[1].time, 2.5) << "a second marker at the same time";
    EXPECT_NE(markers[0].id, markers[1].id);
    EXPECT_DOUBLE_EQ(markers[2].time, 1) << "appended, not sorted";
    EXPECT_EQ(f.s.undoStack().size(), 3u);
    EXPECT_EQ(f.s.undoKey(), "marker");
    // The status shows the last marker's time: 1 s at 30 fps gives the timecode 00:00:01:00.
    EXPECT_EQ(f.s.status(), "Marker at 00:00:01:00");
    EXPECT_EQ(f.s.frameCache().size(), 1u) << "the RAM-preview frames stay";
}

TEST(Markers, StatusTimecodeUsesTheRateOnly) {
    LayerFixture f(29.97, 64, 36, 8);
    Project project = f.s.project();
    // Drop-frame and a one-hour start timecode are set only to show that the status ignores both.
    project.compositions.front().dropFrame = true;
    project.compositions.front().startTimecode = 3600;
    f.s.setProject(project);
    f.s.assignCurrentTime(2.5);
    f.s.addMarker();
    EXPECT_EQ(f.s.status(), QString::fromStdString("Marker at " + timecodeString(f.s.snappedTime(), 29.97, false, 0)));
    EXPECT_TRUE(f.s.status().contains(QStringLiteral("00:00:02:"))) << "non-drop, start 0";
}

TEST(Markers, NothingWithoutTheComposition) {
    LayerFixture f;
    // A random id matches no composition, so every command below has nothing to act on.
    f.s.setActiveCompID(Uuid::random());
    const Project before = f.s.project();
    f.s.addMarker();
    f.s.setWork(1, 2);
    f.s.step(1);
    EXPECT_EQ(f.s.project(), before);
    EXPECT_TRUE(f.s.undoStack().empty());
    EXPECT_EQ(f.s.currentTime(), 0);
}

TEST(Markers, WorkAreaBoundsStayApart) {
    struct Case {
        const char* name;
        std::optional<double> start, end;
        double expectedStart, expectedEnd;
    };
    // A NaN start and an infinite end check that a non-finite bound is skipped while the other
    // bound still applies.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The work area starts as 0…8 s.
    const std::vector<Case> cases{
        {"start inside", 2, std::nullopt, 2, 8},
        {"start past the end stops before it", 9, std::nullopt, 7.95, 8},
        {"start equal to the end", 8, std::nullopt, 7.95, 8},
        {"end inside", std::nullopt, 5, 0, 5},
        {"end before the start stops after it", std::nullopt, -1, 0, 0.05},
        {"end equal to the start", std::nullopt, 0, 0, 0.05},
        {"both: the end follows the new start", 9, 1, 7.95, 8.0},
        {"not clamped to the duration", -3, 20, -3, 20},
        {"a non-finite bound is ignored", nan, std::numeric_limits<double>::infinity(), 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case makes each one start from the 0…8 s work area with an empty undo
        // stack.
        LayerFixture f(25, 64, 36, 8);
        Recorder recorder(f.s);
        f.s.setWork(c.start, c.end);
        EXPECT_DOUBLE_EQ(f.comp().workAreaStart, c.expectedStart);
        EXPECT_DOUBLE_EQ(f.comp().workAreaEnd, c.expectedEnd);
        EXPECT_TRUE(f.s.undoStack().empty()) << "no undo step";
        const auto changes = std::count(recorder.fields.begin(), recorder.fields.end(), AppState::Field::project);
        // One project change is expected per finite bound that was given, so setting both bounds
        // notifies twice.
        EXPECT_EQ(changes, int(c.start && std::isfinite(*c.start)) + int(c.end && std::isfinite(*c.end)))
            << "each bound its own change";
    }

    // Two calls in a row: start to 9 s, then end to 1 s.
    LayerFixture f(25, 64, 36, 8);
    // Done as two calls, the result matches the "both" case: start 9 is held to 7.95, and end 1 is
    // then raised to 7.95 + 0.05 = 8.
    f.s.setWork(9, std::nullopt);
    f.s.setWork(std::nullopt, 1);
    EXPECT_DOUBLE_EQ(f.comp().workAreaStart, 7.95);
    EXPECT_DOUBLE_EQ(f.comp().workAreaEnd, 8.0);
}

TEST(Markers, StepCountsFromTheNearestFrame) {
    struct Case {
        const char* name;
        double fps, from;
        int frames;
        double to;
    };
    // Worked case: 1.01 s at 25 fps is frame 25.25, which rounds to 25, and one step gives 26 / 25
    // = 1.04 s; at 30 fps, 1.013 s is frame 30.39, which gives 1.0 s.
    const std::vector<Case> cases{
        {"forward from between frames", 25, 1.01, 1, 1.04},
        {"back", 25, 1.0, -1, 0.96},
        {"zero snaps", 30, 1.013, 0, 1.0},
        {"half a frame rounds away from zero", 25, 0.02, 0, 0.04},
        {"back at 0 stays", 25, 0, -1, 0},
        {"forward at the last frame stops at the end", 25, 3.96, 1, 4},
        {"far past the end", 25, 2, 1000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f(c.fps, 64, 36, 4);
        // Pending field text is set first so the last check can show that a step clears it.
        f.s.setFieldText({{"positionX", "3"}});
        f.s.assignCurrentTime(c.from);
        f.s.step(c.frames);
        EXPECT_DOUBLE_EQ(f.s.currentTime(), c.to);
        EXPECT_TRUE(f.s.fieldText().empty());
    }
}

}  // namespace markers_tests
}  // namespace kavren::testing
