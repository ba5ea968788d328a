/*
 * Checks the pure rules behind a number row, each as a table of cases run under SCOPED_TRACE so a
 * failure names its case: readTypedNumber turns typed text into a number or refuses it,
 * keyedCommand picks a keyframe command from an exact title, and sliderPosition and sliderValue
 * map between a value in a ValueRange and an integer step from 0 to kSliderSteps. The last test
 * sends sampled steps through both mappings, so each must invert the other.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/NumberRowRules.h"

namespace kavren::testing {
namespace number_row_rules_tests {

using namespace numberrow;
// Names std::nullopt so the rows that expect no number read as refusals; it compares equal to an
// empty std::optional<double>.
constexpr auto refused = std::nullopt;

// Only plain ASCII decimal text with an optional sign, point and exponent reads; a blank at either
// end, hexadecimal, inf or nan, non-ASCII digits and a value past the largest double are refused,
// while an underflow like 1e-400 reads as 0.
TEST(NumberRowRules, TypedNumbers) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> number;
    };
    const std::vector<Case> cases{
        {"digits", "125", 125},
        {"one digit", "1", 1},
        {"decimal", "3.25", 3.25},
        {"trailing point", "12.", 12},
        {"leading point", ".5", 0.5},
        {"plus sign", "+4", 4},
        {"minus sign", "-4.5", -4.5},
        {"exponent", "1e3", 1000},
        {"capital exponent with sign", "25E-1", 2.5},
        {"point and exponent", "1.5e+2", 150},
        {"underflow reads as zero", "1e-400", 0},
        {"empty", "", refused},
        {"leading blank", " 5", refused},
        {"leading tab", "\t5", refused},
        {"leading line feed", "\n5", refused},
        {"leading carriage return", "\r5", refused},
        {"trailing blank", "5 ", refused},
        {"letters", "abc", refused},
        {"trailing letters", "12px", refused},
        {"decimal comma", "1,5", refused},
        {"point alone", ".", refused},
        {"sign alone", "-", refused},
        {"two signs", "--1", refused},
        {"exponent without digits", "1e", refused},
        {"exponent sign without digits", "1e+", refused},
        {"exponent alone", "e3", refused},
        {"two points", "1.2.3", refused},
        {"hexadecimal", "0x10", refused},
        {"hexadecimal float", "0x1p3", refused},
        {"infinity", "inf", refused},
        {"spelled infinity", "-Infinity", refused},
        {"not a number", "nan", refused},
        {"overflow", "1e999", refused},
        {"negative overflow", "-1e999", refused},
        {"full-width digits", "\uFF11\uFF12", refused},
        {"Arabic-Indic digits", "\u0661", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readTypedNumber(QString::fromUtf8(c.text)), c.number);
    }
}

// Titles match exactly and case-sensitively with no trimming: axis titles and bare "Rotation" or
// "Opacity" key, but bare "Position" or "Scale", a lower-case title, a blank at either end or an
// unknown axis letter give no command.
TEST(NumberRowRules, KeyedCommandByExactTitle) {
    struct Case {
        const char* title;
        std::optional<CommandID> command;
    };
    const std::vector<Case> cases{
        {"Position X", CommandID::keyPosition},
        {"Position Y", CommandID::keyPosition},
        {"Position Z", CommandID::keyPosition},
        {"Scale X", CommandID::keyScale},
        {"Scale Y", CommandID::keyScale},
        {"Scale Z", CommandID::keyScale},
        {"Rotation", CommandID::keyRotation},
        {"X Rotation", CommandID::keyRotation},
        {"Y Rotation", CommandID::keyRotation},
        {"Z Rotation", CommandID::keyRotation},
        {"Opacity", CommandID::keyOpacity},
        {"Anchor X", CommandID::keyAnchor},
        {"Anchor Y", CommandID::keyAnchor},
        {"Anchor Z", CommandID::keyAnchor},
        {"Position", std::nullopt},
        {"Scale", std::nullopt},
        {"opacity", std::nullopt},
        {"position x", std::nullopt},
        {"Opacity ", std::nullopt},
        {" Rotation", std::nullopt},
        {"W Rotation", std::nullopt},
        {"Feather", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(keyedCommand(QString::fromUtf8(c.title)), c.command);
    }
}

// The negative range case fixes kSliderSteps at 10000: -45 lies (-45 + 180) / 360 = 0.375 of the
// way through -180..180, and 0.375 of the steps is 3750.
TEST(NumberRowRules, SliderPositions) {
    struct Case {
        const char* name;
        double value;
        ValueRange range;
        int position;
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Out-of-range values clamp to the nearest end and NaN goes to 0; a range with no usable
    // width, whether empty, reversed, infinite or so wide that 1.7e308 - (-1.7e308) overflows a
    // double, puts every value at step 0.
    const std::vector<Case> cases{
        {"low end", 0, {0, 100}, 0},
        {"high end", 100, {0, 100}, kSliderSteps},
        {"middle", 50, {0, 100}, kSliderSteps / 2},
        {"negative range", -45, {-180, 180}, 3750},
        {"below the range clamps", -5, {0, 100}, 0},
        {"above the range clamps", 500, {0, 100}, kSliderSteps},
        {"not a number", std::nan(""), {0, 100}, 0},
        {"infinite value clamps", inf, {0, 100}, kSliderSteps},
        {"empty range", 3, {3, 3}, 0},
        {"reversed range", 3, {10, 0}, 0},
        {"infinite range", 3, {-inf, inf}, 0},
        {"range too wide for a double", 0, {-1.7e308, 1.7e308}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sliderPosition(c.value, c.range), c.position);
    }
}

// The mapping back clamps positions outside 0..kSliderSteps, gives the low bound for an empty or
// reversed range, and reports no value when a bound is NaN or infinite or the width overflows.
TEST(NumberRowRules, SliderValues) {
    struct Case {
        const char* name;
        int position;
        ValueRange range;
        std::optional<double> value;
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases{
        {"low end is the bound", 0, {-0.1, 0.3}, -0.1},
        {"high end is the bound", kSliderSteps, {-0.1, 0.3}, 0.3},
        {"middle", kSliderSteps / 4, {0, 100}, 25},
        {"out of the slider's range clamps", -20, {0, 100}, 0},
        {"empty range gives its bound", 77, {3, 3}, 3},
        {"reversed range gives the low bound", 77, {10, 0}, 10},
        {"infinite range reports nothing", 77, {0, inf}, std::nullopt},
        {"NaN bound reports nothing", 77, {std::nan(""), 1}, std::nullopt},
        {"range too wide for a double reports nothing", 77, {-1.7e308, 1.7e308}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_EQ on doubles is exact, so the two end cases demand the bounds themselves, not a
        // computed sum that might round away from them.
        EXPECT_EQ(sliderValue(c.position, c.range), c.value);
    }
}

// Steps 0, 37, ... 9990 sample 271 positions across -360..360; ASSERT_TRUE stops the test before
// *value is read if sliderValue ever reports nothing.
TEST(NumberRowRules, EveryStepRoundTrips) {
    const ValueRange range{-360, 360};
    for (int step = 0; step <= kSliderSteps; step += 37) {
        const auto value = sliderValue(step, range);
        ASSERT_TRUE(value);
        EXPECT_EQ(sliderPosition(*value, range), step) << step;
    }
}

}  // namespace number_row_rules_tests
}  // namespace kavren::testing
