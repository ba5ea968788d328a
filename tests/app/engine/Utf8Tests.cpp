/*
 * Checks isValidUtf8 against a table of named byte strings, each marked as accepted or rejected.
 * The cases cover well-formed one-, two- and four-byte text, and overlong, out-of-range, truncated
 * and stray-continuation sequences.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/engine/Utf8.h"

namespace kavren {
namespace utf8_tests {

TEST(Utf8, WellFormedness) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"ascii", "abc", true},
        {"two bytes", "\xC3\xA9", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three", "\xE0\x80\xAF", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "\xE2\x82", false},
        {"stray continuation", "\x80", false},
    };
    for (const auto& c : cases) {
        // The trace carries the case name into any failure, since the raw bytes would be hard to
        // read in the output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.bytes), c.ok);
    }
}

}  // namespace utf8_tests
}  // namespace kavren
