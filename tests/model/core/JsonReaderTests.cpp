// The reader against the library's own parser: for every text, the same verdict, and for every
// text both accept, the same tree down to each number's type and bits.

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/Json.h"

namespace kavren {
namespace json_reader_tests {

// Equality that also tells an unsigned 1 from a signed 1 and 0.0 from -0.0.
::testing::AssertionResult sameTree(const Json& a, const Json& b, const std::string& at = "root") {
    // Types are compared first, so a number stored as unsigned never matches the same value stored
    // as signed or float.
    if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": types differ";
    switch (a.type()) {
    case Json::value_t::array:
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = sameTree(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    case Json::value_t::object: {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        // Walks both objects in step, so both must yield their keys in the same order.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key()) return ::testing::AssertionFailure() << at << ": keys differ";
            if (auto r = sameTree(i.value(), j.value(), at + "." + i.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    case Json::value_t::number_float:
        // Comparing bits tells 0.0 from -0.0, which are equal as doubles.
        if (std::bit_cast<std::uint64_t>(a.get<double>()) != std::bit_cast<std::uint64_t>(b.get<double>()))
            return ::testing::AssertionFailure() << at << ": " << a.dump() << " is not " << b.dump();
        return ::testing::AssertionSuccess();
    default:
        // Strings, booleans, null and integers fall back to the library's equality once the types
        // are known to match.
        if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " is not " << b.dump();
        return ::testing::AssertionSuccess();
    }
}

// Our verdict and tree beside the library's. Texts the library refuses must throw ReadError.
::testing::AssertionResult readsLikeTheLibrary(const std::string& text) {
    // The library's verdict comes first, and any Json::exception counts as a refusal.
    Json theirs;
    bool theyAccept = true;
    try {
        theirs = Json::parse(text);
    } catch (const Json::exception&) {
        theyAccept = false;
    }
    try {
        // Our reader must signal refusal with json::ReadError; any other exception escapes and
        // fails the test.
        const Json ours = json::parse(text);
        if (!theyAccept) return ::testing::AssertionFailure() << "read what the library refuses";
        return sameTree(ours, theirs);
    } catch (const json::ReadError& e) {
        if (theyAccept) return ::testing::AssertionFailure() << "refused: " << e.what();
        return ::testing::AssertionSuccess();
    }
}

// Each text goes through both readers. The cases cover the integer edges where the library
// switches between unsigned, signed and float types, rounding at halfway points and subnormals,
// every escape and UTF-8 length, and nesting exactly json::maxDepth deep. A long list of texts
// under the Refused heading follows.
TEST(JsonReader, ReadsEveryTextAsTheLibraryDoes) {
    const std::vector<std::pair<const char*, std::string>> cases{
        // Numbers: the library's types at every edge, and correct rounding.
        {"zero", "0"},
        {"negative zero", "-0"},
        {"negative zero float", "-0.0"},
        {"small integers", "[1, -1, 42, -42]"},
        {"largest unsigned", "18446744073709551615"},
        {"past unsigned", "18446744073709551616"},
        {"smallest signed", "-9223372036854775808"},
        {"past signed", "-9223372036854775809"},
        {"largest signed", "9223372036854775807"},
        {"long integer", "123456789012345678901234567890123456789"},
        {"fractions", "[0.1, 0.5, 1.25, -3.75, 100.0]"},
        {"exponents", "[1e23, 1E+2, 1e-2, 2.5E-3, 0e0, -0e-0, 1e308]"},
        {"double edges", "[2.2250738585072011e-308, 2.2250738585072014e-308, 4.9e-324, 1.7976931348623157e308]"},
        {"past 2^53", "[9007199254740993.0, 9007199254740993e0]"},
        {"halfway", "[0.30000000000000004, 5e-324, 2.4703282292062328e-324, 2.4703282292062327e-324]"},
        {"underflow", "[1e-400, -1e-400]"},
        {"long mantissa", "0." + std::string(400, '1') + "e1"},
        // Texts: every escape, surrogate pairs, raw UTF-8 of each length.
        {"escapes", R"("\" \\ \/ \b \f \n \r \t")"},
        {"unicode escapes", R"(["\u0000", "\u00e9", "\u20AC", "\uD83D\uDE00", "\udbff\udfff", "\u0041"])"},
        {"raw UTF-8", "[\"\xC3\xA9\", \"\xE2\x82\xAC\", \"\xF0\x9F\x98\x80\", \"\xEF\xBF\xBF\", \"\xF4\x8F\xBF\xBF\"]"},
        {"escape beside raw", "\"a\\n\xC3\xA9\\t\xE2\x82\xAC\\\"\""},
        {"long text", "\"" + std::string(5000, 'x') + "\\n" + std::string(300, 'y') + "\""},
        // Structure.
        {"empty containers", "[[], {}, [{}], {\"a\": []}]"},
        {"whitespace", " \t\r\n{ \"a\" :\n[ 1 ,\t2 ] , \"b\":{}\r\n} \n"},
        {"keys out of order", R"({"b": 1, "a": 2, "c": {"z": 0, "y": 1}})"},
        {"repeated key", R"({"a": 1, "b": 2, "a": {"x": [1]}})"},
        {"empty key", R"({"": 0})"},
        {"literals", "[true, false, null]"},
        {"byte-order mark", "\xEF\xBB\xBF[1]"},
        {"deepest", std::string(json::maxDepth, '[') + std::string(json::maxDepth, ']')},
        // Refused.
        {"leading zero", "01"},
        {"negative leading zero", "-01"},
        {"sign alone", "-"},
        {"plus", "+1"},
        {"bare fraction", ".5"},
        {"no fraction digits", "1."},
        {"no exponent digits", "[1e]"},
        {"exponent sign alone", "1e+"},
        {"two points", "1.5.3"},
        {"overflow", "[1e400]"},
        {"negative overflow", "-1e309"},
        {"NaN", "NaN"},
        {"Infinity", "[Infinity]"},
        {"trailing comma in array", "[1,]"},
        {"trailing comma in object", R"({"a": 1,})"},
        {"missing comma", "[1 2]"},
        {"missing colon", R"({"a" 1})"},
        {"number key", "{1: 2}"},
        {"single quotes", "['a']"},
        {"short literals", "[tru]"},
        {"literal prefix", "nulll"},
        {"capital literal", "True"},
        {"trailing text", "[] x"},
        {"two documents", "{} {}"},
        {"empty", ""},
        {"only space", " \n"},
        {"unterminated text", "\"abc"},
        {"unterminated array", "[1, 2"},
        {"unterminated object", R"({"a": 1)"},
        {"unknown escape", R"("\x")"},
        {"short unicode escape", R"("\u12")"},
        {"bad hex", R"("\u12G4")"},
        {"lone low surrogate", R"("\uDC00")"},
        {"lone high surrogate", R"("\uD800")"},
        {"high surrogate before text", R"("\uD800abc")"},
        {"high surrogate before other escape", R"("\uD800\u0041")"},
        {"control character", "\"a\tb\""},
        {"line break in text", "\"a\nb\""},
        {"nul in text", std::string("\"a\0b\"", 5)},
        {"continuation byte", "\"\x80\""},
        {"overlong two bytes", "\"\xC0\x80\""},
        {"overlong three bytes", "\"\xE0\x80\x80\""},
        {"encoded surrogate", "\"\xED\xA0\x80\""},
        {"past U+10FFFF", "\"\xF4\x90\x80\x80\""},
        {"lead F5", "\"\xF5\x80\x80\x80\""},
        {"truncated sequence", "\"\xE2\x82\""},
        {"sequence cut by the end", "\"\xE2"},
        {"half a byte-order mark", "\xEF\xBB[1]"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(readsLikeTheLibrary(text));
    }
}

// Random doubles in their shortest and their 17-digit forms: every one the same bits.
TEST(JsonReader, NumbersRoundAsTheLibraryDoes) {
    // A fixed seed keeps the generated text the same on every run.
    std::mt19937_64 random(20261213);
    std::string text = "[";
    for (int i = 0; i < 4000; ++i) {
        // Random 64-bit patterns read as doubles reach every exponent. NaN and the infinities are
        // dropped because JSON has no form for them.
        const double v = std::bit_cast<double>(random());
        if (!std::isfinite(v)) continue;
        char buffer[64];
        // to_chars without a precision writes the shortest text that reads back to the same
        // double.
        const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, v);
        text.append(buffer, shortest.ptr);
        text += ',';
        // %.17g also pins the double, but with extra digits that the reader must round away
        // correctly.
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        text += buffer;
        text += ',';
        // A 53-bit integer scaled by 2^-20 and printed with three decimals gives decimal fractions
        // that need rounding.
        std::snprintf(buffer, sizeof buffer, "%.3f", std::ldexp(double(random() >> 11), -20));
        text += buffer;
        text += ',';
    }
    // The closing 0 follows the last comma so the array stays valid.
    text += "0]";
    EXPECT_TRUE(readsLikeTheLibrary(text));
}

// Texts a byte or two away from a valid document, which the reader mostly refuses: where the
// library reads one it reads the same tree, and it never reads one the library refuses.
TEST(JsonReader, NearMissesGetTheLibrarysVerdict) {
    // The seed holds each kind of value. The alphabet adds structure characters, digits and
    // literal letters, a backslash, UTF-8 lead and continuation bytes, and a control byte.
    const std::string seed = R"({"a": [1, -2.5e3, true, null, "t\u00e9\"x"], "b": {"c": "d", "e": []}, "f": 0})";
    const std::string alphabet = "{}[]\",:.-+eE0123456789tfnul \\/\x80\xC3\xA9\xF0\x1F";
    std::mt19937 random(54);
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        // One to three edits per round, each an insert, a deletion or a replacement at a random
        // spot. Deletion and replacement do nothing at the end position.
        const int edits = 1 + int(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
            case 0: text.insert(text.begin() + std::ptrdiff_t(at), c); break;
            case 1:
                if (at < text.size()) text.erase(at, 1);
                break;
            default:
                if (at < text.size()) text[at] = c;
            }
        }
        SCOPED_TRACE(text);
        // Stops at the first disagreement, and the trace shows the text that caused it.
        ASSERT_TRUE(readsLikeTheLibrary(text));
    }
}

// The flat lookup finds what the map finds, at every size and for keys that sort by bytes past ASCII
// or are prefixes of each other.
TEST(JsonReader, FieldsFindWhatTheMapFinds) {
    // Probes include the empty key, prefixes of stored keys, a lone lead byte of é, keys differing
    // only in case, and k10, k9 and k99, whose byte order differs from their numeric order.
    const std::vector<std::string> probes{"",         "a",    "ab",  "abc", "b",   "B",       "z",
                                          "\xC3\xA9", "\xC3", "k10", "k9",  "k99", "missing", "k"};
    // Extra keys take the object from its 6 fixed members to as many as 106.
    for (const int extra : {0, 3, 9, 30, 63, 64, 100}) {
        SCOPED_TRACE(extra);
        Json object = Json::object();
        for (const auto& key : {"", "a", "ab", "B", "z", "\xC3\xA9"}) object[key] = key;
        for (int i = 0; i < extra; ++i) object["k" + std::to_string(i)] = i;
        const json::Fields fields(object);
        for (const auto& key : probes) {
            SCOPED_TRACE(key);
            const auto it = object.find(key);
            // Fields must return the address of the very element the object's find yields, or null
            // when the key is absent.
            EXPECT_EQ(fields.find(key), it == object.end() ? nullptr : &*it);
        }
    }
    try {
        // Building Fields from an array must throw ReadError with exactly this message.
        json::Fields{Json::array()};
        ADD_FAILURE() << "read an array as an object";
    } catch (const json::ReadError& e) {
        EXPECT_STREQ(e.what(), "expected an object, found an array");
    }
}

}  // namespace json_reader_tests
}  // namespace kavren
