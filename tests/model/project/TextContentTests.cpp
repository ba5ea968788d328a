/*
 * Tests TextAnimator, a named kind plus seven animatable values for position, opacity, scale and a
 * character range. It also tests TextContent, which holds a string, font, size, a colour kept as
 * four animatable channels, alignment, tracking and an ordered list of animators.
 * TextAnimator::typewriter builds the range end as keyframes that reveal the text over a given
 * duration. JSON reading is strict, reporting errors as a path such as animators[1].kind, while
 * unknown keys are ignored. Equality is checked to include the id and the order of the animators.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/TextContent.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace text_content_tests {

TextAnimator positionAnimator() {
    // Every value is a constant, and each call draws a fresh id.
    return TextAnimator{Uuid::random(),           TextAnimatorKind::position, "Position",
                        AnimProp1::constant(12),  AnimProp1::constant(-4),    AnimProp1::constant(100),
                        AnimProp1::constant(100), AnimProp1::constant(0),     AnimProp1::constant(100),
                        AnimProp1::constant(0)};
}

TextContent sample() {
    auto fade = positionAnimator();
    // Kind and name are plain fields, so the copy keeps the position animator's values under
    // another kind.
    fade.kind = TextAnimatorKind::opacity;
    fade.name = "Opacity";
    fade.opacity.upsertKey(0, 0, KeyInterpolation::linear);
    // A hold key, plus an expression on another property, give the round trip non-default
    // interpolation and text to carry.
    fade.opacity.upsertKey(1, 100, KeyInterpolation::hold);
    fade.rangeOffset.expression = "time * 10";
    // The arguments are string, font name, size, colour, alignment, tracking and animators. The
    // string has a newline and curly quotes, so the round trip covers non-ASCII text.
    TextContent t("Line one\nline \u201Ctwo\u201D", "Helvetica Neue", 96, RGBA{1, 0.5, 0, 1}, TextAlign::center, -2.5,
                  {positionAnimator(), fade, TextAnimator::typewriter(2.4)});
    // Keying the green channel alone works because the constructor split the colour into separate
    // channels.
    t.color.g.upsertKey(0.5, 0.25, KeyInterpolation::ease);
    return t;
}

void expectConstant(const AnimProp1& p, double value) { EXPECT_EQ(p, AnimProp1::constant(value)); }

TEST(TextAnimator, TypewriterRevealsOverTheDuration) {
    // For a usable duration, the range end runs from 0 at time 0 to 100 at the duration, with both
    // keys eased, while every other value stays at its constant default.
    const auto a = TextAnimator::typewriter(2.4);
    EXPECT_EQ(a.kind, TextAnimatorKind::typewriter);
    EXPECT_EQ(a.name, "Typewriter");
    expectConstant(a.positionX, 0);
    expectConstant(a.positionY, 0);
    expectConstant(a.opacity, 100);
    expectConstant(a.scale, 100);
    expectConstant(a.rangeStart, 0);
    expectConstant(a.rangeOffset, 0);
    // The static value is 0; the keys drive the animation.
    EXPECT_EQ(a.rangeEnd.value, 0);
    EXPECT_EQ(a.rangeEnd.expression, std::nullopt);
    ASSERT_EQ(a.rangeEnd.keyframes.size(), 2u);
    const struct { double time, value; } keys[] = {{0, 0}, {2.4, 100}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& k = a.rangeEnd.keyframes[i];
        EXPECT_EQ(k.time, keys[i].time);
        EXPECT_EQ(k.value, keys[i].value);
        EXPECT_EQ(k.interpolation, KeyInterpolation::ease);
        EXPECT_EQ(k.easeIn, TemporalEase::easy);
        EXPECT_EQ(k.easeOut, TemporalEase::easy);
    }
    // Each call gets a new id, so two typewriters built the same way still compare unequal.
    EXPECT_NE(TextAnimator::typewriter(2.4).id, a.id);
}

TEST(TextAnimator, TypewriterWithoutADurationRevealsAtOnce) {
    // Durations of zero, within 5e-8 of it, NaN or infinity each yield a single key at time 0 with
    // value 100. The text then shows at once, and no non-finite time reaches the keyframes.
    const struct {
        const char* name;
        double duration;
    } cases[] = {
        {"zero", 0},
        {"within the key tolerance", 5e-8},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
        {"infinite", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = TextAnimator::typewriter(c.duration);
        ASSERT_EQ(a.rangeEnd.keyframes.size(), 1u);
        EXPECT_EQ(a.rangeEnd.keyframes[0].time, 0);
        EXPECT_EQ(a.rangeEnd.keyframes[0].value, 100);
        EXPECT_EQ(a.rangeEnd.keyframes[0].interpolation, KeyInterpolation::ease);
        // Always saveable.
        EXPECT_NO_THROW(json::serialize(json::toJson(a)));
    }
}

TEST(TextAnimator, JsonRoundTripAndRejections) {
    const auto a = TextAnimator::typewriter(1.5);
    const Json j = json::toJson(a);
    // There are ten keys: id, kind, name and the seven animatable values.
    EXPECT_EQ(j.size(), 10u);
    EXPECT_EQ(j["kind"], "typewriter");
    EXPECT_EQ(json::fromJson<TextAnimator>(j), a);

    for (const char* k : {"id", "kind", "name", "positionX", "positionY", "opacity", "scale", "rangeStart", "rangeEnd",
                          "rangeOffset"}) {
        SCOPED_TRACE(k);
        Json missing = j;
        missing.erase(k);
        // A missing key must fail with an error path naming that key.
        EXPECT_TRUE(test::readFailsAt<TextAnimator>(missing, k));
        Json null = j;
        null[k] = nullptr;
        EXPECT_THROW(json::fromJson<TextAnimator>(null), json::ReadError);
    }
    // Kinds are lowercase raw values; a title, an unknown word or an empty string is refused.
    for (const char* kind : {"Typewriter", "fade", ""}) {
        SCOPED_TRACE(kind);
        Json bad = j;
        bad["kind"] = kind;
        EXPECT_THROW(json::fromJson<TextAnimator>(bad), json::ReadError);
    }
    Json numberName = j;
    numberName["name"] = 1;
    EXPECT_THROW(json::fromJson<TextAnimator>(numberName), json::ReadError);
}

TEST(TextAnimator, EqualityIncludesTheId) {
    const auto a = positionAnimator();
    auto b = a;
    EXPECT_EQ(a, b);
    b.id = Uuid::random();
    EXPECT_NE(a, b);
    b = a;
    // Changing only a static value also breaks equality.
    b.rangeEnd.value = 99;
    EXPECT_NE(a, b);
}

TEST(TextContent, ColourBecomesConstantChannels) {
    // A plain RGBA becomes four constant channels.
    const TextContent t("Hi", "Menlo", 48, RGBA{1, 0.5, 0, 1}, TextAlign::left, 0, {});
    expectConstant(t.color.r, 1);
    expectConstant(t.color.g, 0.5);
    expectConstant(t.color.b, 0);
    expectConstant(t.color.a, 1);
    EXPECT_EQ(t.string, "Hi");
    EXPECT_EQ(t.fontName, "Menlo");
    EXPECT_EQ(t.fontSize, 48);
    EXPECT_TRUE(t.animators.empty());
}

TEST(TextContent, JsonRoundTrip) {
    const auto t = sample();
    const Json j = json::toJson(t);
    EXPECT_EQ(j.size(), 7u);
    // Alignment is written as its lowercase raw value, not its title.
    EXPECT_EQ(j["alignment"], "center");
    EXPECT_EQ(j["animators"].size(), 3u);
    EXPECT_EQ(json::fromJson<TextContent>(j), t);
    EXPECT_EQ(json::fromJson<TextContent>(json::parse(json::serialize(j))), t);

    // Empty text, an empty font, size 0 and a default colour still round trip, and an empty
    // animator list is written as an array rather than left out.
    TextContent bare("", "", 0, RGBA{}, TextAlign::right, 0, {});
    const Json empty = json::toJson(bare);
    EXPECT_TRUE(empty["animators"].is_array());
    EXPECT_EQ(json::fromJson<TextContent>(empty), bare);

    Json extra = j;
    // Unknown keys are ignored on read.
    extra["kerning"] = true;
    EXPECT_EQ(json::fromJson<TextContent>(extra), t);
}

TEST(TextContent, Rejections) {
    const Json good = json::toJson(sample());
    // Each row gives a case name, the key to change, its replacement (nullopt erases the key) and
    // the path the error must name. A plain colour object fails at color.r, inside the colour,
    // rather than at color itself.
    test::expectEachFailsAt<TextContent>(
        good, {
                  {"no string", "string", std::nullopt, "string"},
                  {"no font name", "fontName", std::nullopt, "fontName"},
                  {"no font size", "fontSize", std::nullopt, "fontSize"},
                  {"no colour", "color", std::nullopt, "color"},
                  {"no alignment", "alignment", std::nullopt, "alignment"},
                  {"no tracking", "tracking", std::nullopt, "tracking"},
                  {"no animators", "animators", std::nullopt, "animators"},
                  {"null animators", "animators", Json(nullptr), "animators"},
                  {"alignment by its title", "alignment", Json("Center"), "alignment"},
                  {"alignment unknown", "alignment", Json("justify"), "alignment"},
                  {"font size as text", "fontSize", Json("96"), "fontSize"},
                  {"string as a number", "string", Json(3), "string"},
                  {"colour as a plain colour", "color", Json{{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}, "color.r"},
                  {"animators as an object", "animators", Json::object(), "animators"},
              });
    Json badAnimator = good;
    // A bad kind inside the list is reported with its index.
    badAnimator["animators"][1]["kind"] = "Opacity";
    EXPECT_TRUE(test::readFailsAt<TextContent>(badAnimator, "animators[1].kind"));
}

TEST(TextContent, EqualityComparesEveryField) {
    const auto t = sample();
    EXPECT_EQ(t, t);
    auto tracking = t;
    tracking.tracking = 0;
    EXPECT_NE(tracking, t);
    auto colour = t;
    colour.color.b.value = 0.1;
    EXPECT_NE(colour, t);
    auto order = t;
    // Swapping two animators makes the contents unequal, so order is part of equality.
    std::swap(order.animators[0], order.animators[1]);
    EXPECT_NE(order, t);
}

TEST(TextContent, AlignmentsAndAnimatorKinds) {
    // allCases lists the alignments as left, center, right; titles are capitalised, while JSON
    // uses the raw value.
    const auto aligns = json::allCases<TextAlign>();
    const std::pair<TextAlign, const char*> expected[] = {
        {TextAlign::left, "Left"}, {TextAlign::center, "Center"}, {TextAlign::right, "Right"}};
    ASSERT_EQ(aligns.size(), 3u);
    for (std::size_t i = 0; i < aligns.size(); ++i) {
        SCOPED_TRACE(expected[i].second);
        EXPECT_EQ(aligns[i], expected[i].first);
        EXPECT_EQ(title(aligns[i]), expected[i].second);
        EXPECT_EQ(json::fromJson<TextAlign>(json::toJson(aligns[i])), aligns[i]);
    }
    const std::pair<TextAnimatorKind, const char*> kinds[] = {{TextAnimatorKind::position, "Position"},
                                                              {TextAnimatorKind::opacity, "Opacity"},
                                                              {TextAnimatorKind::scale, "Scale"},
                                                              {TextAnimatorKind::typewriter, "Typewriter"}};
    for (const auto& [kind, text] : kinds) {
        SCOPED_TRACE(text);
        EXPECT_EQ(title(kind), text);
        EXPECT_EQ(json::fromJson<TextAnimatorKind>(json::toJson(kind)), kind);
    }
}

}  // namespace text_content_tests
}  // namespace kavren
