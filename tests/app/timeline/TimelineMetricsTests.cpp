#include "app/timeline/TimelineMetrics.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/NonFinite.h"

namespace kavren::timeline {
namespace {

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

TEST(TimelineMetrics, PointerXMapsBackToTimeNeverBelowZero) {
    struct Case {
        double x, pps, t;
    };
    for (const Case& c : {Case{180, 90, 2}, Case{0, 90, 0}, Case{-30, 90, 0}, Case{kNaN, 90, 0}, Case{90, 0, 0},
                          Case{90, -1, 0}, Case{kInf, 90, 0}}) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(timeAtX(c.x, c.pps), c.t);
    }
    EXPECT_DOUBLE_EQ(xAtTime(2.5, 90), 225);
}

}  // namespace
}  // namespace kavren::timeline
