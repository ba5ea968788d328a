/*
 * Tests camera and light settings: how the constructors turn their arguments into constant
 * animatable values, round trips through JSON, which keys are required, and which values are
 * refused. It also checks the raw names, titles and case order of the two enums. Both types centre
 * the point of interest using the width and height passed in. The light's optional castsShadows
 * flag is written only when it has a value.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/CameraLightSettings.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace camera_light_settings_tests {

// The arguments are node type, zoom, focal length, focus distance, width and height. The point of
// interest lands at half of each dimension, so 1920 × 1080 gives 960, 540, with z at 0. Aperture
// starts at 5.6 and depth of field is off.
TEST(CameraSettings, InitialiserFillsConstantsAndCentresThePointOfInterest) {
    const CameraSettings c(CameraNodeType::twoNode, 1777.8, 50, 1500, 1920, 1080);
    EXPECT_EQ(c.nodeType, CameraNodeType::twoNode);
    EXPECT_EQ(c.zoom, AnimProp1::constant(1777.8));
    EXPECT_EQ(c.focalLength, AnimProp1::constant(50));
    EXPECT_EQ(c.focusDistance, AnimProp1::constant(1500));
    EXPECT_EQ(c.aperture, AnimProp1::constant(5.6));
    EXPECT_FALSE(c.depthOfField);
    EXPECT_EQ(c.pointOfInterestX, AnimProp1::constant(960));
    EXPECT_EQ(c.pointOfInterestY, AnimProp1::constant(540));
    EXPECT_EQ(c.pointOfInterestZ, AnimProp1::constant(0));
}

// Keyframes and expressions must survive the round trip. The written object has exactly nine keys,
// and removing any one of them makes reading fail.
TEST(CameraSettings, RoundTripsAndRequiresAllNineKeys) {
    CameraSettings c(CameraNodeType::oneNode, 800, 35, 900, 1280, 720);
    c.depthOfField = true;
    c.zoom.upsertKey(2, 1200, KeyInterpolation::ease);
    c.aperture.expression = "wiggle(1, 0.5)";
    const Json j = c.toJson();
    EXPECT_EQ(j.size(), 9u);
    EXPECT_EQ(j["nodeType"], "oneNode");
    EXPECT_EQ(CameraSettings::fromJson(j), c);
    EXPECT_EQ(CameraSettings::fromJson(json::parse(json::serialize(j))), c);

    for (auto it = j.begin(); it != j.end(); ++it) {
        SCOPED_TRACE(it.key());
        Json missing = j;
        missing.erase(it.key());
        EXPECT_THROW(CameraSettings::fromJson(missing), json::ReadError);
    }
}

// nodeType must match the raw text exactly. depthOfField must be a JSON bool, and zoom must be an
// animatable object rather than a bare number. An unknown key is ignored.
TEST(CameraSettings, ReadingRejectsBadValues) {
    const Json good = CameraSettings(CameraNodeType::twoNode, 1, 2, 3, 4, 5).toJson();
    const std::vector<test::KeyEdit> cases = {
        {"one node", "nodeType", "oneNode", true}, {"capitalised", "nodeType", "OneNode", false},
        {"title", "nodeType", "Two-Node", false},  {"empty", "nodeType", "", false},
        {"number", "nodeType", 1, false},          {"dof as number", "depthOfField", 0, false},
        {"zoom as number", "zoom", 800, false},    {"unknown key", "lens", "wide", true},
    };
    test::expectEditsReadOrRefused(good, cases, [](const Json& j) { CameraSettings::fromJson(j); });
}

// The arguments are type, colour, intensity, width, height and castsShadows. Only spot lights
// start with a 40° cone; the other types get 90. Feather 50, falloff 0 and a centred point of
// interest are the same for every type.
TEST(LightSettings, InitialiserConeAngleDependsOnType) {
    const struct {
        LightType type;
        double cone;
    } cases[] = {{LightType::parallel, 90}, {LightType::spot, 40}, {LightType::point, 90}, {LightType::ambient, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(json::rawValue(c.type));
        const LightSettings l(c.type, RGBA{1, 0.9, 0.8, 1}, 100, 1920, 1080, false);
        EXPECT_EQ(l.lightType, c.type);
        EXPECT_EQ(l.color, (RGBA{1, 0.9, 0.8, 1}));
        EXPECT_EQ(l.intensity, AnimProp1::constant(100));
        EXPECT_EQ(l.coneAngle, AnimProp1::constant(c.cone));
        EXPECT_EQ(l.coneFeather, AnimProp1::constant(50));
        EXPECT_EQ(l.falloff, AnimProp1::constant(0));
        EXPECT_EQ(l.pointOfInterestX, AnimProp1::constant(960));
        EXPECT_EQ(l.pointOfInterestY, AnimProp1::constant(540));
        EXPECT_EQ(l.pointOfInterestZ, AnimProp1::constant(0));
        EXPECT_EQ(l.castsShadows, std::optional<bool>(false));
    }
}

// castsShadows is optional. Set to false, it makes a 10-key object; cleared, the key is left out
// and 9 keys remain. Each version reads back equal to what was written.
TEST(LightSettings, CastsShadowsIsWrittenOnlyWhenPresent) {
    const LightSettings made(LightType::point, RGBA::white, 80, 100, 100, false);
    Json j = made.toJson();
    ASSERT_TRUE(j.contains("castsShadows"));
    EXPECT_EQ(j["castsShadows"], false);
    EXPECT_EQ(j.size(), 10u);
    EXPECT_EQ(LightSettings::fromJson(j), made);

    LightSettings absent = made;
    absent.castsShadows.reset();
    Json a = absent.toJson();
    EXPECT_FALSE(a.contains("castsShadows"));
    EXPECT_EQ(a.size(), 9u);
    EXPECT_EQ(LightSettings::fromJson(a), absent);
    // Absent and false are different stored values.
    EXPECT_NE(absent, made);

    // A JSON null reads as absent rather than false, while a string is refused.
    Json nullFlag = j;
    nullFlag["castsShadows"] = nullptr;
    const LightSettings read = LightSettings::fromJson(nullFlag);
    EXPECT_FALSE(read.castsShadows.has_value());
    EXPECT_FALSE(read.castsShadows.value_or(false));

    Json on = j;
    on["castsShadows"] = true;
    EXPECT_EQ(LightSettings::fromJson(on).castsShadows, std::optional<bool>(true));
    on["castsShadows"] = "yes";
    EXPECT_THROW(LightSettings::fromJson(on), json::ReadError);
}

// The loop requires every written key except castsShadows. color is a plain RGBA, so an
// AnimColor's JSON in its place is refused. intensity must be an animatable object rather than a
// bare number.
TEST(LightSettings, RoundTripsAndRequiresTheFirstNineKeys) {
    LightSettings l(LightType::spot, RGBA{0.2, 0.4, 1, 1}, 150, 640, 480, true);
    l.coneFeather.upsertKey(0.5, 10, KeyInterpolation::hold);
    l.falloff.expression = "time";
    const Json j = l.toJson();
    EXPECT_EQ(j["lightType"], "spot");
    EXPECT_EQ(LightSettings::fromJson(j), l);
    EXPECT_EQ(LightSettings::fromJson(json::parse(json::serialize(j))), l);

    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "castsShadows") continue;
        SCOPED_TRACE(it.key());
        Json missing = j;
        missing.erase(it.key());
        EXPECT_THROW(LightSettings::fromJson(missing), json::ReadError);
    }

    const struct {
        const char* name;
        const char* key;
        Json value;
    } bad[] = {
        {"unknown type", "lightType", "area"},
        {"title as type", "lightType", "Spot"},
        {"colour as animatable", "color", AnimColor(RGBA::white).toJson()},
        {"intensity as number", "intensity", 100},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        Json broken = j;
        broken[c.key] = c.value;
        EXPECT_THROW(LightSettings::fromJson(broken), json::ReadError);
    }
}

// title gives the display name and rawValue gives the stored text. enumFromRaw accepts only the
// raw text, so titles such as "Two-Node" and "Point" give nullopt. allCases lists the light types
// in the order parallel, spot, point, ambient.
TEST(CameraLightEnums, TitlesRawValuesAndOrder) {
    EXPECT_EQ(title(CameraNodeType::oneNode), "One-Node");
    EXPECT_EQ(title(CameraNodeType::twoNode), "Two-Node");
    EXPECT_EQ(json::enumFromRaw<CameraNodeType>("twoNode"), CameraNodeType::twoNode);
    EXPECT_EQ(json::enumFromRaw<CameraNodeType>("Two-Node"), std::nullopt);

    const auto all = json::allCases<LightType>();
    const std::vector<LightType> order(all.begin(), all.end());
    EXPECT_EQ(order,
              (std::vector<LightType>{LightType::parallel, LightType::spot, LightType::point, LightType::ambient}));
    const struct {
        LightType type;
        const char* raw;
        const char* title;
    } cases[] = {{LightType::parallel, "parallel", "Parallel"},
                 {LightType::spot, "spot", "Spot"},
                 {LightType::point, "point", "Point"},
                 {LightType::ambient, "ambient", "Ambient"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(json::rawValue(c.type), c.raw);
        EXPECT_EQ(title(c.type), c.title);
        EXPECT_EQ(json::enumFromRaw<LightType>(c.raw), c.type);
    }
    EXPECT_EQ(json::enumFromRaw<LightType>("Point"), std::nullopt);
}

}  // namespace camera_light_settings_tests
}  // namespace kavren
