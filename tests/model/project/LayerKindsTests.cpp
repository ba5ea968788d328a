/*
 * Checks the JSON text forms and display titles of three enums: LayerKind, LayerBlendMode and
 * TrackMatte. expectRawTextsRoundTrip walks json::allCases for a type and checks that toJson,
 * fromJson and enumFromRaw all agree with rawValue. Later tests pin the case order, the titles and
 * the visual flags. They also show that only exact raw texts are read back, and that any other
 * JSON raises json::ReadError naming the text it refused.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerKinds.h"

namespace kavren {
namespace layer_kinds_tests {

// Works for any enum that allCases, rawValue, toJson, fromJson and enumFromRaw all support. Each
// value must be written as a JSON string equal to its raw text and read back both from that JSON
// and from the bare text.
template <class E>
void expectRawTextsRoundTrip() {
    for (E value : json::allCases<E>()) {
        const std::string raw(json::rawValue(value));
        SCOPED_TRACE(raw);
        const Json written = json::toJson(value);
        ASSERT_TRUE(written.is_string());
        EXPECT_EQ(written.get<std::string>(), raw);
        EXPECT_EQ(json::fromJson<E>(written), value);
        EXPECT_EQ(json::enumFromRaw<E>(raw), value);
    }
}

TEST(LayerKinds, EveryCaseRoundTripsThroughItsRawText) {
    expectRawTextsRoundTrip<LayerKind>();
    expectRawTextsRoundTrip<LayerBlendMode>();
    expectRawTextsRoundTrip<TrackMatte>();
}

TEST(LayerKinds, LayerKindTitlesAndVisuals) {
    struct Case {
        LayerKind kind;
        const char* raw;
        const char* title;
        bool visual;
    };
    const Case cases[] = {
        {LayerKind::footage, "footage", "Footage", true},
        {LayerKind::image, "image", "Image", true},
        {LayerKind::solid, "solid", "Solid", true},
        {LayerKind::text, "text", "Text", true},
        {LayerKind::shape, "shape", "Shape", true},
        {LayerKind::nullObject, "nullObject", "Null", false},
        {LayerKind::adjustment, "adjustment", "Adjustment", true},
        {LayerKind::precomp, "precomp", "Precomp", true},
        {LayerKind::camera, "camera", "Camera", false},
        {LayerKind::light, "light", "Light", false},
    };
    const auto all = json::allCases<LayerKind>();
    // The table must list every case in allCases order, so a new kind that is not added here fails
    // this assertion.
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(all[i], c.kind);
        EXPECT_EQ(json::rawValue(c.kind), c.raw);
        EXPECT_EQ(title(c.kind), c.title);
        // Only null, camera and light are non-visual.
        EXPECT_EQ(isVisual(c.kind), c.visual);
    }
}

TEST(LayerKinds, BlendModeTitlesInPickerOrder) {
    const std::vector<std::pair<LayerBlendMode, const char*>> expected = {
        {LayerBlendMode::normal, "Normal"},         {LayerBlendMode::add, "Add"},
        {LayerBlendMode::multiply, "Multiply"},     {LayerBlendMode::screen, "Screen"},
        {LayerBlendMode::overlay, "Overlay"},       {LayerBlendMode::softLight, "Soft Light"},
        {LayerBlendMode::hardLight, "Hard Light"},  {LayerBlendMode::darken, "Darken"},
        {LayerBlendMode::lighten, "Lighten"},       {LayerBlendMode::colorDodge, "Color Dodge"},
        {LayerBlendMode::colorBurn, "Color Burn"},  {LayerBlendMode::difference, "Difference"},
        {LayerBlendMode::exclusion, "Exclusion"},   {LayerBlendMode::hue, "Hue"},
        {LayerBlendMode::saturation, "Saturation"}, {LayerBlendMode::color, "Color"},
        {LayerBlendMode::luminosity, "Luminosity"}, {LayerBlendMode::subtract, "Subtract"},
    };
    const auto all = json::allCases<LayerBlendMode>();
    // The count is fixed at 18, so a new mode must also be placed in the expected picker order.
    ASSERT_EQ(all.size(), 18u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].second);
        EXPECT_EQ(all[i], expected[i].first);
        EXPECT_EQ(title(all[i]), expected[i].second);
    }
    // Raw texts are the camel-case case names, distinct from the spaced titles.
    EXPECT_EQ(json::rawValue(LayerBlendMode::softLight), "softLight");
    EXPECT_EQ(json::rawValue(LayerBlendMode::colorDodge), "colorDodge");
}

TEST(LayerKinds, TrackMatteTitlesInPickerOrder) {
    const std::vector<std::pair<TrackMatte, const char*>> expected = {
        {TrackMatte::none, "No Track Matte"},          {TrackMatte::alpha, "Alpha Matte"},
        {TrackMatte::alphaInverted, "Alpha Inverted"}, {TrackMatte::luma, "Luma Matte"},
        {TrackMatte::lumaInverted, "Luma Inverted"},
    };
    const auto all = json::allCases<TrackMatte>();
    ASSERT_EQ(all.size(), 5u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].second);
        EXPECT_EQ(all[i], expected[i].first);
        EXPECT_EQ(title(all[i]), expected[i].second);
    }
    // Written as text, never as null.
    EXPECT_EQ(json::toJson(TrackMatte::none), Json("none"));
}

TEST(LayerKinds, TextsThatAreNotRawValuesAreRefused) {
    // enumFromRaw reports an unknown text as nullopt rather than throwing, and accepts only raw
    // texts, not titles.
    EXPECT_EQ(json::enumFromRaw<LayerKind>("Null"), std::nullopt);
    EXPECT_EQ(json::enumFromRaw<LayerBlendMode>("softLight"), LayerBlendMode::softLight);
    struct Case {
        const char* name;
        const char* json;
    };
    // Matching is exact: a title, a different case, padding, an empty string, a number and null
    // all fail.
    const Case kinds[] = {
        {"title", R"("Null")"},   {"upper case", R"("FOOTAGE")"},
        {"padded", R"(" text")"}, {"empty", R"("")"},
        {"number", "3"},          {"null", "null"},
    };
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(json::fromJson<LayerKind>(json::parse(c.json)), json::ReadError);
    }
    const Case modes[] = {
        {"title", R"("Soft Light")"},
        {"lower case", R"("softlight")"},
        {"capitalised", R"("SoftLight")"},
        {"array", R"(["normal"])"},
    };
    for (const auto& c : modes) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(json::fromJson<LayerBlendMode>(json::parse(c.json)), json::ReadError);
    }
    // Even the title of none and a JSON null are refused, since the only accepted form is the raw
    // text.
    const Case mattes[] = {{"title", R"("No Track Matte")"}, {"null", "null"}, {"bool", "false"}};
    for (const auto& c : mattes) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(json::fromJson<TrackMatte>(json::parse(c.json)), json::ReadError);
    }
}

TEST(LayerKinds, TheReadErrorNamesTheOffendingText) {
    try {
        json::fromJson<LayerBlendMode>(json::parse(R"("Soft Light")"));
        FAIL() << "expected a read error";
    } catch (const json::ReadError& e) {
        // The message must quote the bad text, so the value can be found from the error alone.
        EXPECT_NE(std::string(e.what()).find("Soft Light"), std::string::npos) << e.what();
    }
}

}  // namespace layer_kinds_tests
}  // namespace kavren
