/*
 * Tests Mask and MaskPoint. Both round-trip through JSON, and all 14 mask keys are required
 * whatever the kind. Refusals name a path into nested values, and control points are offsets from
 * their vertex. Equality depends on point order and keys, and enums have lower-case raw values but
 * capitalised titles. rectangle() is the base fixture, and animatedPen() starts from it and
 * changes every kind of field, so both shapes go through the same checks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/Mask.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace mask_tests {

// The in and out values are offsets from the vertex; leaving them at zero puts both handles on the
// vertex.
MaskPoint point(double x, double y, double inX = 0, double inY = 0, double outX = 0, double outY = 0) {
    return {Uuid::random(), x, y, inX, inY, outX, outY};
}

Mask rectangle() {
    // The mask is built positionally, so the values follow the order of Mask's fields; the empty
    // braces leave it with no points.
    return Mask{Uuid::random(),
                "Rectangle Mask",
                MaskKind::rectangle,
                MaskMode::add,
                false,
                AnimProp1::constant(0),
                AnimProp1::constant(100),
                AnimProp1::constant(0),
                AnimProp1::constant(480),
                AnimProp1::constant(270),
                AnimProp1::constant(960),
                AnimProp1::constant(540),
                {},
                true};
}

Mask animatedPen() {
    auto m = rectangle();
    m.name = "Pen Mask";
    m.kind = MaskKind::pen;
    m.mode = MaskMode::intersect;
    m.inverted = true;
    m.closed = false;
    // The first point has horizontal handles, -10 in and +20 out; the second has none; the third
    // has vertical handles.
    m.points = {point(100, 50, -10, 0, 20, 0), point(200, 80), point(150, 200, 0, -5, 0, 5)};
    // Keys with two interpolation kinds, an expression and a negative opacity all have to survive
    // the round trip.
    m.feather.upsertKey(0, 0, KeyInterpolation::linear);
    m.feather.upsertKey(2, 30, KeyInterpolation::ease);
    m.expansion.expression = "value + 1";
    m.opacity = AnimProp1::constant(-20);  // stored as given, never clamped
    return m;
}

// 14 keys, the count the round trip expects from j.size().
const char* const kMaskKeys[] = {"id",        "x",    "y",    "width", "height",   "feather", "opacity",
                                 "expansion", "name", "kind", "mode",  "inverted", "points",  "closed"};

TEST(Mask, RoundTrips) {
    const Mask cases[] = {rectangle(), animatedPen()};
    for (const auto& m : cases) {
        SCOPED_TRACE(m.name);
        const Json j = json::toJson(m);
        EXPECT_EQ(j.size(), 14u);
        for (const char* k : kMaskKeys) EXPECT_TRUE(j.contains(k)) << k;
        EXPECT_EQ(json::fromJson<Mask>(j), m);
        EXPECT_EQ(json::fromJson<Mask>(json::parse(json::serialize(j))), m);
    }
    const Json empty = json::toJson(rectangle());
    // An empty point list is still written, as an empty array.
    EXPECT_TRUE(empty["points"].is_array());
    EXPECT_TRUE(empty["points"].empty());
    EXPECT_EQ(empty["kind"], "rectangle");
    EXPECT_EQ(empty["mode"], "add");
}

TEST(Mask, EveryKeyIsRequired) {
    const Json good = json::toJson(animatedPen());
    test::expectEachKeyRequired<Mask>(good, kMaskKeys);
}

TEST(Mask, WrongFormsAreRefused) {
    const Json good = json::toJson(animatedPen());
    // Failures name the path to the bad value: a width without keyframes fails at
    // "width.keyframes", and a point without outY fails at "points[0].outY".
    test::expectEachFailsAt<Mask>(
        good, {
                  {"kind by its capitalised text", "kind", "Rectangle", "kind"},
                  {"mode by its title", "mode", "Subtract", "mode"},
                  {"mode unknown", "mode", "difference", "mode"},
                  {"inverted as a number", "inverted", 1, "inverted"},
                  {"closed as text", "closed", "true", "closed"},
                  {"name as a number", "name", 4, "name"},
                  {"id not a uuid", "id", "mask", "id"},
                  {"feather as a number", "feather", 3, "feather"},
                  {"width without keyframes", "width", Json{{"value", 3}}, "width.keyframes"},
                  {"points as an object", "points", Json::object(), "points"},
                  {"a point missing outY", "points",
                   Json::array(
                       {Json{{"id", Uuid::random().text()}, {"x", 1}, {"y", 2}, {"inX", 0}, {"inY", 0}, {"outX", 0}}}),
                   "points[0].outY"},
              });
}

TEST(Mask, KeysInAnyOrderAndUnknownKeysAreDropped) {
    auto m = rectangle();
    Json j = json::toJson(m);
    j["colour"] = "red";
    EXPECT_EQ(json::fromJson<Mask>(j), m);
    // A rectangle still needs its pen fields.
    j.erase("closed");
    EXPECT_THROW(json::fromJson<Mask>(j), json::ReadError);
    Json kind = json::toJson(m);
    kind["kind"] = "rectangle";
    EXPECT_EQ(json::fromJson<Mask>(kind).kind, MaskKind::rectangle);
}

TEST(Mask, PointJson) {
    const auto p = point(100, 50, -1.5, 2, 20, 0);
    const Json j = json::toJson(p);
    EXPECT_EQ(j.size(), 7u);
    EXPECT_EQ(json::fromJson<MaskPoint>(j), p);
    for (const char* k : {"id", "x", "y", "inX", "inY", "outX", "outY"}) {
        SCOPED_TRACE(k);
        Json missing = j;
        missing.erase(k);
        // Each missing point key fails at its own name, and each key given as the string "1" is
        // refused.
        EXPECT_TRUE(test::readFailsAt<MaskPoint>(missing, k));
        Json wrong = j;
        wrong[k] = "1";
        EXPECT_THROW(json::fromJson<MaskPoint>(wrong), json::ReadError);
    }
}

TEST(Mask, ControlPointsAreOffsetsFromTheirVertex) {
    const auto p = point(100, 50, -10, 4, 20, 0);
    // outControl adds the out offset, (100 + 20, 50 + 0) = (120, 50); inControl adds the in
    // offset, (100 - 10, 50 + 4) = (90, 54).
    EXPECT_EQ(p.outControl(), (Vec2{120, 50}));
    EXPECT_EQ(p.inControl(), (Vec2{90, 54}));
    const auto straight = point(7, 8);
    EXPECT_EQ(straight.outControl(), (Vec2{7, 8}));
    EXPECT_EQ(straight.inControl(), (Vec2{7, 8}));
}

TEST(Mask, Equality) {
    const auto m = animatedPen();
    const auto copy = m;
    EXPECT_EQ(copy, m);
    auto otherId = m;
    otherId.id = Uuid::random();
    EXPECT_NE(otherId, m);
    auto movedPoint = m;
    movedPoint.points[1].x += 1;
    EXPECT_NE(movedPoint, m);
    auto reordered = m;
    std::swap(reordered.points[0], reordered.points[1]);
    // Swapping two points makes the masks unequal, so point order is part of equality.
    EXPECT_NE(reordered, m);
    auto keyed = m;
    // Adding one key to height is enough to make the masks unequal.
    keyed.height.upsertKey(1, 540, KeyInterpolation::linear);
    EXPECT_NE(keyed, m);
}

TEST(Mask, ModesAndKinds) {
    const auto modes = json::allCases<MaskMode>();
    // The modes are listed in the order add, subtract, intersect, with capitalised titles.
    ASSERT_EQ(modes.size(), 3u);
    const std::pair<MaskMode, const char*> expected[] = {
        {MaskMode::add, "Add"}, {MaskMode::subtract, "Subtract"}, {MaskMode::intersect, "Intersect"}};
    for (std::size_t i = 0; i < modes.size(); ++i) {
        SCOPED_TRACE(expected[i].second);
        EXPECT_EQ(modes[i], expected[i].first);
        EXPECT_EQ(title(modes[i]), expected[i].second);
        EXPECT_EQ(json::fromJson<MaskMode>(json::toJson(modes[i])), modes[i]);
    }
    for (auto kind : {MaskKind::rectangle, MaskKind::ellipse, MaskKind::pen})
        EXPECT_EQ(json::fromJson<MaskKind>(json::toJson(kind)), kind);
    EXPECT_EQ(json::enumFromRaw<MaskKind>("ellipse"), MaskKind::ellipse);
    // Kinds read only from their lower-case raw value; the capitalised form gives no value.
    EXPECT_EQ(json::enumFromRaw<MaskKind>("Ellipse"), std::nullopt);
}

}  // namespace mask_tests
}  // namespace kavren
