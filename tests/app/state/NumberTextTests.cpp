/*
 * Pins down the text-to-number readers and the fixed-decimal formatter, feeding each the same text
 * as std::string_view and as QString so the two overloads must agree. The readers accept only a
 * whole, untrimmed number, and both directions are checked under a process locale that uses a
 * decimal comma.
 */
#include <clocale>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/NumberText.h"

namespace kavren::testing {
namespace number_text_tests {

// Named alias for the empty optional, so each row shows plainly which reader refuses a text.
constexpr auto unreadable = std::nullopt;

// Each text through the three readers: the number reader, the clamping one over 1…100 and the
// integer reader.
TEST(NumberText, Readers) {
    struct Case {
        const char* name;
        std::string_view text;
        std::optional<double> number;
        std::optional<double> clamped;
        std::optional<std::int64_t> integer;
    };
    constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
    // readNumber takes the whole text as a C-style float literal, hex included, and refuses
    // blanks, commas, trailing text, NaN and anything non-finite, overflow included; underflow
    // reads as 0. readNumberClamped reports infinities and overflow as the nearest bound but NaN
    // as unreadable. readInteger takes only optionally signed decimal digits within int64.
    const std::vector<Case> cases{
        {"digits", "12", 12, 12, 12},
        {"decimal", "1.5", 1.5, 1.5, unreadable},
        {"plus sign", "+16", 16, 16, 16},
        {"minus sign", "-16", -16, 1, -16},
        {"leading zeros", "007", 7, 7, 7},
        {"leading point", ".5", 0.5, 1, unreadable},
        {"exponent", "1e3", 1000, 100, unreadable},
        {"negative exponent", "25e-1", 2.5, 2.5, unreadable},
        {"hexadecimal", "0x10", 16, 16, unreadable},
        {"hexadecimal float", "0x1p3", 8, 8, unreadable},
        {"underflow reads as zero", "1e-400", 0, 1, unreadable},
        {"empty", "", unreadable, unreadable, unreadable},
        {"blank", " ", unreadable, unreadable, unreadable},
        {"leading blank", " 1", unreadable, unreadable, unreadable},
        {"leading tab", "\t1", unreadable, unreadable, unreadable},
        {"leading line break", "\n1", unreadable, unreadable, unreadable},
        {"trailing blank", "1 ", unreadable, unreadable, unreadable},
        {"decimal comma", "1,5", unreadable, unreadable, unreadable},
        {"trailing letters", "12px", unreadable, unreadable, unreadable},
        {"embedded NUL",
         std::string_view("1\0"
                          "5",
                          3),
         unreadable, unreadable, unreadable},
        {"sign alone", "-", unreadable, unreadable, unreadable},
        {"two signs", "+-1", unreadable, unreadable, unreadable},
        {"infinity", "inf", unreadable, 100, unreadable},
        {"spelled minus infinity", "-Infinity", unreadable, 1, unreadable},
        {"not a number", "nan", unreadable, unreadable, unreadable},
        {"overflow", "1e999", unreadable, 100, unreadable},
        {"negative overflow", "-1e999", unreadable, 1, unreadable},
        {"largest integer", "9223372036854775807", 9223372036854775807.0, 100, int64Max},
        {"smallest integer", "-9223372036854775808", -9223372036854775808.0, 1, int64Min},
        {"integer overflow", "9223372036854775808", 9223372036854775808.0, 100, unreadable},
        {"negative integer overflow", "-9223372036854775809", -9223372036854775809.0, 1, unreadable},
        {"far integer overflow", "99999999999999999999999", 99999999999999999999999.0, 100, unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The length is passed explicitly so that the embedded-NUL row keeps its third character.
        const QString qtext = QString::fromUtf8(c.text.data(), qsizetype(c.text.size()));
        EXPECT_EQ(readNumber(c.text), c.number);
        EXPECT_EQ(readNumber(qtext), c.number);
        EXPECT_EQ(readNumberClamped(c.text, 1, 100), c.clamped);
        EXPECT_EQ(readNumberClamped(qtext, 1, 100), c.clamped);
        EXPECT_EQ(readInteger(c.text), c.integer);
        EXPECT_EQ(readInteger(qtext), c.integer);
    }
}

// formatFixed rounds the stored binary value as printf does: 2.675 is held slightly below that,
// giving 2.67, and the exact tie -1.25 becomes -1.2.
TEST(NumberText, FormatFixed) {
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* text;
    };
    const std::vector<Case> cases{
        {"no decimals", 29.97, 0, "30"},         {"two decimals", 10, 2, "10.00"},
        {"three decimals", 23.976, 3, "23.976"}, {"rounds as printf", 2.675, 2, "2.67"},
        {"negative", -1.25, 1, "-1.2"},          {"large", 1e6, 1, "1000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text);
    }
}

// The process locale of a desktop session may use a decimal comma; neither direction follows it.
TEST(NumberText, TheProcessLocaleIsIgnored) {
    // The current LC_NUMERIC name is copied before any further setlocale call, which may overwrite
    // the returned string, so that it can be restored.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    bool switched = false;
    // Tries a few comma-decimal locales and keeps the first one the system has.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    // These checks run whichever locale is in effect, so without a comma locale they still run
    // under the saved one.
    EXPECT_EQ(readNumber(std::string_view("1.5")), 1.5);
    EXPECT_EQ(readNumber(std::string_view("1,5")), unreadable);
    EXPECT_EQ(formatFixed(1.5, 2), "1.50");
    // Restored before the skip so that later tests see the original locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

}  // namespace number_text_tests
}  // namespace kavren::testing
