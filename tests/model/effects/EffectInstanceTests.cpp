/*
 * Tests EffectInstance: creating it from a kind's catalogue spec, reading parameter and colour
 * values at a given time and seed, and reading and writing JSON. make copies every default into a
 * constant animatable value and gives the instance a fresh id. number and color look a key up and
 * return the caller's fallback when it is absent; otherwise they evaluate the stored animation
 * with a seed offset derived from the key. JSON reading requires six keys, treats lutPath as
 * optional and reports the first bad key in field order.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/Evaluate.h"
#include "model/effects/EffectCatalog.h"
#include "model/effects/EffectInstance.h"
#include "model/effects/PK.h"
#include "tests/support/Keys.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace effect_instance_tests {

using kavren::testing::key;

// For every kind, make must give one constant per catalogue parameter, set to its default, and one
// non-animating colour per catalogue colour. The instance must also be enabled, have a non-nil id
// and have no LUT path.
TEST(EffectInstanceMake, FillsEveryControlOfEveryKindWithConstants) {
    for (const auto kind : json::allCases<EffectKind>()) {
        const EffectSpec spec = effectSpec(kind);
        SCOPED_TRACE(spec.name);
        const auto fx = EffectInstance::make(kind);
        EXPECT_EQ(fx.kind, kind);
        EXPECT_EQ(fx.name, spec.name);
        EXPECT_TRUE(fx.enabled);
        EXPECT_FALSE(fx.lutPath.has_value());
        EXPECT_FALSE(fx.id.isNil());
        ASSERT_EQ(fx.params.size(), spec.params.size());
        for (const auto& p : spec.params) {
            ASSERT_TRUE(fx.params.contains(p.key)) << p.key;
            EXPECT_EQ(fx.params.at(p.key), AnimProp1::constant(p.defaultValue)) << p.key;
        }
        ASSERT_EQ(fx.colors.size(), spec.colors.size());
        for (const auto& c : spec.colors) {
            ASSERT_TRUE(fx.colors.contains(c.key)) << c.key;
            EXPECT_EQ(fx.colors.at(c.key), AnimColor(c.color)) << c.key;
            EXPECT_FALSE(fx.colors.at(c.key).animates()) << c.key;
        }
    }
}

TEST(EffectInstanceMake, GaussianBlur) {
    const auto a = EffectInstance::make(EffectKind::gaussianBlur);
    const auto b = EffectInstance::make(EffectKind::gaussianBlur);
    EXPECT_EQ(a.name, "Gaussian Blur");
    ASSERT_EQ(a.params.size(), 1u);
    EXPECT_EQ(a.params.at("radius"), AnimProp1::constant(20));
    EXPECT_TRUE(a.colors.empty());
    // Each make call draws its own id. The two instances are otherwise identical, so their
    // inequality shows that id takes part in equality.
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
}

TEST(EffectInstanceMake, FourColorGradientAndLut) {
    const auto g = EffectInstance::make(EffectKind::fourColorGradient);
    ASSERT_EQ(g.params.size(), 1u);
    EXPECT_EQ(g.params.at("amount"), AnimProp1::constant(1));
    ASSERT_EQ(g.colors.size(), 4u);
    EXPECT_EQ(g.colors.at("c1"), AnimColor(RGBA{0.15, 0.2, 0.4, 1}));
    EXPECT_EQ(g.colors.at("c2"), AnimColor(RGBA{0.85, 0.45, 0.2, 1}));
    EXPECT_EQ(g.colors.at("c3"), AnimColor(RGBA{0.05, 0.05, 0.08, 1}));
    EXPECT_EQ(g.colors.at("c4"), AnimColor(RGBA::gold));

    const auto lut = EffectInstance::make(EffectKind::lut);
    EXPECT_EQ(lut.name, "LUT");
    EXPECT_FALSE(lut.lutPath.has_value());
    EXPECT_EQ(lut.params.at("intensity"), AnimProp1::constant(1));
    EXPECT_TRUE(lut.colors.empty());
}

// number takes a key, time, seed and fallback. A missing key returns the fallback exactly as
// given, even NaN, and the catalogue default of 20 is not used.
TEST(EffectInstanceNumber, MissingKeyGivesTheCallersFallbackNotTheCatalogueDefault) {
    auto fx = EffectInstance::make(EffectKind::gaussianBlur);
    fx.params.erase("radius");
    EXPECT_EQ(fx.number(PK::radius, 0, 0, 7.5), 7.5);
    EXPECT_TRUE(std::isnan(fx.number(PK::radius, 1, 3, std::nan(""))));

    EffectInstance empty = fx;
    empty.params.clear();
    EXPECT_EQ(empty.number(PK::radius, 0, 0, -1), -1);
    // A key another kind declares is just as missing here.
    EXPECT_EQ(EffectInstance::make(EffectKind::glow).number(PK::angle, 0, 0, 33), 33);
}

// A constant comes back unchanged for negative, large and fractional times and for any seed. It is
// not clamped to the catalogue range of 0…1.
TEST(EffectInstanceNumber, ConstantsHoldAtEveryTimeAndSeedAndAreNotClamped) {
    auto fx = EffectInstance::make(EffectKind::fill);
    fx.params["opacity"] = AnimProp1::constant(4.5);  // far outside 0…1
    const struct { double time, seed; } cases[] = {{0, 0}, {-3, 17}, {1e6, 9999}, {2.5, -40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(fx.number(PK::opacity, c.time, c.seed, 0), 4.5);
    }
}

// The keyframes are listed out of time order. The expected values hold the first key's 10 before
// time 0 and the last key's 30 after time 2, with 20 at time 1, halfway between. The base value of
// 20 is not what comes back before the first key.
TEST(EffectInstanceNumber, FollowsKeyframes) {
    auto fx = EffectInstance::make(EffectKind::gaussianBlur);
    fx.params["radius"] = AnimProp1{20, {key(2, 30), key(0, 10)}, std::nullopt};
    const struct {
        const char* name;
        double time, want;
    } cases[] = {{"before", -1, 10}, {"first", 0, 10}, {"middle", 1, 20}, {"last", 2, 30}, {"after", 5, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(fx.number(PK::radius, c.time, 123, -1), c.want);
    }

    // With the first key set to hold, the value stays at 10 until the next key. So time 1.5 gives
    // 10, not the 25 that linear interpolation would give.
    fx.params["radius"] = AnimProp1{0, {key(0, 10, KeyInterpolation::hold), key(2, 30)}, std::nullopt};
    EXPECT_EQ(fx.number(PK::radius, 1.5, 0, -1), 10);
}

// The same expression, stored under two keys, is evaluated with seed + stableSeed(key). With a
// base seed of 812, "amount" and "spin" are each evaluated with their own key-derived seed.
TEST(EffectInstanceNumber, SeedsEachKeyWithItsOwnOffset) {
    auto fx = EffectInstance::make(EffectKind::radialBlur);
    const AnimProp1 wiggly{5, {}, std::string("wiggle(3, 40)")};
    fx.params["amount"] = wiggly;
    fx.params["spin"] = wiggly;
    for (const double t : {0.0, 0.37, 1.9}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(fx.number(PK::amount, t, 812, 0), evaluateProp(wiggly, t, 812 + stableSeed("amount")));
        EXPECT_EQ(fx.number(PK::spin, t, 812, 0), evaluateProp(wiggly, t, 812 + stableSeed("spin")));
    }
}

// color returns the fallback for a key that tint does not declare, and for any key on a kind with
// no colours.
TEST(EffectInstanceColor, MissingKeyGivesTheFallback) {
    const auto fx = EffectInstance::make(EffectKind::tint);
    const RGBA fallback{0.1, 0.2, 0.3, 0.4};
    EXPECT_EQ(fx.color("color", 0, 0, fallback), fallback);
    EXPECT_EQ(EffectInstance::make(EffectKind::gaussianBlur).color("black", 0, 0, fallback), fallback);
}

// Channels stored outside 0…1 come back unchanged at any time and seed. The untouched black
// control returns its catalogue default.
TEST(EffectInstanceColor, ConstantChannelsComeBackUnclamped) {
    auto fx = EffectInstance::make(EffectKind::tint);
    const RGBA wild{-0.5, 1.75, 0.25, 3};
    fx.colors["white"] = AnimColor(wild);
    EXPECT_EQ(fx.color("white", 0, 0, RGBA::clear), wild);
    EXPECT_EQ(fx.color("white", 9.5, 77, RGBA::clear), wild);
    EXPECT_EQ(fx.color("black", 3, 1, RGBA::clear), RGBA::black);
}

// Each channel adds its own fraction to the key's seed. With seed 55, red is evaluated at 55 +
// stableSeed("color") + 0.1, green at +0.2, blue at +0.3 and alpha at +0.4. So the same wiggle
// expression on all four channels is evaluated with four different seeds.
TEST(EffectInstanceColor, EachChannelHasItsOwnSeed) {
    auto fx = EffectInstance::make(EffectKind::fill);
    const AnimProp1 wiggly{0.5, {}, std::string("wiggle(2, 0.3)")};
    fx.colors["color"] = AnimColor(wiggly, wiggly, wiggly, wiggly);
    const double seed = 55;
    const double s = seed + stableSeed("color");
    for (const double t : {0.0, 0.61, 2.2}) {
        SCOPED_TRACE(t);
        const RGBA got = fx.color("color", t, seed, RGBA::clear);
        EXPECT_EQ(got.r, evaluateProp(wiggly, t, s + 0.1));
        EXPECT_EQ(got.g, evaluateProp(wiggly, t, s + 0.2));
        EXPECT_EQ(got.b, evaluateProp(wiggly, t, s + 0.3));
        EXPECT_EQ(got.a, evaluateProp(wiggly, t, s + 0.4));
    }
}

// Writing and then reading must give back an equal instance, including through text. lutPath is
// left out of the JSON while it is unset, and a parameter key the kind does not declare is kept.
TEST(EffectInstanceJson, RoundTripsWithAndWithoutLutPath) {
    auto fx = EffectInstance::make(EffectKind::fourColorGradient);
    fx.enabled = false;
    fx.name = "Sky";
    fx.params["amount"] = AnimProp1{0.5, {key(0, 0), key(1, 1)}, std::string("value * 2")};
    fx.params["stray"] = AnimProp1::constant(-4);  // not declared by the kind; kept
    Json j = fx.toJson();
    EXPECT_FALSE(j.contains("lutPath"));
    EXPECT_EQ(j["kind"], "fourColorGradient");
    EXPECT_EQ(EffectInstance::fromJson(j), fx);
    EXPECT_EQ(EffectInstance::fromJson(json::parse(json::serialize(j))), fx);

    auto lut = EffectInstance::make(EffectKind::lut);
    // A path containing quotes and non-ASCII letters must be written unchanged and read back
    // equal.
    lut.lutPath = "/looks/Teal \"Orange\" ünï.cube";
    j = lut.toJson();
    EXPECT_EQ(j["lutPath"], *lut.lutPath);
    EXPECT_EQ(EffectInstance::fromJson(j), lut);

    // An instance with no parameters must also round-trip, so an empty params object is valid.
    auto bare = EffectInstance::make(EffectKind::mirror);
    bare.params.clear();
    EXPECT_EQ(EffectInstance::fromJson(bare.toJson()), bare);
}

// Each case names one key of a valid tint document, a replacement value, and whether the edited
// document should still be read. Six keys are required and type-checked. Empty params and colours,
// a missing lutPath and unknown keys are all accepted. Each accepted document is also checked to
// have no LUT path.
TEST(EffectInstanceJson, ReadingIsStrictAboutTheSixRequiredKeys) {
    const Json good = EffectInstance::make(EffectKind::tint).toJson();
    const std::vector<test::KeyEdit> cases = {
        {"no id", "id", nullptr, false},
        {"bad id", "id", "not-a-uuid", false},
        {"no kind", "kind", nullptr, false},
        {"unknown kind", "kind", "blur", false},
        {"display name as kind", "kind", "Hue/Saturation", false},
        {"no name", "name", nullptr, false},
        {"name not text", "name", 4, false},
        {"no enabled", "enabled", nullptr, false},
        {"enabled as number", "enabled", 1, false},
        {"no params", "params", nullptr, false},
        {"params as list", "params", Json::array(), false},
        {"bad param value", "params", Json{{"amount", {{"value", "x"}, {"keyframes", Json::array()}}}}, false},
        {"no colors", "colors", nullptr, false},
        {"bad colour", "colors", Json{{"white", 1}}, false},
        {"empty params", "params", Json::object(), true},
        {"empty colors", "colors", Json::object(), true},
        {"no lutPath", "lutPath", nullptr, true},
        {"lutPath not text", "lutPath", 5, false},
        {"unknown key", "extra", Json{{"x", 1}}, true},
    };
    test::expectEditsReadOrRefused(
        good, cases, [](const Json& j) { EXPECT_FALSE(EffectInstance::fromJson(j).lutPath.has_value()); });

    // A JSON null lutPath reads as absent, just like a missing key. A document that is an array
    // rather than an object is refused.
    Json nullPath = good;
    nullPath["lutPath"] = nullptr;
    EXPECT_FALSE(EffectInstance::fromJson(nullPath).lutPath.has_value());
    EXPECT_THROW(EffectInstance::fromJson(Json::array()), json::ReadError);
}

// The document has two faults: enabled is missing and kind is unknown. The error must name kind,
// which comes before enabled in field order.
TEST(EffectInstanceJson, ErrorNamesTheFirstBadKeyInFieldOrder) {
    Json j = EffectInstance::make(EffectKind::tint).toJson();
    j.erase("enabled");
    j["kind"] = "nope";
    EXPECT_TRUE(test::failsAt([&] { EffectInstance::fromJson(j); }, "kind"));
}

}  // namespace effect_instance_tests
}  // namespace kavren
