#include "app/timeline/TimelineMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/NonFinite.h"

namespace kavren::timeline {
namespace timeline_metrics_tests {

TEST(TimelineMetrics, ColumnWidthCoversTheDurationAndNeverFallsBelow400) {
    struct Case {
        double duration, pps, width;
    };
    for (const Case& c : {Case{10, 90, 940}, Case{2, 90, 400}, Case{0, 90, 400}, Case{-5, 90, 400}, Case{kNaN, 90, 400},
                          Case{kInf, 90, 400}, Case{30, 280, 8440}}) {
        SCOPED_TRACE(c.duration);
        EXPECT_DOUBLE_EQ(columnWidth(c.duration, c.pps), c.width);
    }
}

TEST(TimelineMetrics, ColumnWidthOfAVeryLongCompositionIsNotCutToTheMinimum) {
    EXPECT_DOUBLE_EQ(columnWidth(1e8, 90), 9e9 + 40);
    EXPECT_GT(columnWidth(1e308, 280), 400) << "a span too wide to count in pixels is not a short one";
}

// Time 0 lies a margin in, so a diamond 6 either side of a key at 0 draws whole; scrolling moves
// every x by the same amount, and the inverse undoes it.
TEST(TimelineMetrics, TheMappingPutsTimeZeroAMarginInAndItsInverseUndoesIt) {
    struct Case {
        const char* name;
        TimeAxis axis;
        double t, x;
    };
    for (const Case& c : {Case{"time 0", {90, 0}, 0, 8}, Case{"two seconds", {90, 0}, 2, 188},
                          Case{"scrolled by a second", {90, 1}, 2, 98}, Case{"scrolled past it", {90, 1}, 0, -82},
                          Case{"at the lowest zoom", {20, 0}, 2.5, 58},
                          Case{"a year scrolled, a second in", {280, 31536000}, 31536001, 288}}) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.axis.x(c.t), c.x);
        EXPECT_DOUBLE_EQ(c.axis.time(c.x), c.t);
        // The span's own x: where the model's hit test, at t × pixels per second, finds the key.
        EXPECT_NEAR(c.axis.spanX(c.x), c.t * c.axis.pixelsPerSecond, 1e-6);
    }
    EXPECT_GE((TimeAxis{90, 0}.x(0)), 6.0) << "a diamond at 0 has room on the left";
}

TEST(TimelineMetrics, PointerXMapsBackToTimeNeverBelowZero) {
    struct Case {
        double x;
        TimeAxis axis;
        double t;
    };
    for (const Case& c : {Case{188, {90, 0}, 2}, Case{8, {90, 0}, 0}, Case{0, {90, 0}, 0}, Case{-30, {90, 0}, 0},
                          Case{kNaN, {90, 0}, 0}, Case{98, {90, 1}, 2}, Case{-82, {90, 1}, 0}, Case{90, {0, 0}, 0},
                          Case{90, {-1, 0}, 0}, Case{kInf, {90, 0}, 0}}) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(c.axis.pointerTime(c.x), c.t);
    }
}

// A pointer puts the playhead on the whole frame nearest to it, never before 0 nor after the last
// whole frame within the duration.
TEST(TimelineMetrics, APointerPutsThePlayheadOnTheNearestWholeFrame) {
    constexpr double kNtsc = 30000.0 / 1001;
    const TimeAxis at90{90, 0};
    // x of a time on the unscrolled axis at 90 pixels a second.
    const auto x = [&](double t) { return at90.x(t); };
    struct Case {
        const char* name;
        TimeAxis axis;
        double x, fps, duration, t;
    };
    for (const Case& c : {
             Case{"between frames, nearer the next", at90, x(1.494), 30, 8, 1.5},
             Case{"between frames, nearer the last", at90, x(1.48), 30, 8, 44.0 / 30},
             Case{"on a frame", at90, x(1), 30, 8, 1},
             Case{"half a frame goes up", at90, x(0.5), 1, 8, 1},
             Case{"29.97: a second is frame 30", at90, x(1), 29.97, 8, 30 / 29.97},
             Case{"29.97: past an end between frames, the frame before it", at90, x(20), 29.97, 8, 239 / 29.97},
             Case{"29.97: nearer the end than the frame before", at90, x(7.995), 29.97, 8, 239 / 29.97},
             Case{"29.97: an end of whole frames", at90, x(20), kNtsc, 240 / kNtsc, 240 / kNtsc},
             Case{"past the end", at90, x(20), 30, 10, 10},
             Case{"left of the edge", at90, -30, 30, 8, 0},
             Case{"in the margin before 0", at90, 0, 30, 8, 0},
             Case{"a pointer that is not a number", at90, kNaN, 30, 8, 0},
             Case{"a pointer at infinity", at90, kInf, 30, 8, 0},
             Case{"a year scrolled", {280, 31536000}, 288 + 280 * 0.015, 25, 4e7, 31536001},
             Case{"a rate below 0.001", at90, x(600), 0, 5000, 1000},
             Case{"a rate that is not a number leaves the time", at90, x(1.494), kNaN, 8, 1.494},
             Case{"a duration under a frame", at90, x(1), 30, 0.01, 0},
             Case{"a duration that is not a number", at90, x(1), 30, kNaN, 0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.axis.playheadTime(c.x, c.fps, c.duration), c.t, 1e-9);
    }
}

// Every pixel of the ruler, at the rates of the frame-rate menu, lands on a whole frame within the
// composition: the frame the timecode rounds to is the frame a movie shows from that time on.
TEST(TimelineMetrics, EveryPointerXLandsOnAWholeFrame) {
    for (const double fps : {24000.0 / 1001, 24.0, 25.0, 30000.0 / 1001, 29.97, 30.0, 60000.0 / 1001, 60.0}) {
        SCOPED_TRACE(fps);
        const double duration = 7.7;
        for (const TimeAxis axis : {TimeAxis{90, 0}, TimeAxis{280, 2.5}, TimeAxis{20, 0}}) {
            for (int x = -20; x < 1200; ++x) {
                const double t = axis.playheadTime(x, fps, duration);
                ASSERT_GE(t, 0) << x;
                ASSERT_LE(t, duration) << x;
                const double frames = t * fps;
                ASSERT_NEAR(frames, std::round(frames), 1e-6) << "x " << x << " gives " << t;
                if (axis.pointerTime(x) < duration - 1 / fps) {
                    ASSERT_LE(std::abs(t - axis.pointerTime(x)), 0.5 / fps + 1e-9) << "the nearest frame, at " << x;
                }
            }
        }
    }
}

TEST(TimelineMetrics, TheSpanEndsItsTailAfterTheDurationOrAtTheMinimumWidth) {
    struct Case {
        const char* name;
        double duration;
        TimeAxis axis;
        double end;
    };
    for (const Case& c : {Case{"ten seconds", 10, {90, 0}, 940}, Case{"two seconds: 400 wide", 2, {90, 0}, 400},
                          Case{"scrolled", 10, {90, 2}, 760}, Case{"no duration", kNaN, {90, 0}, 400},
                          Case{"a hundred million seconds at the end", 1e8, {90, 1e8 - 5}, 8 + 450 + 32}}) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.axis.spanEnd(c.duration), c.end);
    }
}

// The scroll bar reaches the span's end at every duration: its steps are pixels while they fit an
// int, and cover more (never more than a second here) beyond.
TEST(TimelineMetrics, TheScrollBarReachesTheEndOfEverySpan) {
    struct Case {
        const char* name;
        double duration, pps, visible;
        int steps;           // -1: not checked
        double stepSeconds;  // -1: not checked
    };
    for (const Case& c : {Case{"fits: no scrolling", 2, 90, 765, 0, 1.0 / 90},
                          Case{"ten seconds: pixel steps", 10, 90, 760, 180, 1.0 / 90},
                          Case{"an hour at the widest zoom", 3600, 280, 760, -1, 1.0 / 280},
                          Case{"a hundred million seconds", 1e8, 90, 760, kMaxScrollSteps, -1},
                          Case{"a hundred million seconds at the widest zoom", 1e8, 280, 200, kMaxScrollSteps, -1},
                          Case{"longer than a double counts pixels", 1e307, 280, 760, kMaxScrollSteps, -1}}) {
        SCOPED_TRACE(c.name);
        const TimeScroll scroll = timeScroll(c.duration, c.pps, c.visible);
        if (c.steps >= 0) {
            EXPECT_EQ(scroll.steps, c.steps);
        }
        if (c.stepSeconds >= 0) {
            EXPECT_DOUBLE_EQ(scroll.stepSeconds, c.stepSeconds);
        }
        EXPECT_GE(scroll.steps, 0);
        EXPECT_LE(scroll.steps, kMaxScrollSteps);
        EXPECT_DOUBLE_EQ(scroll.startAt(0), 0);
        // At the last step the span's right edge meets the column's: the end shows, nothing beyond.
        const TimeAxis end{c.pps, scroll.startAt(scroll.steps)};
        EXPECT_DOUBLE_EQ(end.start, scroll.maxStart);
        if (scroll.steps > 0) {
            EXPECT_NEAR(end.spanEnd(c.duration), c.visible, 1e-6 * std::max(1.0, c.duration * c.pps / 1e9));
        }
        EXPECT_LE(end.x(c.duration), c.visible) << "the last second is inside the column";
        if (c.duration <= 1e8) {
            EXPECT_LE(scroll.stepSeconds, 1.0) << "every second reachable";
        }
        EXPECT_EQ(scroll.stepAt(scroll.startAt(scroll.steps / 2)), scroll.steps / 2);
        EXPECT_EQ(scroll.stepAt(-5), 0);
        EXPECT_EQ(scroll.stepAt(kInf), 0);
    }
    EXPECT_EQ(timeScroll(10, 0, 700).steps, 0) << "no zoom, no scrolling";
}

}  // namespace timeline_metrics_tests
}  // namespace kavren::timeline
