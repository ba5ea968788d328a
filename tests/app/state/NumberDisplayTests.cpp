/*
 * Checks the numeric text AppState shows in fields: the static format() rule for plain values, and
 * displayNumber(), which prefers text typed into a field over the formatted value.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/AppState.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace number_display_tests {

// A value as close to a whole number as 12.0004 prints as that integer, while 12.0011 keeps two
// decimals. Only a whole number that fits in 64 bits takes the integer form, so 2^62 prints as
// digits while 2^63 and beyond keep .00. A near-zero negative prints as 0 with no sign.
TEST(NumberDisplay, Format) {
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double twoTo63 = std::ldexp(1.0, 63);
    const std::vector<Case> cases{
        {"whole", 12, "12"},
        {"just above a whole number", 12.0004, "12"},
        {"just below a whole number", 11.9996, "12"},
        {"negative whole", -7, "-7"},
        {"negative near zero has no sign", -0.0004, "0"},
        {"negative zero", -0.0, "0"},
        {"two decimals", 3.14159, "3.14"},
        {"rounds to two decimals", 12.347, "12.35"},
        {"a half keeps its decimals", 2.5, "2.50"},
        {"negative half", -2.5, "-2.50"},
        {"just past the threshold", 12.0011, "12.00"},
        {"largest whole number below 2^63", std::ldexp(1.0, 62), "4611686018427387904"},
        {"2^63 has no 64-bit whole number", twoTo63, "9223372036854775808.00"},
        {"-2^63 as its mirror", -twoTo63, "-9223372036854775808.00"},
        {"far beyond 64 bits", 1e20, "100000000000000000000.00"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "nan"},
        {"infinity", inf, "inf"},
        {"minus infinity", -inf, "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppState::format(c.value), c.text);
    }
}

// displayNumber looks up the field key in the typed-text map: an entry, even an empty one, is
// returned verbatim, and the value is formatted only when the key is absent.
TEST(NumberDisplay, TypedTextWinsWhileItsEntryExists) {
    struct Case {
        const char* name;
        std::map<QString, QString> fieldText;
        double value;
        const char* text;
    };
    const QString key = QStringLiteral("prop-positionX");
    const std::vector<Case> cases{
        {"no entry: the value", {}, 12.0004, "12"},
        {"an entry: its text", {{key, QStringLiteral("12.")}}, 12, "12."},
        {"an empty entry stays empty", {{key, QString()}}, 5, ""},
        {"another field's entry does not count",
         {{QStringLiteral("prop-positionY"), QStringLiteral("9")}},
         2.5,
         "2.50"},
    };
    // One harness serves every row because setFieldText replaces the whole map; a merged map would
    // keep row three's empty positionX entry and break row four.
    StateHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.state->setFieldText(c.fieldText);
        EXPECT_EQ(h.state->displayNumber(key, c.value), c.text);
    }
}

}  // namespace number_display_tests
}  // namespace kavren::testing
