/*
 * Checks AnimProp1, one animatable channel holding a constant value, keyframes and an optional
 * expression, and AnimColor, which keeps one such channel per colour component. The tests cover
 * when a channel counts as animated, how upsertKey merges near times or inserts with default
 * eases, how sorting handles NaN and ties, which key keyNear picks, how applyInterpolation touches
 * a key and its time-order predecessor, what removeAllKeys keeps, and the strict JSON form. Keys
 * come from the shared key helper in the test support.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model/animation/AnimProp.h"
#include "tests/support/Keys.h"

namespace kavren {
namespace anim_prop_tests {

using kavren::testing::key;

TEST(AnimProp1, Animates) {
    auto p = AnimProp1::constant(5);
    EXPECT_FALSE(p.animates());
    // An expression of only whitespace, including a no-break space, does not make the channel
    // animate.
    p.expression = " \n\t\u00A0\r\n";
    EXPECT_FALSE(p.animates());
    p.expression = "time";
    EXPECT_TRUE(p.animates());
    auto keyed = AnimProp1::constant(1);
    keyed.keyframes.push_back(key(0, 1));
    EXPECT_TRUE(keyed.animates());
}

TEST(AnimProp1, UpsertKeyUpdatesWithinTheTimeTolerance) {
    auto p = AnimProp1::constant(0);
    p.upsertKey(1.0, 3, KeyInterpolation::linear);
    const auto first = p.keyframes.front();
    // 5e-8 seconds away counts as the same time: only the value changes, and the key keeps its
    // interpolation, eases and id.
    p.upsertKey(1.00000005, 8, KeyInterpolation::ease);
    ASSERT_EQ(p.keyframes.size(), 1u);
    EXPECT_EQ(p.keyframes[0].value, 8);
    EXPECT_EQ(p.keyframes[0].interpolation, KeyInterpolation::linear);
    EXPECT_EQ(p.keyframes[0].easeIn, TemporalEase::linear);
    EXPECT_EQ(p.keyframes[0].id, first.id);
    // 2e-7 seconds away is outside the tolerance, so a second key is inserted.
    p.upsertKey(1.0000002, 9, KeyInterpolation::linear);
    EXPECT_EQ(p.keyframes.size(), 2u);
}

TEST(AnimProp1, UpsertKeyInsertsInTimeOrderWithResetEases) {
    const struct {
        KeyInterpolation mode;
        double influence;
    } cases[] = {
        {KeyInterpolation::ease, 33.3333}, {KeyInterpolation::linear, 16.6667}, {KeyInterpolation::hold, 16.6667}};
    for (const auto& c : cases) {
        AnimProp1 p{0, {key(4, 1), key(0, 0)}, std::nullopt};
        // Sorted first, so the insert position is checked against a time-ordered list.
        sortKeysByTime(p.keyframes);
        p.upsertKey(2, 7, c.mode);
        ASSERT_EQ(p.keyframes.size(), 3u);
        EXPECT_EQ(p.keyframes[0].time, 0);
        EXPECT_EQ(p.keyframes[1].time, 2);
        EXPECT_EQ(p.keyframes[2].time, 4);
        // The new key's eases depend on its mode: 33.3333 influence for ease, 16.6667 for linear
        // and hold, with zero speed each time.
        EXPECT_EQ(p.keyframes[1].easeIn, (TemporalEase{c.influence, 0}));
        EXPECT_EQ(p.keyframes[1].easeOut, (TemporalEase{c.influence, 0}));
        EXPECT_EQ(p.keyframes[1].interpolation, c.mode);
    }
}

TEST(AnimProp1, SortingIsSafeWithNaNTimes) {
    std::vector<AnimProp1::Key> keys;
    // Every third index, 0 through 39, gets a NaN time: 14 NaN keys among the 40.
    for (int i = 0; i < 40; ++i) keys.push_back(key(i % 3 == 0 ? std::nan("") : 40.0 - i, i));
    sortKeysByTime(keys);
    std::size_t firstNaN = keys.size();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (std::isnan(keys[i].time)) {
            firstNaN = i;
            break;
        }
    // All NaN times must sit at the end, and the rest must ascend.
    for (std::size_t i = firstNaN; i < keys.size(); ++i) EXPECT_TRUE(std::isnan(keys[i].time));
    for (std::size_t i = 1; i < firstNaN; ++i) EXPECT_LE(keys[i - 1].time, keys[i].time);
    // Equal times keep their stored order.
    std::vector<AnimProp1::Key> same{key(1, 10), key(0, 0), key(1, 20)};
    sortKeysByTime(same);
    // The stable sort keeps key(1, 10) ahead of key(1, 20).
    EXPECT_EQ(same[1].value, 10);
    EXPECT_EQ(same[2].value, 20);
}

TEST(AnimProp1, KeyNearTakesTheFirstStoredMatch) {
    AnimProp1 p{0, {key(1.3, 13), key(1.1, 11)}, std::nullopt};
    // A zero tolerance matches nothing even at an exact key time, so a match lies strictly inside
    // the tolerance.
    EXPECT_FALSE(p.keyNear(1.3, 0));
    ASSERT_TRUE(p.keyNear(1.0, 0.5));
    // Both keys lie within 0.5 of 1.0; the first stored, at 1.3, wins though 1.1 is closer.
    EXPECT_EQ(p.keyNear(1.0, 0.5)->value, 13);
    EXPECT_FALSE(p.keyNear(2.0, 0.5));
}

TEST(AnimProp1, ApplyInterpolation) {
    AnimProp1 p{0, {key(0, 0), key(1, 1), key(2, 2)}, std::nullopt};
    const auto before = p;
    p.applyInterpolation(KeyInterpolation::ease, p.keyframes[1].id);
    EXPECT_EQ(p.keyframes[1].interpolation, KeyInterpolation::ease);
    EXPECT_EQ(p.keyframes[1].easeIn, TemporalEase::easy);
    EXPECT_EQ(p.keyframes[1].easeOut, TemporalEase::easy);
    // Easing a key also eases the outgoing side of the key before it, leaving that key's incoming
    // ease linear.
    EXPECT_EQ(p.keyframes[0].interpolation, KeyInterpolation::ease);
    EXPECT_EQ(p.keyframes[0].easeOut, TemporalEase::easy);
    EXPECT_EQ(p.keyframes[0].easeIn, TemporalEase::linear);
    EXPECT_EQ(p.keyframes[2], before.keyframes[2]);

    AnimProp1 h = before;
    h.applyInterpolation(KeyInterpolation::hold, h.keyframes[1].id);
    EXPECT_EQ(h.keyframes[1].interpolation, KeyInterpolation::hold);
    EXPECT_EQ(h.keyframes[1].easeIn, TemporalEase::linear);
    // Hold changes only the key itself; its predecessor stays as it was.
    EXPECT_EQ(h.keyframes[0], before.keyframes[0]);

    AnimProp1 none = before;
    none.applyInterpolation(KeyInterpolation::ease, Uuid::random());
    // An unknown id leaves the property equal to before.
    EXPECT_EQ(none, before);

    // The previous key is found in time order, not stored order.
    AnimProp1 shuffled{0, {key(2, 2), key(0, 0), key(1, 1)}, std::nullopt};
    // Stored index 2 is time 1; its time predecessor is stored index 1 at time 0, while stored
    // index 0 at time 2 is untouched.
    shuffled.applyInterpolation(KeyInterpolation::ease, shuffled.keyframes[2].id);
    EXPECT_EQ(shuffled.keyframes[1].interpolation, KeyInterpolation::ease);
    EXPECT_EQ(shuffled.keyframes[0].interpolation, KeyInterpolation::linear);
}

TEST(AnimProp1, RemoveAllKeysKeepsTheLatestValue) {
    AnimProp1 p{1, {key(2, 9), key(0, 5)}, std::string("time")};
    p.removeAllKeys();
    // The latest key's value, at time 2, becomes the constant; the expression is kept.
    EXPECT_EQ(p.value, 9);
    EXPECT_TRUE(p.keyframes.empty());
    EXPECT_EQ(p.expression, "time");
    AnimProp1 tie{1, {key(2, 9), key(2, 4)}, std::nullopt};
    tie.removeAllKeys();
    // On a time tie the key stored later gives the value.
    EXPECT_EQ(tie.value, 4);
    auto plain = AnimProp1::constant(3);
    plain.removeAllKeys();
    EXPECT_EQ(plain, AnimProp1::constant(3));
}

TEST(AnimProp1, JsonForm) {
    AnimProp1 p{2, {key(0, 1, KeyInterpolation::ease), key(1, 3)}, std::nullopt};
    const Json j = json::toJson(p);
    // A missing expression is left out of the JSON, and interpolation is written as a lowercase
    // name.
    EXPECT_FALSE(j.contains("expression"));
    EXPECT_EQ(j["keyframes"][0]["interpolation"], "ease");
    EXPECT_EQ(json::fromJson<AnimProp1>(j), p);
    p.expression = "wiggle(2, 10)";
    EXPECT_EQ(json::fromJson<AnimProp1>(json::toJson(p)), p);

    EXPECT_EQ(json::fromJson<AnimProp1>(json::parse(R"({"value": 4, "keyframes": []})")), AnimProp1::constant(4));
    EXPECT_EQ(json::fromJson<AnimProp1>(json::parse(R"({"value": 4, "keyframes": [], "expression": null})")),
              AnimProp1::constant(4));
    // The keyframes field is required, and an expression must be a string or null.
    EXPECT_THROW(json::fromJson<AnimProp1>(json::parse(R"({"value": 4})")), json::ReadError);
    EXPECT_THROW(json::fromJson<AnimProp1>(json::parse(R"({"value": 4, "keyframes": [], "expression": 3})")),
                 json::ReadError);

    Json badKey = json::toJson(key(0, 0));
    badKey["interpolation"] = "Ease";
    // Interpolation names are case-sensitive, so "Ease" is rejected.
    EXPECT_THROW(json::fromJson<AnimProp1::Key>(badKey), json::ReadError);
    for (const char* field : {"id", "time", "value", "interpolation", "easeIn", "easeOut"}) {
        Json missing = json::toJson(key(0, 0));
        missing.erase(field);
        EXPECT_THROW(json::fromJson<AnimProp1::Key>(missing), json::ReadError) << field;
    }
}

TEST(AnimProp1, EqualityIsFieldByFieldInStoredOrder) {
    const auto a = key(0, 0), b = key(1, 1);
    // Keys in a different stored order make unequal properties, and a NaN value never equals
    // itself.
    EXPECT_NE((AnimProp1{0, {a, b}, std::nullopt}), (AnimProp1{0, {b, a}, std::nullopt}));
    EXPECT_NE(AnimProp1::constant(std::nan("")), AnimProp1::constant(std::nan("")));
}

TEST(AnimColor, ConstantChannelsAndSetColor) {
    AnimColor c(RGBA{1, 0.5, 0, 1});
    EXPECT_FALSE(c.animates());
    EXPECT_EQ(c.g, AnimProp1::constant(0.5));
    c.g.upsertKey(0, 0.5, KeyInterpolation::linear);
    // Only g has a key, so at time 1 g gets a new linear key while r and a just take the new
    // constant.
    c.setColor({0.2, 0.3, 0.4, 0.5}, 1.0);
    EXPECT_EQ(c.r.value, 0.2);
    EXPECT_TRUE(c.r.keyframes.empty());
    ASSERT_EQ(c.g.keyframes.size(), 2u);
    EXPECT_EQ(c.g.keyframes[1].value, 0.3);
    EXPECT_EQ(c.g.keyframes[1].interpolation, KeyInterpolation::linear);
    EXPECT_EQ(c.g.value, 0.5);
    EXPECT_EQ(c.a.value, 0.5);
    // With no time, even keyed g takes the new constant and no key is added.
    c.setColor({0, 0.9, 0, 1}, std::nullopt);
    EXPECT_EQ(c.g.value, 0.9);
    EXPECT_EQ(c.g.keyframes.size(), 2u);
    EXPECT_EQ(json::fromJson<AnimColor>(json::toJson(c)), c);
}

}  // namespace anim_prop_tests
}  // namespace kavren
