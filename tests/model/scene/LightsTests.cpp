/*
 * Tests how lights are turned into per-layer brightness. `shadeLayer` takes a world point, a
 * surface normal and a list of `LightEval`s and returns a `Shade` whose channels the cases keep
 * between 0 and 2. `evaluateLights` builds that list from a composition's light layers at a given
 * time. The `light` helper builds `LightEval`s directly so that shading is tested on its own.
 * `lightLayer` builds real layers for the `evaluateLights` tests. The last test chains
 * `evaluateLights`, `anchorWorld` and `layerNormal` into `shadeLayer` the way a renderer would.
 */
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "model/animation/Evaluate.h"
#include "model/scene/Camera.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/Lights.h"
#include "model/scene/SeedOffsets.h"
#include "tests/support/NonFinite.h"

namespace kavren {
namespace lights_tests {

using namespace scenetest;

// Builds a `LightEval` without any layer or animation. Direction defaults to +z and the cone to 90
// degrees, which gives spot tests a 45 degree half angle unless a case overrides it. Falloff,
// feather and shadows keep the type's defaults.
LightEval light(LightType type, double intensity, Vec3 position = {}, Vec3 direction = {0, 0, 1},
                RGBA color = RGBA::white) {
    LightEval l;
    l.type = type;
    l.position = position;
    l.direction = direction;
    l.color = color;
    l.intensity = intensity;
    l.coneAngle = 90;
    return l;
}

::testing::AssertionResult shadeNear(const Shade& actual, const Shade& expected, double tolerance = 1e-12) {
    // Compares each channel separately against an absolute tolerance. On failure it prints both
    // triples so that a failing table row shows the whole colour.
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// A 3D light layer at `position` (anchor 0) aiming at `poi`.
Layer lightLayer(LightType type, Vec3 position, Vec3 poi, double intensity = 100) {
    // `sceneLayer` gives the layer anchor 0 and a live range of 0 to 10 s. So the evaluated light
    // position equals `position`, and any time in that range sees the layer.
    Layer layer = sceneLayer(LayerKind::light, true, "light");
    setPosition(layer, position.x, position.y, position.z);
    // The warm colour (1, 0.5, 0.25) lets tests see that `evaluateLights` copies the colour
    // channel by channel.
    LightSettings settings(type, RGBA{1, 0.5, 0.25, 1}, intensity, 0, 0, false);
    // The point of interest is stored as three constant animatable values. `evaluateLights` aims
    // the light from its world position toward this point.
    settings.pointOfInterestX = c(poi.x);
    settings.pointOfInterestY = c(poi.y);
    settings.pointOfInterestZ = c(poi.z);
    layer.light = settings;
    return layer;
}

TEST(ShadeLayer, NoLightsLeaveTheLayerUnchanged) {
    // With an empty list the result is white (1, 1, 1), not black, so a layer with no lights
    // renders unchanged.
    EXPECT_EQ(shadeLayer({1, 2, 3}, {0, 0, -1}, {}), Shade::white);
    EXPECT_EQ(Shade::white, (Shade{1, 1, 1}));
}

// For ambient light each channel is colour × intensity / 100, summed over lights and clamped to at
// most 2. For example, warm at 50 gives 0.5 × (1, 0.5, 0.25) = (0.5, 0.25, 0.125). Negative or NaN
// intensities add 0 instead of making the sum NaN. Negative and NaN colour channels count as 0. A
// channel of 3 only meets the final clamp to 2.
TEST(ShadeLayer, AmbientIntensityAndFinalClamp) {
    struct Case {
        const char* name;
        std::vector<LightEval> lights;
        Shade expected;
    };
    const RGBA warm{1, 0.5, 0.25, 0};
    const std::vector<Case> cases = {
        {"white at 100", {light(LightType::ambient, 100)}, {1, 1, 1}},
        {"white at 300 clamps to 2", {light(LightType::ambient, 300)}, {2, 2, 2}},
        {"two lights summing past 2 clamp",
         {light(LightType::ambient, 150), light(LightType::ambient, 150)},
         {2, 2, 2}},
        {"negative intensity adds nothing", {light(LightType::ambient, -100)}, {0, 0, 0}},
        {"NaN intensity adds nothing", {light(LightType::ambient, kNaN)}, {0, 0, 0}},
        {"NaN intensity beside a full light",
         {light(LightType::ambient, kNaN), light(LightType::ambient, 100)},
         {1, 1, 1}},
        {"colour scales each channel", {light(LightType::ambient, 50, {}, {}, warm)}, {0.5, 0.25, 0.125}},
        {"negative colour clamps to 0", {light(LightType::ambient, 100, {}, {}, RGBA{-1, 0.5, 3, 1})}, {0, 0.5, 2}},
        {"NaN colour clamps to 0", {light(LightType::ambient, 100, {}, {}, RGBA{kNaN, 1, 1, 1})}, {0, 1, 1}},
    };
    // `SCOPED_TRACE` puts the row name into any failure inside the loop.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Ambient light ignores where the surface is and where it faces.
        EXPECT_TRUE(shadeNear(shadeLayer({123, -4, 56}, {1, 1, 1}, row.lights), row.expected));
    }
}

// If any light casts shadows, the summed light is multiplied by 0.72 exactly once. With 100 + 50
// the result is 1.5 × 0.72 = 1.08, whether one light or both cast shadows.
TEST(ShadeLayer, ShadowsDarkenOnce) {
    LightEval a = light(LightType::ambient, 100), b = light(LightType::ambient, 50);
    a.castsShadows = true;
    EXPECT_TRUE(shadeNear(shadeLayer({}, {0, 0, -1}, std::vector{a, b}), {1.5 * 0.72, 1.5 * 0.72, 1.5 * 0.72}));
    b.castsShadows = true;
    EXPECT_TRUE(shadeNear(shadeLayer({}, {0, 0, -1}, std::vector{a, b}), {1.5 * 0.72, 1.5 * 0.72, 1.5 * 0.72}));
    // The darkening comes before the clamp: 3 × 0.72 still clamps to 2.
    LightEval bright = light(LightType::ambient, 300);
    bright.castsShadows = true;
    EXPECT_TRUE(shadeNear(shadeLayer({}, {0, 0, -1}, std::vector{bright}), {2, 2, 2}));
}

// A point light scales its intensity by the cosine between the normalised normal and the direction
// to the light, so a light at (100, 0, −100) gives √0.5. A zero normal is treated as facing −z,
// toward the viewer. Falloff 100 halves the light at distance 100 and quarters it at 300, while 0
// and 0.5 leave it unchanged. A light lying on the surface gives 0.
TEST(ShadeLayer, PointLightLambertAndFalloff) {
    struct Case {
        const char* name;
        Vec3 lightAt;
        Vec3 normal;
        double falloff;
        double expected;
    };
    const double diagonal = std::sqrt(0.5);
    const std::vector<Case> cases = {
        {"straight in front", {0, 0, -100}, {0, 0, -1}, 0, 1},
        {"normal need not be unit", {0, 0, -100}, {0, 0, -7}, 0, 1},
        {"zero normal faces the viewer", {0, 0, -100}, {0, 0, 0}, 0, 1},
        {"behind the layer", {0, 0, 100}, {0, 0, -1}, 0, 0},
        {"at 45 degrees", {100, 0, -100}, {0, 0, -1}, 0, diagonal},
        {"falloff 0.5 means none", {0, 0, -100}, {0, 0, -1}, 0.5, 1},
        {"falloff 100 at 100 halves", {0, 0, -100}, {0, 0, -1}, 100, 0.5},
        {"falloff 100 at 300 quarters", {0, 0, -300}, {0, 0, -1}, 100, 0.25},
        {"on the surface itself", {0, 0, 0}, {0, 0, -1}, 100, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        LightEval l = light(LightType::point, 100, row.lightAt);
        l.falloff = row.falloff;
        const Shade s = shadeLayer({0, 0, 0}, row.normal, std::vector{l});
        EXPECT_TRUE(shadeNear(s, {row.expected, row.expected, row.expected}));
        // Checks that a light at zero distance gives a finite value and not the result of dividing
        // by zero.
        EXPECT_TRUE(std::isfinite(s.r));
    }
}

// The cone angle is the full angle, so a cone of 90 lights up to 45 degrees off axis. Feather is a
// percentage of the half angle taken from its outer edge: with 50 the light fades from 22.5 to 45
// degrees, so at 30 it is 1 − 7.5/22.5. Feather is clamped to 0–100, so 250 behaves as 100 and
// gives 0.5 at 22.5. A cone of 0 or NaN keeps a 0.1 degree half angle.
TEST(ShadeLayer, SpotConeAndFeather) {
    struct Case {
        const char* name;
        double cone, feather, degreesOffAxis, expected;
    };
    const std::vector<Case> cases = {
        {"cone 90 inside", 90, 0, 44.9, 1},
        {"cone 90 outside", 90, 0, 45.1, 0},
        {"cone 90 on axis", 90, 0, 0, 1},
        {"feather 50 before the fade", 90, 50, 20, 1},
        {"feather 50 in the fade", 90, 50, 30, 1 - 7.5 / 22.5},
        {"feather 50 near the edge", 90, 50, 44, 1 - 21.5 / 22.5},
        {"feather 50 outside", 90, 50, 46, 0},
        {"feather above 100 counts as 100", 90, 250, 22.5, 0.5},
        {"negative feather counts as 0", 90, -20, 44, 1},
        {"a feather narrower than 0.0001 degree is a hard edge", 90, 0.0002, 44.99996, 1},
        {"cone 0 keeps a 0.1 degree half angle", 0, 0, 0.05, 1},
        {"cone 0 outside the 0.1 degree half angle", 0, 0, 0.2, 0},
        {"NaN cone keeps a 0.1 degree half angle", kNaN, 0, 0.05, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The direction (0, 0, 5) is not unit length, so the cone test also covers normalising the
        // direction.
        LightEval spot = light(LightType::spot, 100, {0, 0, 0}, {0, 0, 5});
        spot.coneAngle = row.cone;
        spot.coneFeather = row.feather;
        // A surface 100 away at the given angle, facing the light so that lambert is 1.
        const double t = row.degreesOffAxis * std::numbers::pi / 180;
        // The surface point lies 100 from the light in the xz plane. Its normal `p * -1` points
        // straight back at the light, so lambert is 1 and only the cone and feather change the
        // result. With the default falloff, distance has no effect on these expectations.
        const Vec3 p{100 * std::sin(t), 0, 100 * std::cos(t)};
        const Shade s = shadeLayer(p, p * -1.0, std::vector{spot});
        EXPECT_NEAR(s.r, row.expected, 1e-9);
    }
}

// A parallel light uses only its direction. The brightness is the cosine between the reversed,
// normalised direction and the normal. A light at 60 degrees has a z component of 0.5, so it gives
// 0.5. A zero direction is taken as +z.
TEST(ShadeLayer, ParallelLightFollowsItsDirectionOnly) {
    struct Case {
        const char* name;
        Vec3 direction, normal;
        double expected;
    };
    const std::vector<Case> cases = {
        {"head on", {0, 0, 1}, {0, 0, -1}, 1},
        {"direction need not be unit", {0, 0, 9}, {0, 0, -1}, 1},
        {"zero direction points along +z", {0, 0, 0}, {0, 0, -1}, 1},
        {"grazing", {1, 0, 0}, {0, 0, -1}, 0},
        {"from behind", {0, 0, -1}, {0, 0, -1}, 0},
        {"at 60 degrees", {std::sin(std::numbers::pi / 3), 0, 0.5}, {0, 0, -1}, 0.5},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The far-off position and the falloff of 10 would change a point light's result. The
        // expected values for a parallel light show that both are ignored.
        LightEval l = light(LightType::parallel, 100, {1e6, 1e6, 1e6}, row.direction);
        l.falloff = 10;  // ignored by parallel lights
        EXPECT_TRUE(shadeNear(shadeLayer({0, 0, 0}, row.normal, std::vector{l}),
                              {row.expected, row.expected, row.expected}, 1e-12));
    }
}

TEST(ShadeLayer, LightsAddUp) {
    // Ambient 20 adds 0.2 to every channel. The red point light at 50, 10 units in front and
    // head-on, adds 0.5 to red only, so the sum is (0.7, 0.2, 0.2).
    const LightEval ambient = light(LightType::ambient, 20);
    const LightEval point = light(LightType::point, 50, {0, 0, -10}, {}, RGBA{1, 0, 0, 1});
    EXPECT_TRUE(shadeNear(shadeLayer({0, 0, 0}, {0, 0, -1}, std::vector{ambient, point}), {0.7, 0.2, 0.2}));
}

// `evaluateLights` keeps only layers that are visible, live at the time, of the light kind and
// holding light settings. It returns them in layer order. Each rejected layer here fails exactly
// one of these conditions.
TEST(EvaluateLights, SkipsInactiveLightsAndKeepsLayerOrder) {
    Composition comp = sceneComp();
    Layer first = lightLayer(LightType::point, {1, 0, 0}, {0, 0, 100});
    Layer hidden = lightLayer(LightType::point, {2, 0, 0}, {0, 0, 100});
    hidden.visible = false;
    Layer ended = lightLayer(LightType::point, {3, 0, 0}, {0, 0, 100});
    ended.outPoint = 4;
    Layer bare = lightLayer(LightType::point, {4, 0, 0}, {0, 0, 100});
    bare.light.reset();
    Layer solid = lightLayer(LightType::point, {5, 0, 0}, {0, 0, 100});
    solid.kind = LayerKind::solid;
    Layer last = lightLayer(LightType::ambient, {6, 0, 0}, {0, 0, 100});
    comp.layers = {first, hidden, ended, bare, solid, last};

    // Time 4 equals `ended`'s out point, and that layer is expected to be left out, so the out
    // point itself is not live.
    const auto lights = evaluateLights(comp, 4);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0].position, (Vec3{1, 0, 0}));
    EXPECT_EQ(lights[0].type, LightType::point);
    EXPECT_EQ(lights[1].position, (Vec3{6, 0, 0}));
    EXPECT_EQ(lights[1].type, LightType::ambient);
    EXPECT_TRUE(evaluateLights(sceneComp(), 0).empty());
}

TEST(EvaluateLights, ResolvesPositionDirectionAndValues) {
    // The direction is the normalised vector from the position to the point of interest. (0, 300,
    // 400) has length 500, so the direction is (0, 0.6, 0.8).
    Layer layer = lightLayer(LightType::spot, {100, 0, -100}, {100, 300, 300}, 80);
    layer.light->coneAngle = c(30);
    layer.light->coneFeather = c(20);
    layer.light->falloff = c(250);
    // With `castsShadows` unset, the evaluated flag is false.
    layer.light->castsShadows.reset();
    Composition comp = sceneComp();
    comp.layers = {layer};
    const auto lights = evaluateLights(comp, 0);
    ASSERT_EQ(lights.size(), 1u);
    const LightEval& l = lights[0];
    EXPECT_EQ(l.position, (Vec3{100, 0, -100}));
    EXPECT_TRUE(near(l.direction, {0, 0.6, 0.8}, 1e-12));
    EXPECT_EQ(l.color, (RGBA{1, 0.5, 0.25, 1}));
    EXPECT_EQ(l.intensity, 80);
    EXPECT_EQ(l.coneAngle, 30);
    EXPECT_EQ(l.coneFeather, 20);
    EXPECT_EQ(l.falloff, 250);
    EXPECT_FALSE(l.castsShadows);

    comp.layers[0].light->castsShadows = true;
    comp.layers[0].light->intensity = c(-40);  // kept as evaluated; shading does the clamping
    EXPECT_TRUE(evaluateLights(comp, 0)[0].castsShadows);
    EXPECT_EQ(evaluateLights(comp, 0)[0].intensity, -40);

    // A point of interest on the light itself points along +z.
    comp.layers[0].light->pointOfInterestX = c(100);
    comp.layers[0].light->pointOfInterestY = c(0);
    comp.layers[0].light->pointOfInterestZ = c(-100);
    EXPECT_EQ(evaluateLights(comp, 0)[0].direction, (Vec3{0, 0, 1}));
}

// The parent's transform applies to the light's position and to its point of interest. The rig
// sits at x = 500 and is turned 90 degrees about Y. The local (0, 0, −100) lands at (400, 0, 0)
// and the local origin at (500, 0, 0), so the light aims along +x.
TEST(EvaluateLights, ParentCarriesPositionAndPointOfInterest) {
    Layer rig = sceneLayer(LayerKind::nullObject, true, "rig");
    setPosition(rig, 500, 0, 0);
    rig.rotationY = c(90);
    Layer lamp = lightLayer(LightType::spot, {0, 0, -100}, {0, 0, 0});
    lamp.parentID = rig.id;
    Composition comp = sceneComp();
    comp.layers = {lamp, rig};
    const auto lights = evaluateLights(comp, 0);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_TRUE(near(lights[0].position, {400, 0, 0}, 1e-9));
    EXPECT_TRUE(near(lights[0].direction, {1, 0, 0}, 1e-12));
}

// Each animatable light value must draw its wiggle from the layer seed plus its own offset: 31 to
// 37 for the light values, and 1 and 3 for the anchors. Here the wiggle is frequency 4 and
// amplitude 25 at time 2.4.
TEST(EvaluateLights, EachValueUsesItsOwnSeedOffset) {
    const std::vector<SeedOffsetCase> cases = {
        {"point of interest X", 31, 300, [](Layer& l) -> AnimProp1& { return l.light->pointOfInterestX; }},
        {"point of interest Y", 32, 300, [](Layer& l) -> AnimProp1& { return l.light->pointOfInterestY; }},
        {"point of interest Z", 33, 300, [](Layer& l) -> AnimProp1& { return l.light->pointOfInterestZ; }},
        {"intensity", 34, 100, [](Layer& l) -> AnimProp1& { return l.light->intensity; }},
        {"cone angle", 35, 60, [](Layer& l) -> AnimProp1& { return l.light->coneAngle; }},
        {"cone feather", 36, 50, [](Layer& l) -> AnimProp1& { return l.light->coneFeather; }},
        {"falloff", 37, 200, [](Layer& l) -> AnimProp1& { return l.light->falloff; }},
        {"anchor X", 1, 10, [](Layer& l) -> AnimProp1& { return l.anchorX; }},
        {"anchor Z", 3, 10, [](Layer& l) -> AnimProp1& { return l.anchorZ; }},
    };
    expectOwnSeedOffsets(
        cases,
        [] {
            return lightLayer(LightType::spot, {0, 0, -500}, {100, 50, 0});
        },
        4, 25, 2.4,
        [](const Layer& l) {
            Composition comp = sceneComp();
            comp.layers = {l};
            return evaluateLights(comp, 2.4);
        });
    // Pins the named constants to the numbers the table above relies on.
    EXPECT_EQ(seedOffset::lightPointOfInterestX, 31);
    EXPECT_EQ(seedOffset::lightFalloff, 37);
}

// The renderer's road: lights, the layer's anchor and its normal together.
TEST(EvaluateLights, ShadesAThreeDimensionalLayerFacingThePointLight) {
    // The lamp sits 300 in front of the card and aims at it. The card faces −z by default, so
    // lambert is 1 and intensity 100 gives exactly 1.
    Layer lamp = lightLayer(LightType::point, {960, 540, -300}, {960, 540, 0}, 100);
    lamp.light->color = RGBA::white;
    Layer card = sceneLayer(LayerKind::solid, true, "card");
    setPosition(card, 960, 540, 0);
    Composition comp = sceneComp();
    comp.layers = {lamp, card};
    const auto lights = evaluateLights(comp, 0);
    // The anchor's world point and the layer normal are the inputs `shadeLayer` expects for a
    // whole layer.
    EXPECT_TRUE(shadeNear(shadeLayer(anchorWorld(card, comp, 0), layerNormal(card, comp, 0), lights), {1, 1, 1}));
    comp.layers[1].rotationY = c(180);  // now facing away
    EXPECT_TRUE(shadeNear(
        shadeLayer(anchorWorld(comp.layers[1], comp, 0), layerNormal(comp.layers[1], comp, 0), lights), {0, 0, 0}));
}

}  // namespace lights_tests
}  // namespace kavren
