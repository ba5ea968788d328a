/*
 * Table tests for the main window's pure display rules: the top bar's timecode, when the export
 * meter and the RAM bar show, and how a fraction becomes a bar value. Each case runs under
 * SCOPED_TRACE, so a failure names its case.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/workspace/MainWindowRules.h"
#include "model/project/Composition.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace main_window_rules_tests {

TEST(MainWindowRules, TopBarTimecode) {
    Composition at30 = Composition::make("A", 64, 36, 30, 10);
    Composition ntscDrop = Composition::make("B", 64, 36, 29.97, 120);
    ntscDrop.dropFrame = true;
    ntscDrop.startTimecode = 3600;
    Composition at25 = Composition::make("C", 64, 36, 25, 10);
    struct Case {
        const char* name;
        const Composition* comp;
        double time;
        const char* expected;
    };
    // The frame count is the time times the rate, split into seconds and frames at the whole rate.
    // At 25 fps, 2.2 s gives 55 frames, so 2 seconds and 5 frames; at 30 fps, 1.5 s gives 45, so 1
    // second and 15. For the drop-frame minute, 1,798 = 59 × 30 + 28.
    const std::vector<Case> cases{
        {"no composition", nullptr, 3.5, "00:00:00:00"},
        {"30 fps", &at30, 1.5, "00:00:01:15"},
        {"25 fps", &at25, 2.2, "00:00:02:05"},
        // Drop-frame and the start timecode are the composition's own; the bar ignores both.
        {"29.97 drop-frame, one second", &ntscDrop, 1.0, "00:00:01:00"},
        // Counted at 30 a second: a minute of 29.97 fps holds 1,798 frames.
        {"29.97 drop-frame, a minute", &ntscDrop, 60.0, "00:00:59:28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindowRules::timecode(c.comp, c.time), QString::fromLatin1(c.expected));
    }
}

TEST(MainWindowRules, TheExportMeterShowsStrictlyBetweenTheEnds) {
    struct Case {
        const char* name;
        double progress;
        bool shows;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Progress counts only when strictly inside (0, 1). NaN fails both comparisons, so it hides
    // the meter just as zero does.
    const std::vector<Case> cases{
        {"zero", 0, false}, {"just above zero", 1e-9, true}, {"half", 0.5, true}, {"just below one", 0.999, true},
        {"one", 1, false},  {"above one", 1.5, false},       {"NaN", nan, false}, {"negative", -0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindowRules::showsExportMeter(c.progress), c.shows);
    }
}

// Only an absent reading hides the bar. A reading of 0.0 is still a value and shows it.
TEST(MainWindowRules, TheRamBarShowsWhileSetZeroIncluded) {
    EXPECT_FALSE(MainWindowRules::showsRamBar(std::nullopt));
    EXPECT_TRUE(MainWindowRules::showsRamBar(0.0));
    EXPECT_TRUE(MainWindowRules::showsRamBar(0.4));
}

TEST(MainWindowRules, BarValues) {
    struct Case {
        double fraction;
        int value;
    };
    // A fraction maps to thousandths, clamped to 0..1000: 0.25 gives 250, 2 gives 1000, and both
    // -1 and NaN give 0.
    const std::vector<Case> cases{{0, 0},    {0.25, 250}, {1, 1000},
                                  {2, 1000}, {-1, 0},     {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(MainWindowRules::barValue(c.fraction), c.value);
    }
}

}  // namespace main_window_rules_tests
}  // namespace kavren::testing
