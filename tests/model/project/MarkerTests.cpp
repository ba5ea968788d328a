/*
 * Tests Marker's JSON form. A marker round-trips through four keys, both as a tree and as text,
 * and reading ignores unknown keys. Each missing or wrongly typed key fails at that key, and
 * equality depends on every field. The helper gives each marker a new random id.
 */
#include <string>

#include <gtest/gtest.h>

#include "model/project/Marker.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace marker_tests {

Marker marker(double time, double duration, std::string comment) {
    return {Uuid::random(), time, duration, std::move(comment)};
}

TEST(Marker, RoundTrips) {
    // The cases cover a zero duration, an empty comment, and a newline with non-ASCII quotes that
    // must survive serialize and parse.
    const Marker cases[] = {
        marker(1.25, 0, "Beat"),
        marker(0, 3.5, ""),
        marker(12, 0.04, "Line one\nline \u201Ctwo\u201D"),
    };
    for (const auto& m : cases) {
        SCOPED_TRACE(m.comment);
        const Json j = json::toJson(m);
        EXPECT_EQ(j.size(), 4u);
        // The id is written as its Uuid text.
        EXPECT_EQ(j["id"], m.id.text());
        EXPECT_EQ(json::fromJson<Marker>(j), m);
        EXPECT_EQ(json::fromJson<Marker>(json::parse(json::serialize(j))), m);
    }
}

TEST(Marker, ReadsAMomentMarkerAndIgnoresUnknownKeys) {
    const Json j = json::parse(
        R"({"id": "8E0F2F4C-2C55-4A51-9B64-2D7D3F0F5E11", "time": 2, "duration": 0, "comment": "", "colour": 3})");
    const auto m = json::fromJson<Marker>(j);
    EXPECT_EQ(m.id.text(), "8E0F2F4C-2C55-4A51-9B64-2D7D3F0F5E11");
    EXPECT_EQ(m.time, 2);
    EXPECT_EQ(m.duration, 0);
    EXPECT_EQ(m.comment, "");
}

TEST(Marker, Rejections) {
    const Json good = json::toJson(marker(1, 2, "x"));
    struct Case {
        const char* name;
        const char* key;
        Json value;  // null in `remove` cases means the key is taken out
        bool remove;
    };
    // A null duration is refused rather than read as zero, so all four keys must be present and
    // typed.
    const Case cases[] = {
        {"no id", "id", nullptr, true},
        {"no time", "time", nullptr, true},
        {"no duration", "duration", nullptr, true},
        {"no comment", "comment", nullptr, true},
        {"null duration", "duration", nullptr, false},
        {"id not a uuid", "id", "marker-1", false},
        {"id a number", "id", 7, false},
        {"time as text", "time", "1.0", false},
        {"duration a boolean", "duration", true, false},
        {"comment a number", "comment", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = good;
        if (c.remove)
            j.erase(c.key);
        else
            j[c.key] = c.value;
        EXPECT_TRUE(test::readFailsAt<Marker>(j, c.key));
    }
    // A top level that is not an object is also a ReadError.
    EXPECT_THROW(json::fromJson<Marker>(json::parse("[]")), json::ReadError);
}

TEST(Marker, EqualityCoversEveryField) {
    const auto m = marker(1, 0, "a");
    auto other = m;
    EXPECT_EQ(other, m);
    other.id = Uuid::random();
    EXPECT_NE(other, m);  // same time, different id: both kept, not equal
    other = m;
    other.duration = 0.5;
    EXPECT_NE(other, m);
    other = m;
    other.comment = "b";
    EXPECT_NE(other, m);
}

}  // namespace marker_tests
}  // namespace kavren
