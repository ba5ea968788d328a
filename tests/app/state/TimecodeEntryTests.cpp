/*
 * Table test of parseTimecode, which reads typed timecode at a frame rate into seconds and returns
 * 0 for anything it cannot read. Pieces are split on colons and semicolons, with empty pieces
 * dropped. Four pieces are hours, minutes, seconds and frames, three are minutes, seconds and
 * frames, and a single piece is read as plain seconds.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/TimecodeEntry.h"

namespace kavren::testing {
namespace timecode_entry_tests {

TEST(ParseTimecode, Table) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        const char* text;
        double fps;
        double seconds;
    };
    // Frames divide by the rate, so "00:00:02:15" at 30 is 2 + 15/30 = 2.5. A rate below 1, NaN
    // included, counts as 1. A non-finite piece or total reads as 0, including 1e306 hours or a
    // sum of finite pieces that overflows.
    const std::vector<Case> cases{
        {"four pieces", "00:00:02:15", 30, 2.5},
        {"three pieces are minutes, seconds, frames", "1:00:00", 30, 60},
        {"hours count", "01:02:03:04", 25, 3723 + 4.0 / 25},
        {"semicolons separate too", "1;2;3", 25, 62 + 3.0 / 25},
        {"mixed separators", "00:00;05:00", 25, 5},
        {"plain seconds", "8", 30, 8},
        {"fractional seconds", "2.5", 30, 2.5},
        {"two pieces are not minutes and seconds", "1:30", 30, 0},
        {"five pieces read whole and fail", "1:2:3:4:5", 30, 0},
        {"empty pieces dropped", "1::2:3", 30, 62 + 3.0 / 30},
        {"leading and trailing separators dropped", ":1:2:3;", 30, 62 + 3.0 / 30},
        {"one piece left reads the whole text", ";5", 30, 0},
        {"fractional and large frames", "0:0:45.5", 30, 45.5 / 30},
        {"rate 0 counts as 1", "0:0:3", 0, 3},
        {"negative rate counts as 1", "0:0:3", -24, 3},
        {"NaN rate counts as 1", "0:0:3", nan, 3},
        {"rate below 1 counts as 1", "0:0:1", 0.5, 1},
        {"negative pieces are numbers", "0:-1:0", 30, -1},
        {"exponent piece", "0:1e1:0", 30, 10},
        {"blank in a piece fails", "0: 1:0", 30, 0},
        {"letters fail", "abc", 30, 0},
        {"empty text", "", 30, 0},
        {"only separators", ":;:", 30, 0},
        {"inf piece is unreadable", "0:inf:0", 30, 0},
        {"nan piece is unreadable", "0:0:nan", 30, 0},
        {"whole inf is unreadable", "inf", 30, 0},
        {"overflowing exponent is unreadable", "1e999", 30, 0},
        {"finite pieces whose sum overflows", "1e308:1e308:0:0", 30, 0},
        {"hours overflow alone", "1e306:0:0:0", 30, 0},
        {"only the sum overflows", "2.5e304:1.5e306:1.7e308:0", 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_DOUBLE_EQ allows a few units of rounding, so sums such as 3723 + 4.0 / 25 compare
        // equal.
        EXPECT_DOUBLE_EQ(parseTimecode(QString::fromUtf8(c.text), c.fps), c.seconds);
    }
}

}  // namespace timecode_entry_tests
}  // namespace kavren::testing
