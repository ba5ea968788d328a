/*
 * Checks the streaming writers against the tree serializer. replay walks a Json tree and sends its
 * events to a json::Writer, reversing each object's member order and, if asked, writing each key
 * twice; streamed collects a TextWriter's output. Matching json::serialize byte for byte then
 * shows that the writer sorts keys and keeps the last value of a repeated key. TreeWriter is
 * checked the same way against the tree itself, and invalid UTF-8 in values or keys must throw
 * WriteError with json::notUtf8WriteMessage.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/JsonWriter.h"

namespace kavren {
namespace json_writer_tests {

// Writes a tree's events, each object's members in reverse order (and, where asked, a member
// twice, the first time with a value the second replaces), to show the writer sorts as a tree does.
void replay(const Json& j, json::Writer& out, bool repeatKeys) {
    switch (j.type()) {
    case Json::value_t::object: {
        out.beginObject();
        // These point into j's own keys and stay valid because j is const and unchanged during the
        // walk.
        std::vector<const std::string*> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(&it.key());
        // Walking keys from last to first hands the writer members in the reverse of the order the
        // tree holds them.
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
            // The first write of a repeated key gets a placeholder that the second, real value
            // must replace.
            if (repeatKeys) {
                out.key(**k);
                out.text("replaced");
            }
            out.key(**k);
            replay(j.at(**k), out, repeatKeys);
        }
        out.endObject();
        break;
    }
    case Json::value_t::array:
        out.beginArray();
        for (const auto& item : j) replay(item, out, repeatKeys);
        out.endArray();
        break;
    case Json::value_t::string: out.text(j.get_ref<const std::string&>()); break;
    case Json::value_t::boolean: out.boolean(j.get<bool>()); break;
    case Json::value_t::number_float: out.number(j.get<double>()); break;
    // Both integer kinds go out through integer as int64.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: out.integer(j.get<std::int64_t>()); break;
    // FAIL returns from this void function; no case below holds a null.
    default: FAIL() << "not in our documents: " << j.type_name();
    }
}

std::string streamed(const Json& j, bool repeatKeys = false) {
    json::TextWriter out;
    replay(j, out, repeatKeys);
    return out.take();
}

TEST(JsonTextWriter, WritesTheBytesSerializeWrites) {
    // The explicit length keeps the embedded zero byte, which would otherwise end the string.
    const std::string controls = std::string("nul \0 bell \x07 tab \t lf \n cr \r esc \x1b unit \x1f del \x7f", 39);
    struct Case {
        const char* name;
        Json document;
    };
    // 9007199254740993 is 2^53 + 1 and has no exact double, so it checks that integers are written
    // without passing through double. Byte order puts the empty key first, then tab, B, a, a with
    // a quote, a with a backslash, b, and the key starting with byte 0xC3 last.
    const std::vector<Case> cases{
        {"empty object", Json::object()},
        {"empty array", Json::array()},
        {"bare number", 0.5},
        {"bare text", "plain"},
        {"empty containers inside",
         Json::object(
             {{"a", Json::array()}, {"b", Json::object()}, {"c", Json::array({Json::object(), Json::array()})}})},
        {"nesting", Json::object({{"z", Json::array({1, Json::array({2, Json::array({3})})})},
                                  {"y", Json::object({{"q", Json::object({{"r", true}})}, {"p", false}})}})},
        {"doubles", Json::array({0.0, -0.0, 0.1, 1.0, -1.5, 1e-300, 1e300, 1e-5, 1e15, 1e16, 123456789.125, 1.0 / 3,
                                 5e-324, std::numeric_limits<double>::max(), 29.97002997002997, -2.5e-7})},
        {"integers", Json::array({0, -1, 42, std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min(), std::int64_t{9007199254740993}})},
        {"quotes and backslashes", Json::array({"say \"hi\"", "C:\\path\\", "\\\"", "/slash/"})},
        {"control characters", Json::array({controls})},
        {"non-ASCII", Json::array({"\xC3\xBC\xC3\xA9",
                                   "\xE2\x80\x9C"
                                   "quoted"
                                   "\xE2\x80\x9D",
                                   "\xF0\x9F\x8E\xAC",
                                   "\xEF\xBB\xBF"
                                   "bom"})},
        {"keys sort by their bytes",
         Json::object({{"b", 1}, {"B", 2}, {"a\"", 3}, {"a\\", 4}, {"a", 5}, {"", 6}, {"\xC3\xBC", 7}, {"\t", 8}})},
    };
    // Each document is compared twice with serialize's output, once with plain events and once
    // with every key written twice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(streamed(c.document), json::serialize(c.document));
        EXPECT_EQ(streamed(c.document, true), json::serialize(c.document));
    }
}

// Each sequence is rejected both by serialize and by the streaming writer, which reports the
// shared message; the same bytes used as a key also throw.
TEST(JsonTextWriter, RefusesTextThatIsNotUtf8) {
    for (const std::string bad :
         {"\xff", "\xC3", "a\xC3(", "\xED\xA0\x80" /* a surrogate */, "\xC0\xAF" /* overlong */, "\xF4\x90\x80\x80"}) {
        SCOPED_TRACE(bad);
        Json j = Json::object({{"name", bad}});
        EXPECT_THROW(json::serialize(j), json::WriteError);
        try {
            streamed(j);
            ADD_FAILURE() << "written";
        } catch (const json::WriteError& e) {
            EXPECT_EQ(std::string(e.what()), json::notUtf8WriteMessage);
        }
        // Also as a key.
        EXPECT_THROW(streamed(Json::object({{bad, 1}})), json::WriteError);
    }
}

// Replaying with repeated keys into a TreeWriter must give back the original document, so the
// later value of each key replaces the placeholder.
TEST(JsonTextWriter, TreeWriterBuildsTheTreeOfTheEvents) {
    const Json document = Json::object({{"list", Json::array({1, 2.5, "x", true, Json::object({{"k", -3}})})},
                                        {"empty", Json::object()},
                                        {"flag", false}});
    json::TreeWriter tree;
    replay(document, tree, true);
    EXPECT_EQ(tree.take(), document);
}

}  // namespace json_writer_tests
}  // namespace kavren
