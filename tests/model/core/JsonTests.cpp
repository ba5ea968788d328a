/*
 * Checks the JSON layer's read and write rules. json::parse turns text into a Json tree or throws
 * ReadError with a message in the program's own words and, for parse faults, an empty path.
 * fromJson, optional and required then read typed values strictly and report the key path of the
 * value that fails. On the write side, toJson, put, serialize and serializeCompact throw
 * WriteError on non-finite numbers or invalid UTF-8, sort keys, and round-trip through parse.
 * json::release frees trees of any depth and leaves null; Uuid, text trimming and
 * locale-independent numbers are checked alongside.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/AnimProp.h"
#include "model/core/Json.h"
#include "model/core/Text.h"
#include "tests/model/core/AddressSpaceLimit.h"

namespace kavren {
namespace json_tests {

// Each case parses text and reads it as int64. Integral floats and exponent forms are accepted
// when the value is whole and in range; fractions, text, booleans and anything past
// 9223372036854775807 (2^63 - 1) throw ReadError.
TEST(JsonLayer, IntegersAcceptOnlyIntegralNumbersInRange) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        std::int64_t value;
    };
    // 9223372036854775808 is 2^63, one past the int64 maximum, and 18446744073709551615 is 2^64 -
    // 1. Both fit an unsigned 64-bit value, so the check is against the requested type.
    const Case cases[] = {
        {"plain", "42", true, 42},
        {"negative", "-7", true, -7},
        {"integral float", "2.0", true, 2},
        {"exponent", "1e3", true, 1000},
        {"max", "9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
        {"fraction", "2.7", false, 0},
        {"unsigned overflow", "18446744073709551615", false, 0},
        {"just past max", "9223372036854775808", false, 0},
        {"huge float", "1e300", false, 0},
        {"text", "\"3\"", false, 0},
        {"bool", "true", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json j = json::parse(c.text);
        if (c.ok) {
            EXPECT_EQ(json::fromJson<std::int64_t>(j), c.value);
        } else {
            EXPECT_THROW(json::fromJson<std::int64_t>(j), json::ReadError);
        }
    }
    // 4294967296 is 2^32, beyond a 32-bit int, so the range check follows the type asked for
    // rather than int64.
    EXPECT_THROW(json::fromJson<int>(json::parse("4294967296")), json::ReadError);
}

// No cross-kind conversion: a double reads from an integer but not from text or null, and bool and
// string accept only their own JSON kind.
TEST(JsonLayer, DoublesBooleansAndTextAreStrict) {
    EXPECT_EQ(json::fromJson<double>(json::parse("3")), 3.0);
    EXPECT_EQ(json::fromJson<double>(json::parse("-1.5e2")), -150.0);
    EXPECT_THROW(json::fromJson<double>(json::parse("\"1.5\"")), json::ReadError);
    EXPECT_THROW(json::fromJson<double>(json::parse("null")), json::ReadError);
    EXPECT_THROW(json::fromJson<bool>(json::parse("1")), json::ReadError);
    EXPECT_THROW(json::fromJson<bool>(json::parse("\"true\"")), json::ReadError);
    EXPECT_THROW(json::fromJson<std::string>(json::parse("5")), json::ReadError);
}

// optional treats a missing key and an explicit null alike as absent, but a present value of the
// wrong kind still throws; required rejects both forms of absence.
TEST(JsonLayer, OptionalAndRequiredKeys) {
    const Json j = json::parse(R"({"a": 1, "n": null, "s": "x"})");
    EXPECT_EQ(json::optional<double>(j, "a"), 1.0);
    EXPECT_EQ(json::optional<double>(j, "missing"), std::nullopt);
    EXPECT_EQ(json::optional<double>(j, "n"), std::nullopt);
    EXPECT_THROW(json::optional<double>(j, "s"), json::ReadError);
    EXPECT_THROW(json::required<double>(j, "n"), json::ReadError);
    EXPECT_THROW(json::required<double>(j, "missing"), json::ReadError);

    // put with an empty optional writes no key at all rather than a null.
    Json out = Json::object();
    json::put(out, "absent", std::optional<double>{});
    json::put(out, "present", std::optional<double>{2.5});
    EXPECT_FALSE(out.contains("absent"));
    EXPECT_EQ(out["present"], 2.5);
}

// The second keyframe's easeOut.influence is text, so the read fails there. The path is built from
// object keys and the zero-based array index, and the message repeats it.
TEST(JsonLayer, ErrorsNameTheKeyPath) {
    const Json j = json::parse(R"({"value": 1, "keyframes": [
        {"id": "8E0F2F4C-2C55-4A51-9B64-2D7D3F0F5E11", "time": 0, "value": 1, "interpolation": "linear",
         "easeIn": {"influence": 16.6667, "speed": 0}, "easeOut": {"influence": 16.6667, "speed": 0}},
        {"id": "8E0F2F4C-2C55-4A51-9B64-2D7D3F0F5E12", "time": 1, "value": 1, "interpolation": "linear",
         "easeIn": {"influence": 16.6667, "speed": 0}, "easeOut": {"influence": "fast", "speed": 0}}]})");
    try {
        json::fromJson<AnimProp1>(j);
        FAIL() << "expected a read error";
    } catch (const json::ReadError& e) {
        EXPECT_EQ(e.path(), "keyframes[1].easeOut.influence");
        EXPECT_NE(std::string(e.what()).find("keyframes[1].easeOut.influence"), std::string::npos);
    }
}

// Interpolation names must match exactly: different case, empty text and a leading space all
// throw.
TEST(JsonLayer, EnumerationsAreExactRawTexts) {
    EXPECT_EQ(json::fromJson<KeyInterpolation>(Json("hold")), KeyInterpolation::hold);
    for (const char* bad : {"Ease", "HOLD", "", " linear"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(json::fromJson<KeyInterpolation>(Json(bad)), json::ReadError);
    }
    EXPECT_EQ(json::toJson(KeyInterpolation::ease), Json("ease"));
}

// NaN and both infinities fail whether they come through toJson of an animated property or sit
// deep inside a hand-built tree given to serialize, so nesting does not get past the check.
TEST(JsonLayer, NonFiniteNumbersFailTheWrite) {
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(json::toJson(AnimProp1::constant(bad)), json::WriteError);
        Json tree = Json::object();
        tree["deep"] = Json::array({1.0, Json::object({{"x", bad}})});
        EXPECT_THROW(json::serialize(tree), json::WriteError);
    }
}

// Keys come out in order even when inserted out of order, the output spans several lines, and
// parsing it back gives the same tree.
TEST(JsonLayer, SerializeSortsKeysAndPrettyPrints) {
    Json j = Json::object();
    j["zeta"] = 1;
    j["alpha"] = Json::object({{"b", 2}, {"a", 1}});
    const auto text = json::serialize(j);
    EXPECT_LT(text.find("\"alpha\""), text.find("\"zeta\""));
    EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_EQ(json::parse(text), j);
}

// Depth is capped on well-formed input too: 600 nested arrays fail while 100 read. Numbers beyond
// double range fail in either sign, but 1e-400 underflows quietly to 0.0.
TEST(JsonLayer, ParseRejectsBrokenAndDeepInput) {
    EXPECT_THROW(json::parse("{\"a\": "), json::ReadError);
    EXPECT_THROW(json::parse("not json"), json::ReadError);
    EXPECT_THROW(json::parse(std::string(100000, '[')), json::ReadError);
    std::string deepButValid = std::string(600, '[') + std::string(600, ']');
    EXPECT_THROW(json::parse(deepButValid), json::ReadError);
    EXPECT_THROW(json::parse(R"({"a": [1, 1e400]})"), json::ReadError);
    EXPECT_THROW(json::parse("-1e309"), json::ReadError);
    EXPECT_EQ(json::parse("1e-400"), Json(0.0));
    std::string shallow = std::string(100, '[') + std::string(100, ']');
    EXPECT_NO_THROW(json::parse(shallow));
}

// What a reader is told: our own words, with the line and column (in characters) where the text
// goes wrong, never the library's text.
TEST(JsonLayer, ParseErrorsSayWhereInOurWords) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        {"empty", "", "The data is not valid JSON: it ends before the document is complete at line 1, column 1."},
        {"cut short", "{\"a\": [1,\n  2",
         "The data is not valid JSON: it ends before the document is complete at line 2, column 4."},
        {"unclosed quote", "{\"a\": \"abc",
         "The data is not valid JSON: it ends before the document is complete at line 1, column 11."},
        {"bad literal", "{\"a\": 1,\n  \"b\": x}", "The data is not valid JSON: unexpected text at line 2, column 8."},
        {"missing colon", "{\"a\" 1}", "The data is not valid JSON: unexpected text at line 1, column 6."},
        {"trailing comma", "[1,]", "The data is not valid JSON: unexpected text at line 1, column 4."},
        {"columns count characters", "{\"\xC3\xA9\xC3\xA9\": tru}",
         "The data is not valid JSON: unexpected text at line 1, column 11."},
        {"not UTF-8", "{\"name\": \"\xFF\"}",
         "The data is not valid JSON: the text at line 1, column 11 is not UTF-8."},
        {"raw line break in text", "{\"a\": \"x\ny\"}",
         "The data is not valid JSON: a line break or other control character stands inside quotes at line 1, column "
         "9."},
        {"number too large", "[1,\n 1e400]", "The data holds a number too large to read at line 2, column 2."},
        {"negative number too large", "-1e309", "The data holds a number too large to read at line 1, column 1."},
        {"too deep", std::string(600, '['),
         "The data is nested too deeply (more than 512 levels) at line 1, column 513."},
        {"too deep past brackets in text", "{\"a\": \"[{[{\",\n\"b\": " + std::string(512, '['),
         "The data is nested too deeply (more than 512 levels) at line 2, column 517."},
        {"UTF-16 little-endian with mark", std::string("\xFF\xFE{\0}\0", 6),
         "The data is UTF-16 text, not UTF-8 text."},
        {"UTF-16 big-endian with mark", std::string("\xFE\xFF\0{\0}", 6), "The data is UTF-16 text, not UTF-8 text."},
        {"UTF-16 without mark", std::string("{\0}\0", 4), "The data is UTF-16 text, not UTF-8 text."},
        {"UTF-16, one character", std::string("1\0", 2), "The data is UTF-16 text, not UTF-8 text."},
        {"zero bytes after the document", std::string("{\"a\": 1}\n\0\0", 11),
         "The data is not valid JSON: unexpected text at line 2, column 1."},
        {"UTF-32 little-endian with mark", std::string("\xFF\xFE\0\0{\0\0\0}\0\0\0", 12),
         "The data is UTF-32 text, not UTF-8 text."},
        {"UTF-32 big-endian with mark", std::string("\0\0\xFE\xFF\0\0\0{\0\0\0}", 12),
         "The data is UTF-32 text, not UTF-8 text."},
        {"UTF-32 without mark", std::string("\0\0\0[\0\0\0]", 8), "The data is UTF-32 text, not UTF-8 text."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            json::parse(c.text);
            ADD_FAILURE() << "read";
        } catch (const json::ReadError& e) {
            // Parse faults carry an empty key path; only typed reads fill it.
            EXPECT_EQ(e.path(), "");
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A UTF-8 byte-order mark is no fault; 512 levels are the most that reads.
    EXPECT_EQ(json::parse("\xEF\xBB\xBF{\"a\": 1}"), Json({{"a", 1}}));
    // The limit is inclusive: maxDepth nested arrays read, while the too-deep case fails at
    // bracket 513.
    EXPECT_NO_THROW(json::parse(std::string(json::maxDepth, '[') + std::string(json::maxDepth, ']')));
    EXPECT_EQ(json::parse(R"({"a": 1, "a": 2})"), Json({{"a", 2}}));  // the last of a repeated key
}

// Every kind of value read through the parser lands where the text puts it.
TEST(JsonLayer, ParseBuildsTheWholeTree) {
    // Covers each value kind, an escaped character stored as its UTF-8 bytes, an unsigned value
    // past int64 range, nested empty containers and an empty key.
    const char* text = R"({"s": "t\u00e9\n", "i": -3, "u": 18446744073709551615, "d": 0.5, "b": [true, false, null],
                           "o": {"e": {}, "a": [[], [1, [2]]]}, "": ""})";
    Json expected = Json::object();
    expected["s"] = "t\xC3\xA9\n";
    expected["i"] = -3;
    expected["u"] = std::uint64_t{18446744073709551615u};
    expected["d"] = 0.5;
    expected["b"] = Json::array({true, false, nullptr});
    expected["o"] = {{"e", Json::object()}, {"a", Json::array({Json::array(), Json::array({1, Json::array({2})})})}};
    expected[""] = "";
    EXPECT_EQ(json::parse(text), expected);
    // Bare scalars are whole documents, and whitespace around them is ignored.
    EXPECT_EQ(json::parse("7"), Json(7));
    EXPECT_EQ(json::parse(" \"x\" "), Json("x"));
}

// release handles nested mixed trees, a tree exactly maxDepth deep, a hand-built tree deeper
// still, and a lone string, and each time leaves the variable null.
TEST(JsonLayer, ReleaseFreesAnyTreeAndLeavesNull) {
    Json tree = json::parse(R"({"a": [1, {"b": [[], {}, "x"]}], "c": {"d": null}, "e": []})");
    json::release(tree);
    EXPECT_TRUE(tree.is_null());
    Json deepest = json::parse(std::string(json::maxDepth, '[') + std::string(json::maxDepth, ']'));
    json::release(deepest);
    EXPECT_TRUE(deepest.is_null());
    // Deeper than any parsed tree: left to the library's destructor.
    Json deeper = Json::array();
    // Each pass wraps the previous array as the first element of a new two-element array, adding
    // one level per pass.
    for (int i = 0; i < json::maxDepth + 10; ++i) deeper = Json::array({std::move(deeper), i});
    json::release(deeper);
    EXPECT_TRUE(deeper.is_null());
    Json leaf = "text";
    json::release(leaf);
    EXPECT_TRUE(leaf.is_null());
}

// Freeing the tree of a large document needs no memory: with none left to grow into, it still
// frees (the library's destructor would first ask for room for a million children, and end the
// program when it cannot have it).
TEST(JsonLayer, ReleaseNeedsNoMemory) {
    if (!test::addressSpaceLimitWorks) GTEST_SKIP() << "a sanitizer build cannot limit its address space";
    std::string text = "{\"a\": [0";
    // The loop adds 3,999,999 empty objects after the leading 0, giving one array of 4,000,000
    // children plus a small nested tail.
    for (int i = 1; i < 4'000'000; ++i) text += ",{}";
    text += "], \"b\": {\"c\": [[1], [2]]}}";
    // EXPECT_EXIT runs the block in a child process. Exit 3 means the limit could not be set, 1
    // means release did not leave null, and only 0 passes. std::_Exit ends without running
    // destructors, so the tree is not freed a second way after release.
    EXPECT_EXIT(
        {
            Json tree = json::parse(text);
            if (!test::limitAddressSpaceGrowth(1u << 20)) std::_Exit(3);
            json::release(tree);
            std::_Exit(tree.is_null() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(JsonLayer, NumbersIgnoreTheProcessLocale) {
    // setlocale returns a pointer that later calls may overwrite, so the current name is copied
    // before switching; a null result falls back to C.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // Any decimal-comma locale present on the machine; the test still checks the C path without one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(json::fromJson<double>(json::parse("1.5")), 1.5);
    EXPECT_EQ(text::formatDouble(1.5), "1.5");
    EXPECT_NE(json::serialize(Json(0.25)).find("0.25"), std::string::npos);
    // Restoring the saved locale keeps the switch from reaching later tests in the same process.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Lower-case input parses, text() gives upper case, and parsing that text gives an equal id.
// Missing dashes, a non-hex digit, a moved dash and braces around a short last group are all
// refused.
TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    const auto id = Uuid::parse("8e0f2f4c-2c55-4a51-9b64-2d7d3f0f5e11");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), "8E0F2F4C-2C55-4A51-9B64-2D7D3F0F5E11");
    EXPECT_EQ(Uuid::parse(id->text()), id);
    for (const char* bad : {"", "8e0f2f4c2c554a519b642d7d3f0f5e11", "8e0f2f4c-2c55-4a51-9b64-2d7d3f0f5e1g",
                            "8e0f2f4c-2c55-4a51-9b642-d7d3f0f5e11", "{8e0f2f4c-2c55-4a51-9b64-2d7d3f0f5e1}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Uuid::parse(bad));
    }
}

TEST(Uuid, RandomIdsAreVersionFourAndDistinct) {
    const auto a = Uuid::random(), b = Uuid::random();
    EXPECT_NE(a, b);
    // In the 8-4-4-4-12 layout, index 14 is the first digit of the third group and index 19 the
    // first of the fourth. A random id must have 4 at the first and one of 8, 9, A or B at the
    // second.
    EXPECT_EQ(a.text()[14], '4');
    EXPECT_NE(std::string("89AB").find(a.text()[19]), std::string::npos);
}

// trimmed strips ASCII and Unicode white space from both ends only, keeping inner spaces.
TEST(Text, TrimsTheUnicodeWhitespaceSet) {
    EXPECT_EQ(text::trimmed(" \t\n x y \r\n"), "x y");
    EXPECT_TRUE(text::isBlank("\u00A0\u2028\u3000\u0085\v\f"));
    EXPECT_FALSE(text::isBlank("\u200B"));  // zero width space is a format character, not white space
    EXPECT_EQ(text::trimmed("\u2003time\u2029"), "time");
}

}  // namespace json_tests
}  // namespace kavren

namespace kavren {
namespace json_tests {

// Bytes that are not UTF-8 fail both the pretty and the compact writer. Valid non-ASCII text
// round-trips, and compact output holds no newline.
TEST(JsonLayer, InvalidUtf8FailsTheWriteCleanly) {
    Json j = Json::object();
    j["name"] = std::string("bad \xff\xfe text");
    EXPECT_THROW(json::serialize(j), json::WriteError);
    EXPECT_THROW(json::serializeCompact(j), json::WriteError);
    j["name"] = "fine \u00e9";
    EXPECT_EQ(json::parse(json::serializeCompact(j)), j);
    EXPECT_EQ(json::serializeCompact(j).find('\n'), std::string::npos);
}

}  // namespace json_tests
}  // namespace kavren
