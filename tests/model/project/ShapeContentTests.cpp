/*
 * Tests ShapeContent, a list of ShapeItems plus fill, stroke, trim and repeater settings held
 * mostly as animatable values. It also tests ShapeItem, a rectangle, ellipse or path with an
 * optional origin. The fixture builders give each item a fresh random id, and sample() adds
 * keyframes, an expression and an origin, so a JSON round trip covers animated and optional data.
 * Reading is checked to be strict: every key must be present and non-null, values must have the
 * right JSON type, unknown keys are ignored, and errors name the first bad key in field order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/ShapeContent.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace shape_content_tests {

ShapeItem rectangle() {
    // Fields run id, kind, width, height, cornerRadius, points, originX, originY; this rectangle
    // has no points and no origin.
    return ShapeItem{Uuid::random(), ShapeItemKind::rectangle, 200, 120, 8, {}, std::nullopt, std::nullopt};
}

ShapeItem path() {
    // A path with zero size and three points whose tangents include fractions such as 3.25, so the
    // round trip checks doubles as well as whole numbers.
    return ShapeItem{Uuid::random(),
                     ShapeItemKind::path,
                     0,
                     0,
                     0,
                     {MaskPoint{Uuid::random(), 10, 20, -5, 0, 5, 0}, MaskPoint{Uuid::random(), 90, 20, 0, 0, 0, 0},
                      MaskPoint{Uuid::random(), 50, 80, 3.25, -1.5, 0, 7}},
                     std::nullopt,
                     std::nullopt};
}

ShapeContent sample() {
    // The ellipse sets both origin values; it is the only fixture item that writes them.
    ShapeItem ellipse{Uuid::random(), ShapeItemKind::ellipse, 64, 32, 0, {}, 100.5, -20};
    // The constructor arguments are items, fillEnabled, fill colour, strokeEnabled, stroke colour,
    // strokeWidth and repeaterEnabled, as the defaults test shows.
    ShapeContent c({rectangle(), ellipse, path()}, true, RGBA::gold, true, RGBA{0.1, 0.2, 0.3, 0.5}, 4, true);
    // The later key is added first, so equality after a round trip also covers whatever key order
    // upsertKey keeps.
    c.trimEnd.upsertKey(1, 60, KeyInterpolation::ease);
    c.trimEnd.upsertKey(0, 0, KeyInterpolation::linear);
    c.repeaterRotation.expression = "time * 30";
    c.fill.setColor(RGBA::white, std::nullopt);
    return c;
}

TEST(ShapeContent, InitialiserSetsConstantsAndDefaults) {
    const ShapeContent c({}, false, RGBA::white, true, RGBA::black, 4, false);
    EXPECT_TRUE(c.items.empty());
    EXPECT_FALSE(c.fillEnabled);
    EXPECT_TRUE(c.strokeEnabled);
    EXPECT_FALSE(c.repeaterEnabled);
    EXPECT_EQ(c.fill, AnimColor(RGBA::white));
    EXPECT_EQ(c.stroke, AnimColor(RGBA::black));
    // Each animatable not set through the constructor starts as a constant: trims at 0, 100 and 0,
    // three repeater copies 40 apart on x, no rotation and 100 scale.
    const struct {
        const char* name;
        const AnimProp1& prop;
        double value;
    } cases[] = {
        {"strokeWidth", c.strokeWidth, 4},
        {"trimStart", c.trimStart, 0},
        {"trimEnd", c.trimEnd, 100},
        {"trimOffset", c.trimOffset, 0},
        {"repeaterCopies", c.repeaterCopies, 3},
        {"repeaterOffsetX", c.repeaterOffsetX, 40},
        {"repeaterOffsetY", c.repeaterOffsetY, 0},
        {"repeaterRotation", c.repeaterRotation, 0},
        {"repeaterScale", c.repeaterScale, 100},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.prop, AnimProp1::constant(row.value));
    }
}

TEST(ShapeContent, RoundTripsThroughJson) {
    const ShapeContent c = sample();
    const Json j = c.toJson();
    const std::vector<std::string> keys{"items",           "fillEnabled",      "fill",           "strokeEnabled",
                                        "stroke",          "strokeWidth",      "trimStart",      "trimEnd",
                                        "trimOffset",      "repeaterEnabled",  "repeaterCopies", "repeaterOffsetX",
                                        "repeaterOffsetY", "repeaterRotation", "repeaterScale"};
    // The key count is exact, so a new field has to be added to this list as well.
    EXPECT_EQ(j.size(), keys.size());
    for (const auto& k : keys) EXPECT_TRUE(j.contains(k)) << k;
    // Flags are written as JSON booleans; the strictness test refuses 1 in their place.
    EXPECT_TRUE(j["fillEnabled"].is_boolean());
    EXPECT_EQ(ShapeContent::fromJson(j), c);
    // The second read goes through text, catching anything lost by serialize and parse.
    EXPECT_EQ(ShapeContent::fromJson(json::parse(json::serialize(j))), c);
}

TEST(ShapeContent, ReadingRequiresEveryKey) {
    const Json good = sample().toJson();
    // Each key must be both present and non-null; unlike a ShapeItem origin, null is not read as
    // absent.
    for (auto it = good.begin(); it != good.end(); ++it) {
        SCOPED_TRACE(it.key());
        Json missing = good;
        missing.erase(it.key());
        EXPECT_THROW(ShapeContent::fromJson(missing), json::ReadError);
        Json null = good;
        null[it.key()] = nullptr;
        EXPECT_THROW(ShapeContent::fromJson(null), json::ReadError);
    }
}

TEST(ShapeContent, ReadingRejectsMistypedValuesAndIgnoresUnknownKeys) {
    const Json good = sample().toJson();
    // Each row names a case, the key to set, its new value and whether reading must still succeed.
    // An empty items array is accepted. A wrong type at any depth is refused, including a plain
    // RGBA in place of an animatable colour or an item with missing keys.
    const std::vector<test::KeyEdit> cases = {
        {"flag as number", "fillEnabled", 1, false},
        {"items as object", "items", Json::object(), false},
        {"colour as RGBA", "fill", RGBA::white.toJson(), false},
        {"animatable as number", "strokeWidth", 4, false},
        {"bad item", "items", Json::array({Json{{"kind", "rectangle"}}}), false},
        {"empty items", "items", Json::array(), true},
        {"unknown key", "sparkle", true, true},
    };
    test::expectEditsReadOrRefused(good, cases, [](const Json& j) { ShapeContent::fromJson(j); });
}

TEST(ShapeContent, ErrorNamesTheFirstBadKeyInFieldOrder) {
    Json j = sample().toJson();
    // trimEnd comes before repeaterScale in field order, so it is the key reported even though it
    // is erased second.
    j.erase("repeaterScale");
    j.erase("trimEnd");
    EXPECT_TRUE(test::failsAt([&] { ShapeContent::fromJson(j); }, "trimEnd"));
}

TEST(ShapeItem, OriginIsWrittenOnlyWhenPresent) {
    const ShapeItem plain = rectangle();
    const Json j = plain.toJson();
    // Absent origin values are left out of the JSON entirely.
    EXPECT_FALSE(j.contains("originX"));
    EXPECT_FALSE(j.contains("originY"));
    EXPECT_EQ(ShapeItem::fromJson(j), plain);

    ShapeItem placed = plain;
    placed.originX = 12.5;
    const Json p = placed.toJson();
    // Each origin value is written on its own; setting originX does not add originY.
    EXPECT_EQ(p["originX"], 12.5);
    EXPECT_FALSE(p.contains("originY"));
    EXPECT_EQ(ShapeItem::fromJson(p), placed);

    // A null origin value reads back as absent.
    Json nulls = j;
    nulls["originX"] = nullptr;
    nulls["originY"] = nullptr;
    EXPECT_EQ(ShapeItem::fromJson(nulls), plain);

    const ShapeItem pathItem = path();
    EXPECT_EQ(ShapeItem::fromJson(pathItem.toJson()), pathItem);
    EXPECT_EQ(pathItem.toJson()["points"].size(), 3u);
}

// Kind matching is case-sensitive and unknown kinds fail. Kind is not checked against the other
// fields, though: a path's points read back fine as an ellipse. An origin value that is present
// must still be a number.
TEST(ShapeItem, ReadingIsStrict) {
    const Json good = path().toJson();
    const std::vector<test::KeyEdit> cases = {
        {"no id", "id", nullptr, false},
        {"no kind", "kind", nullptr, false},
        {"unknown kind", "kind", "star", false},
        {"capitalised kind", "kind", "Rectangle", false},
        {"ellipse", "kind", "ellipse", true},
        {"no width", "width", nullptr, false},
        {"no height", "height", nullptr, false},
        {"no cornerRadius", "cornerRadius", nullptr, false},
        {"width as text", "width", "10", false},
        {"no points", "points", nullptr, false},
        {"points as object", "points", Json::object(), false},
        {"point missing outY", "points",
         Json::array({Json{{"id", Uuid::random().text()}, {"x", 1}, {"y", 2}, {"inX", 0}, {"inY", 0}, {"outX", 0}}}),
         false},
        {"origin as text", "originX", "4", false},
        {"unknown key", "label", "x", true},
    };
    test::expectEditsReadOrRefused(good, cases, [](const Json& j) { ShapeItem::fromJson(j); });
}

TEST(ShapeItem, EqualityCoversEveryField) {
    const ShapeItem base = path();
    std::vector<std::pair<const char*, ShapeItem>> variants;
    // Copies base, applies one change and records the result under its name.
    auto add = [&](const char* name, auto change) {
        ShapeItem v = base;
        change(v);
        variants.emplace_back(name, v);
    };
    add("id", [](ShapeItem& v) { v.id = Uuid::random(); });
    add("kind", [](ShapeItem& v) { v.kind = ShapeItemKind::ellipse; });
    add("width", [](ShapeItem& v) { v.width = 1; });
    add("height", [](ShapeItem& v) { v.height = 1; });
    add("cornerRadius", [](ShapeItem& v) { v.cornerRadius = 1; });
    // One coordinate inside one point is enough to make items unequal, as is a different point
    // count.
    add("point", [](ShapeItem& v) { v.points[1].outY = 0.5; });
    add("points", [](ShapeItem& v) { v.points.pop_back(); });
    // A present zero differs from an absent origin.
    add("originX", [](ShapeItem& v) { v.originX = 0; });
    add("originY", [](ShapeItem& v) { v.originY = 0; });
    for (const auto& [name, v] : variants) EXPECT_NE(v, base) << name;
    EXPECT_EQ(ShapeItem(base), base);
}

TEST(ShapeItemKind, RawValues) {
    EXPECT_EQ(json::rawValue(ShapeItemKind::rectangle), "rectangle");
    EXPECT_EQ(json::rawValue(ShapeItemKind::ellipse), "ellipse");
    EXPECT_EQ(json::rawValue(ShapeItemKind::path), "path");
    EXPECT_EQ(json::enumFromRaw<ShapeItemKind>("path"), ShapeItemKind::path);
    // Raw values are matched case-sensitively; unknown text gives nullopt rather than throwing.
    EXPECT_EQ(json::enumFromRaw<ShapeItemKind>("Path"), std::nullopt);
    EXPECT_EQ(json::enumFromRaw<ShapeItemKind>("star"), std::nullopt);
}

}  // namespace shape_content_tests
}  // namespace kavren
