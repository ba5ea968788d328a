/*
 * Checks alignedAnchor, which places a layer of one extent inside a composition extent for each
 * AlignSide. Also checks the JSON text form of AlignSide. The first test is a table, and each row
 * is traced under its name. The others pin the exact raw strings, the order of allCases and the
 * Codec round trip.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/Json.h"
#include "model/scene/Alignment.h"

namespace kavren {
namespace alignment_tests {

TEST(Alignment, AlignedAnchorPerSide) {
    struct Case {
        const char* name;
        double comp, layer, anchor;
        AlignSide side;
        double expected;
    };
    // The expected values fit anchor + (comp − layer) / 2 for center and anchor + comp − layer for
    // end. For 1920, 100, 50 that gives 50 + 910 = 960 and 50 + 1820 = 1870. The last row expects
    // big, so comp − layer cannot be formed whole, because max − (−max) is infinite.
    const double big = std::numeric_limits<double>::max();
    const std::vector<Case> cases{
        {"start is the anchor", 1920, 100, 50, AlignSide::start, 50},
        {"start ignores the extents", -7, 1e9, 12.5, AlignSide::start, 12.5},
        {"centre of a 1920 frame", 1920, 100, 50, AlignSide::center, 960},
        {"end of a 1920 frame", 1920, 100, 50, AlignSide::end, 1870},
        {"centre with equal extents is the anchor", 1080, 1080, 540, AlignSide::center, 540},
        {"end with equal extents is the anchor", 1080, 1080, 540, AlignSide::end, 540},
        {"a wider source centres before its anchor", 1920, 3840, 1920, AlignSide::center, 960},
        {"a wider source ends before its anchor", 1920, 3840, 1920, AlignSide::end, 0},
        {"fractional extents are not rounded", 101, 50.5, 0.25, AlignSide::center, 25.5},
        {"extents near the largest double do not overflow", big, -big, 0, AlignSide::center, big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(alignedAnchor(c.comp, c.layer, c.anchor, c.side), c.expected);
    }
}

TEST(Alignment, SideRawValuesAreExactCaseNames) {
    EXPECT_EQ(json::rawValue(AlignSide::start), "start");
    EXPECT_EQ(json::rawValue(AlignSide::center), "center");
    EXPECT_EQ(json::rawValue(AlignSide::end), "end");
    EXPECT_EQ(json::enumFromRaw<AlignSide>("center"), AlignSide::center);
    // Matching is exact: another case, another spelling, an empty string or a leading space each
    // give no value.
    for (const char* text : {"Center", "centre", "left", "", " end"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(json::enumFromRaw<AlignSide>(text).has_value());
    }
    const auto cases = json::allCases<AlignSide>();
    EXPECT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0], AlignSide::start);
    EXPECT_EQ(cases[2], AlignSide::end);
}

TEST(Alignment, SideCodesAsItsRawText) {
    EXPECT_EQ(json::Codec<AlignSide>::write(AlignSide::end), Json("end"));
    EXPECT_EQ(json::Codec<AlignSide>::read(Json("start")), AlignSide::start);
    // Reading throws both for a string in the wrong case and for a JSON value that is not a
    // string.
    EXPECT_ANY_THROW(json::Codec<AlignSide>::read(Json("Start")));
    EXPECT_ANY_THROW(json::Codec<AlignSide>::read(Json(1)));
}

}  // namespace alignment_tests
}  // namespace kavren
