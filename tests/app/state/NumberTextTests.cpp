#include <clocale>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/NumberText.h"

namespace kavren::testing {
namespace {

constexpr auto unreadable = std::nullopt;

TEST(NumberText, ReadNumber) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> value;
    };
    const std::vector<Case> cases{
        {"integer", "12", 12},
        {"decimal", "1.5", 1.5},
        {"plus sign", "+2.25", 2.25},
        {"minus sign", "-0.5", -0.5},
        {"leading point", ".5", 0.5},
        {"exponent", "1e3", 1000},
        {"negative exponent", "25e-1", 2.5},
        {"hexadecimal", "0x10", 16},
        {"hexadecimal float", "0x1p3", 8},
        {"underflow reads as tiny", "1e-400", 0},
        {"empty", "", unreadable},
        {"blank", " ", unreadable},
        {"leading blank", " 1", unreadable},
        {"leading tab", "\t1", unreadable},
        {"leading line break", "\n1", unreadable},
        {"trailing blank", "1 ", unreadable},
        {"decimal comma", "1,5", unreadable},
        {"trailing letters", "12px", unreadable},
        {"sign alone", "-", unreadable},
        {"two signs", "--1", unreadable},
        {"infinity", "inf", unreadable},
        {"spelled infinity", "-Infinity", unreadable},
        {"not a number", "nan", unreadable},
        {"overflow", "1e999", unreadable},
        {"negative overflow", "-1e999", unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readNumber(std::string_view(c.text)), c.value);
        EXPECT_EQ(readNumber(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(NumberText, AnEmbeddedNulIsLeftOver) {
    EXPECT_EQ(readNumber(std::string_view("1\0" "5", 3)), unreadable);
}

TEST(NumberText, ReadNumberClamped) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> value;
    };
    const std::vector<Case> cases{
        {"inside", "50", 50},
        {"below", "-3", 1},
        {"above", "1e6", 100},
        {"infinity takes the top", "inf", 100},
        {"minus infinity takes the bottom", "-inf", 1},
        {"overflow takes the top", "1e999", 100},
        {"negative overflow takes the bottom", "-1e999", 1},
        {"nan stays unreadable", "nan", unreadable},
        {"comma stays unreadable", "1,5", unreadable},
        {"blank stays unreadable", "", unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readNumberClamped(std::string_view(c.text), 1, 100), c.value);
        EXPECT_EQ(readNumberClamped(QString::fromUtf8(c.text), 1, 100), c.value);
    }
}

TEST(NumberText, ReadInteger) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::int64_t> value;
    };
    const std::vector<Case> cases{
        {"digits", "1920", 1920},
        {"plus sign", "+16", 16},
        {"minus sign", "-16", -16},
        {"leading zeros", "007", 7},
        {"largest", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"smallest", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"overflow", "9223372036854775808", unreadable},
        {"negative overflow", "-9223372036854775809", unreadable},
        {"far overflow", "99999999999999999999999", unreadable},
        {"empty", "", unreadable},
        {"sign alone", "+", unreadable},
        {"blank", " 1", unreadable},
        {"trailing blank", "1 ", unreadable},
        {"decimal", "1.0", unreadable},
        {"exponent", "1e3", unreadable},
        {"hexadecimal", "0x10", unreadable},
        {"two signs", "+-1", unreadable},
        {"comma", "1,5", unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readInteger(std::string_view(c.text)), c.value);
        EXPECT_EQ(readInteger(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(NumberText, FormatFixed) {
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* text;
    };
    const std::vector<Case> cases{
        {"no decimals", 29.97, 0, "30"},
        {"two decimals", 10, 2, "10.00"},
        {"three decimals", 23.976, 3, "23.976"},
        {"rounds as printf", 2.675, 2, "2.67"},
        {"negative", -1.25, 1, "-1.2"},
        {"large", 1e6, 1, "1000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text);
    }
}

// The process locale of a desktop session may use a decimal comma; neither direction follows it.
TEST(NumberText, TheProcessLocaleIsIgnored) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    EXPECT_EQ(readNumber(std::string_view("1.5")), 1.5);
    EXPECT_EQ(readNumber(std::string_view("1,5")), unreadable);
    EXPECT_EQ(formatFixed(1.5, 2), "1.50");
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

}  // namespace
}  // namespace kavren::testing
