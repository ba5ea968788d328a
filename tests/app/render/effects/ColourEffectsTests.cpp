/*
 * Tests the colour arms of the effect renderer. Most tests set parameters on an ArmFixture, push a
 * single pixel through an arm with throughArm, and compare the premultiplied result with a value
 * worked out by hand. The keying arms are also held to colour tables built from their per-colour
 * entry functions. The LUT arm reads its table from the fixture's cache by path. The last test
 * checks that every arm keeps the extent and leaves transparent pixels at zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GeneratorEffectsTestSupport.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/ColourEffects.h"
#include "app/render/effects/ColourEffectsTable.h"
#include "app/render/effects/KeyingKernels.h"
#include "model/effects/PK.h"

namespace kavren {
namespace colour_effects_tests {

using namespace test;

// The content rectangle handed to every fixture; the pictures here fit inside it.
const ContentRect kContent{0, 0, 4, 4};

// One pixel through an arm.
Pixel throughArm(Image (*arm)(const Image&, const EffectContext&), const ArmFixture& f, const Pixel& p) {
    const Image in = test::picture(1, 1, [&](int, int) { return p; });
    return arm(in, f.ctx()).at(0, 0);
}

// With alpha 1 the premultiplied and straight values are the same, so the rows can be read
// directly.
Pixel opaque(float r, float g, float b) { return {r, g, b, 1}; }

// ---- Levels and curves -------------------------------------------------------------------

TEST(Levels, Mappings) {
    struct Row {
        const char* name;
        double inBlack, inWhite, gamma, outBlack, outWhite;
        Pixel in, want;
    };
    // Inputs sit where the table is exact: on its grid, or inside a straight part of the mapping.
    const std::vector<Row> rows{
        {"input range stretched", 0.2, 0.6, 1, 0, 1, opaque(0.4f, 0.5f, 0.125f), opaque(0.5f, 0.75f, 0)},
        {"output range", 0, 1, 1, 0.2, 0.8, opaque(0.5f, 0, 1), opaque(0.5f, 0.2f, 0.8f)},
        {"gamma 2 lifts a quarter to a half", 0, 1, 2, 0, 1, opaque(0.25f, 0.0625f, 1), opaque(0.5f, 0.25f, 1)},
        {"gamma below the floor acts as 0.05", 0, 1, 0.01, 0, 1, opaque(0.5f, 1, 0), opaque(std::pow(0.5f, 20), 1, 0)},
        {"equal blacks and whites threshold at input black", 0.5, 0.5, 1, 0, 1, opaque(0.25f, 0.75f, 0.5f),
         opaque(0, 1, 0)},
        {"premultiplied colour keeps its alpha",
         0.2,
         0.6,
         1,
         0,
         1,
         {0.2f, 0.2f, 0.2f, 0.5f},
         {0.25f, 0.25f, 0.25f, 0.5f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ArmFixture f(EffectKind::levels, kContent);
        // set returns the fixture, so the calls chain.
        f.set(PK::inBlack, r.inBlack).set(PK::inWhite, r.inWhite).set(PK::gamma, r.gamma);
        f.set(PK::outBlack, r.outBlack).set(PK::outWhite, r.outWhite);
        EXPECT_TRUE(pixelNear(throughArm(applyLevels, f, r.in), r.want, 2e-6));
    }
}

TEST(Levels, FallbacksLeaveThePictureAlone) {
    const Image in = test::picture(3, 3, [](int x, int y) { return noisePixel(x, y, 1); });
    ArmFixture f(EffectKind::levels, kContent);
    // With every parameter at its fallback, the arm hands back the input image itself, which
    // isSameImage tests.
    EXPECT_TRUE(applyLevels(in, f.ctx()).isSameImage(in));
    // Nearly the identity goes through the table, which is then nearly exact.
    f.set(PK::gamma, 1.0000002);
    // A gamma a hair off 1 is no longer the identity, so the picture goes through the table; it
    // must still land within 1e-6 of the input.
    EXPECT_TRUE(imagesNear(applyLevels(in, f.ctx()), in, in.pixels(), 1e-6));
}

TEST(Levels, EntryFunctionMatchesItsDefinition) {
    // The channels are 0.3, 0.9 and NaN; then in black 0.1, in white 0.7, gamma 0.5, out black 0.1
    // and out white 0.9. Red is ((0.3 − 0.1) / 0.6)^(1 / 0.5) × 0.8 + 0.1.
    const auto e = fx::levelsEntry(0.3f, 0.9f, std::nanf(""), 0.1f, 0.7f, 0.5f, 0.1f, 0.9f);
    EXPECT_NEAR(e[0], std::pow(0.2f / 0.6f, 2.0f) * 0.8f + 0.1f, 1e-6);
    EXPECT_NEAR(e[1], 0.9f, 1e-6);  // clamped at input white
    EXPECT_NEAR(e[2], 0.1f, 1e-6);  // NaN counts as 0
    EXPECT_EQ(e[3], 1.0f);
}

TEST(Curves, Mappings) {
    struct Row {
        const char* name;
        std::array<double, 5> y;
        Pixel in, want;
    };
    // Midpoint: √0.25 = 0.5 reads y2 = 0.7, and 0.7² = 0.49. Inverted: √0.25 = 0.5 reads 0.5, and
    // 0.5² = 0.25. Alpha: 0.125 / 0.5 = 0.25 maps to 0.49, and × 0.5 gives 0.245.
    const std::vector<Row> rows{
        // The curve acts on the square root of linear values: 0.25 is its midpoint.
        {"midpoint raised", {0, 0.25, 0.7, 0.75, 1}, opaque(0.25f, 0, 1), opaque(0.49f, 0, 1)},
        {"values above 1 clamp to 1", {1.5, 1.5, 1.5, 1.5, 1.5}, opaque(0.1f, 0.6f, 0.9f), opaque(1, 1, 1)},
        {"values below 0 clamp to 0", {-0.2, -0.2, -0.2, -0.2, -0.2}, opaque(0.1f, 0.6f, 0.9f), opaque(0, 0, 0)},
        {"inverted", {1, 0.75, 0.5, 0.25, 0}, opaque(0, 1, 0.25f), opaque(1, 0, 0.25f)},
        {"alpha kept", {0, 0.25, 0.7, 0.75, 1}, {0.125f, 0, 0, 0.5f}, {0.245f, 0, 0, 0.5f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ArmFixture f(EffectKind::curves, kContent);
        // y0 to y4 are the curve's heights at 0, 0.25, 0.5, 0.75 and 1, as the spline check below
        // confirms.
        f.set(PK::y0, r.y[0]).set(PK::y1, r.y[1]).set(PK::y2, r.y[2]).set(PK::y3, r.y[3]).set(PK::y4, r.y[4]);
        EXPECT_TRUE(pixelNear(throughArm(applyCurves, f, r.in), r.want, 2e-6));
    }
}

TEST(Curves, IdentityReturnsTheImageAndTheSplinePassesThroughItsPoints) {
    const Image in = test::picture(2, 2, [](int x, int y) { return noisePixel(x, y, 4, 0, 2); });
    // The fallback curve is the identity, so the arm returns the input itself.
    EXPECT_TRUE(applyCurves(in, ArmFixture(EffectKind::curves, kContent).ctx()).isSameImage(in));
    const fx::ToneCurve curve({0.1f, 0.4f, 0.3f, 0.9f, 0.8f});
    // Control point i sits at i × 0.25, and the spline meets its height there.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(curve(i * 0.25f), curve.y[std::size_t(i)], 1e-6);
    // Beyond the ends the curve carries on along its end tangents.
    EXPECT_NEAR(curve(1.5f) - curve(1.25f), curve(1.25f) - curve(1.0f), 1e-6);
    // The straight identity curve, extended along its end tangent, maps 2 to 2.
    EXPECT_EQ(fx::ToneCurve({0, 0.25f, 0.5f, 0.75f, 1})(2.0f), 2.0f);
}

// ---- Hue, tint, fill, exposure ---------------------------------------------------------------

TEST(HueSaturation, Mappings) {
    struct Row {
        const char* name;
        double hue, saturation, brightness;
        Pixel in, want;
    };
    // The luminance of (0.8, 0.4, 0.2) with the Rec. 709 weights, which saturation 0 must give on
    // every channel.
    const float L = 0.2126f * 0.8f + 0.7152f * 0.4f + 0.0722f * 0.2f;
    // Hue is turned in degrees, so −120 gives the same result as 240. Brightness adds to each
    // channel. Premultiplied row: 0.5 / 0.5 = 1 red turns to green, plus 0.1 gives (0.1, 1.1,
    // 0.1), and × 0.5 gives (0.05, 0.55, 0.05).
    const std::vector<Row> rows{
        {"120 turns red into green", 120, 1, 0, opaque(1, 0, 0), opaque(0, 1, 0)},
        {"240 turns red into blue", 240, 1, 0, opaque(1, 0, 0), opaque(0, 0, 1)},
        {"-120 turns red into blue", -120, 1, 0, opaque(1, 0, 0), opaque(0, 0, 1)},
        {"greys do not turn", 77, 1, 0, opaque(0.3f, 0.3f, 0.3f), opaque(0.3f, 0.3f, 0.3f)},
        {"saturation 0 gives the luminance", 0, 0, 0, opaque(0.8f, 0.4f, 0.2f), opaque(L, L, L)},
        {"brightness adds", 0, 1, 0.1, opaque(0.5f, 0.2f, 0), opaque(0.6f, 0.3f, 0.1f)},
        {"premultiplied", 120, 1, 0.1, {0.5f, 0, 0, 0.5f}, {0.05f, 0.55f, 0.05f, 0.5f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ArmFixture f(EffectKind::hueSaturation, kContent);
        f.set(PK::hue, r.hue).set(PK::saturation, r.saturation).set(PK::brightness, r.brightness);
        EXPECT_TRUE(pixelNear(throughArm(applyHueSaturation, f, r.in), r.want, 2e-6));
    }
    const Image in = test::picture(2, 2, [](int x, int y) { return noisePixel(x, y, 5); });
    // The fallback parameters give back the input image itself.
    EXPECT_TRUE(applyHueSaturation(in, ArmFixture(EffectKind::hueSaturation, kContent).ctx()).isSameImage(in));
}

TEST(Tint, MapsDarkAndLightToTheTwoColoursAndMixesByAmount) {
    // With the fallbacks, white maps to gold in linear light and black stays black.
    const Pixel gold = img::linearColor(RGBA::gold);
    ArmFixture f(EffectKind::tint, kContent);
    EXPECT_TRUE(pixelNear(throughArm(applyTint, f, opaque(1, 1, 1)), gold, 1e-6));
    EXPECT_TRUE(pixelNear(throughArm(applyTint, f, opaque(0, 0, 0)), opaque(0, 0, 0), 1e-6));
    // A half-covered 0.5 grey is white once un-premultiplied, so it becomes gold × 0.5 at alpha
    // 0.5.
    EXPECT_TRUE(pixelNear(throughArm(applyTint, f, {0.5f, 0.5f, 0.5f, 0.5f}),
                          {gold.r * 0.5f, gold.g * 0.5f, gold.b * 0.5f, 0.5f}, 1e-6));
    // Amount 0.5 mixes the original white and the gold equally.
    f.set(PK::amount, 0.5);
    EXPECT_TRUE(pixelNear(throughArm(applyTint, f, opaque(1, 1, 1)),
                          {(1 + gold.r) / 2, (1 + gold.g) / 2, (1 + gold.b) / 2, 1}, 1e-6));
    const Image in = test::picture(2, 2, [](int x, int y) { return noisePixel(x, y, 6); });
    // An amount this small makes the arm return the input itself.
    f.set(PK::amount, 0.0005);
    EXPECT_TRUE(applyTint(in, f.ctx()).isSameImage(in));
}

TEST(Fill, ReplacesColourInsideTheAlphaAndFadesByOpacity) {
    ArmFixture f(EffectKind::fill, kContent);
    // Red at opacity 0.5 over a pixel of alpha 0.8: the new alpha is 0.8 × 0.5 = 0.4, and red
    // carries that as premultiplied colour, while the original colour is dropped.
    f.setColor("color", {1, 0, 0, 1}).set(PK::opacity, 0.5);
    EXPECT_TRUE(pixelNear(throughArm(applyFill, f, {0.1f, 0.2f, 0.3f, 0.8f}), {0.4f, 0, 0, 0.4f}, 1e-6));
    // A transparent pixel stays exactly transparent.
    EXPECT_EQ(throughArm(applyFill, f, {}), Pixel{});
    const Pixel gold = img::linearColor(RGBA::gold);
    // The fallback fill colour is gold, which replaces an opaque blue completely.
    EXPECT_TRUE(pixelNear(throughArm(applyFill, ArmFixture(EffectKind::fill, kContent), opaque(0, 0, 1)), gold, 1e-6));
}

TEST(Exposure, Mappings) {
    struct Row {
        const char* name;
        double ev, gamma;
        Pixel in, want;
    };
    const std::vector<Row> rows{
        {"one stop doubles", 1, 1, {0.2f, 0.4f, 0.8f, 0.5f}, {0.4f, 0.8f, 1.6f, 0.5f}},
        {"gamma 2 takes the square root", 0, 2, opaque(0.25f, 0.64f, 1), opaque(0.5f, 0.8f, 1)},
        {"gamma 0 acts as 0.05", 0, 0, opaque(0.5f, 1, 0.9f), opaque(std::pow(0.5f, 20), 1, std::pow(0.9f, 20))},
        {"negative colour keeps its sign", 0, 0.5, opaque(-0.5f, 0, 0), opaque(-0.25f, 0, 0)},
        {"exposure before gamma", 2, 2, opaque(0.25f, 0, 0), opaque(1, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ArmFixture f(EffectKind::exposure, kContent);
        f.set(PK::ev, r.ev).set(PK::gamma, r.gamma);
        EXPECT_TRUE(pixelNear(throughArm(applyExposure, f, r.in), r.want, 2e-6));
    }
}

// ---- LUT -------------------------------------------------------------------------------------

LUTCube swapRedAndBlue() {
    // A size-2 table whose entry at (r, g, b) stores (b, g, r). Blue is the outer loop and red the
    // inner one, so entries are written with red changing fastest.
    LUTCube cube;
    cube.dimension = 2;
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) cube.data.insert(cube.data.end(), {float(b), float(g), float(r), 1});
    return cube;
}

TEST(Lut, AppliesTheCachedTableMixedByIntensity) {
    ArmFixture f(EffectKind::lut, kContent);
    // The arm finds its table by looking up this same path string in the fixture's luts cache.
    f.effect.lutPath = "/looks/swap.cube";
    f.luts.emplace("/looks/swap.cube", swapRedAndBlue());
    // Un-premultiplied, (0.8, 0.4, 0) swaps to (0, 0.4, 0.8), and × 0.5 gives (0, 0.2, 0.4).
    EXPECT_TRUE(pixelNear(throughArm(applyLut, f, {0.4f, 0.2f, 0, 0.5f}), {0, 0.2f, 0.4f, 0.5f}, 1e-6));
    f.set(PK::intensity, 0.5);
    // Intensity 0.5 mixes red with its swapped blue halfway, giving (0.5, 0, 0.5).
    EXPECT_TRUE(pixelNear(throughArm(applyLut, f, opaque(1, 0, 0)), opaque(0.5f, 0, 0.5f), 1e-6));
}

TEST(Lut, MissingPathOrTablePassesThePictureThrough) {
    const Image in = test::picture(2, 2, [](int x, int y) { return noisePixel(x, y, 7); });
    struct Row {
        const char* name;
        std::optional<std::string> path;
        bool cached;
    };
    // A missing or empty path, a path never loaded, or a cache with nothing in it each leaves the
    // arm returning the input itself.
    for (const Row& r : std::vector<Row>{{"no path", std::nullopt, true},
                                         {"empty path", "", true},
                                         {"never loaded", "/looks/other.cube", true},
                                         {"nothing cached", "/looks/swap.cube", false}}) {
        SCOPED_TRACE(r.name);
        ArmFixture f(EffectKind::lut, kContent);
        f.effect.lutPath = r.path;
        if (r.cached) f.luts.emplace("/looks/swap.cube", swapRedAndBlue());
        EXPECT_TRUE(applyLut(in, f.ctx()).isSameImage(in));
    }
}

// ---- Keying ----------------------------------------------------------------------------------

// The keyers' per-colour entries as colour tables of 33 (chroma) and 25 (luma) entries a side:
// the plain definitions the keying arms are held to.
Image chromaTable(const Image& in, float kr, float kg, float kb, float t, float s, float p) {
    // The chroma key's entry function sampled on a grid of 33 per side and applied as a table; the
    // luma table below uses 25.
    return fx::applyColourTable(in, fx::buildColourTable(33, [&](float r, float g, float b) {
                                    return fx::chromaKeyEntry(r, g, b, kr, kg, kb, t, s, p);
                                }));
}

Image lumaTable(const Image& in, float low, float high, float s, float v) {
    return fx::applyColourTable(in, fx::buildColourTable(25, [&](float r, float g, float b) {
                                    return fx::lumaKeyEntry(r, g, b, low, high, s, v);
                                }));
}

// Colours on the tables' grids (multiples of 1/32 are on the 33 grid; 1/24 on the 25 grid), and
// some between them.
Image gridColours(int steps) {
    // Channel values are multiples of 1 / steps, folded into 0 to steps by the modulo. Pixels
    // where (x + y) is a multiple of 3 get alpha 0.5 and are premultiplied, so they sit on the
    // grid only once un-premultiplied.
    return test::picture(8, 8, [=](int x, int y) {
        const float a = (x + y) % 3 == 0 ? 0.5f : 1.0f;
        const float r = float((x * 5 + y) % (steps + 1)) / float(steps);
        const float g = float((x * 3 + y * 7) % (steps + 1)) / float(steps);
        const float b = float((x + y * 11) % (steps + 1)) / float(steps);
        return Pixel{r * a, g * a, b * a, a};
    });
}

TEST(ChromaKey, KeysGreenAndKeepsRed) {
    ArmFixture f(EffectKind::chromaKey, kContent);
    // With the fallback parameters, pure green is keyed out completely.
    const Pixel green = throughArm(applyChromaKey, f, opaque(0, 1, 0));
    EXPECT_EQ(green, Pixel{});  // keyed out: no colour left to add onto the layers below
    EXPECT_TRUE(pixelNear(throughArm(applyChromaKey, f, opaque(1, 0, 0)), opaque(1, 0, 0), 1e-6));
    // Despill pulls back green that exceeds red and blue.
    const auto e = fx::chromaKeyEntry(0.5f, 0.9f, 0.25f, 0, 1, 0, 0.1f, 0.05f, 0.6f);
    EXPECT_NEAR(e[1], 0.9f - 0.6f * 0.4f, 1e-6);
    EXPECT_EQ(e[0], 0.5f);
}

TEST(ChromaKey, ArmRunsTheKernelAndAgreesWithTheTable) {
    ArmFixture f(EffectKind::chromaKey, kContent);
    f.set(PK::threshold, 0.3).set(PK::softness, 0.2).set(PK::despill, 0.5);
    const Image onGrid = gridColours(32);
    const Image viaArm = applyChromaKey(onGrid, f.ctx());
    // On grid colours the arm matches the table within rounding, and it matches chromaKeyKernel
    // exactly, with a tolerance of 0.
    EXPECT_TRUE(imagesNear(chromaTable(onGrid, 0, 1, 0, 0.3f, 0.2f, 0.5f), viaArm, onGrid.pixels(), 2e-6));
    EXPECT_TRUE(imagesNear(viaArm, chromaKeyKernel(onGrid, 0, 1, 0, 0.3f, 0.2f, 0.5f), onGrid.pixels(), 0));
    // Between grid points the table interpolates the smooth edge.
    const Image between = test::picture(8, 8, [](int x, int y) { return noisePixel(x, y, 9); });
    // Off the grid the table interpolates across the key's soft edge, so only agreement within
    // 0.05 is required.
    EXPECT_TRUE(imagesNear(chromaTable(between, 0, 1, 0, 0.3f, 0.2f, 0.5f), applyChromaKey(between, f.ctx()),
                           between.pixels(), 0.05));
}

TEST(ChromaKey, KeyColourIsComparedInLinearLight) {
    // A pixel whose linear value is the key's sRGB slot colour decoded is keyed out.
    const RGBA slot{0.2, 0.6, 0.3, 1};
    const Pixel key = img::linearColor(slot);
    ArmFixture f(EffectKind::chromaKey, kContent);
    // The screen colour is stored in sRGB and compared with pixels after decoding, with a
    // tolerance tight enough to tell the two apart.
    f.setColor("screen", slot).set(PK::threshold, 0.01).set(PK::softness, 0.01);
    EXPECT_EQ(throughArm(applyChromaKey, f, key).a, 0.0f);
    // The same numbers read as linear values differ from the decoded key, so that pixel stays
    // opaque.
    EXPECT_EQ(throughArm(applyChromaKey, f, opaque(0.2f, 0.6f, 0.3f)).a, 1.0f);
}

TEST(LumaKey, ArmAgreesWithTheTable) {
    struct Row {
        const char* name;
        double low, high, softness, invert;
    };
    // Invert 1 and 0.6 both count as on, since invert is on above 0.5. The last row sets softness
    // to 0.
    for (const Row& r : std::vector<Row>{{"band", 0.2, 0.6, 0.1, 0},
                                         {"inverted band keeps the outside", 0.2, 0.6, 0.1, 1},
                                         {"softness floor", 0.3, 0.7, 0, 0.6}}) {
        SCOPED_TRACE(r.name);
        ArmFixture f(EffectKind::lumaKey, kContent);
        f.set(PK::low, r.low).set(PK::high, r.high).set(PK::softness, r.softness).set(PK::invert, r.invert);
        const Image onGrid = gridColours(24);
        const Image table = lumaTable(onGrid, float(r.low), float(r.high), float(r.softness), float(r.invert));
        EXPECT_TRUE(imagesNear(table, applyLumaKey(onGrid, f.ctx()), onGrid.pixels(), 2e-6));
    }
}

TEST(LumaKey, InvertKeepsWhatLiesOutsideTheBand) {
    ArmFixture f(EffectKind::lumaKey, kContent);
    // Band from 0.25 to 0.5 with no softness: without invert, the grey inside the band keeps alpha
    // 1 and the grey above it goes to 0.
    f.set(PK::low, 0.25).set(PK::high, 0.5).set(PK::softness, 0.0);
    const Pixel mid = opaque(0.375f, 0.375f, 0.375f), bright = opaque(0.75f, 0.75f, 0.75f);
    EXPECT_NEAR(throughArm(applyLumaKey, f, mid).a, 1.0f, 1e-6);
    EXPECT_NEAR(throughArm(applyLumaKey, f, bright).a, 0.0f, 1e-6);
    // Invert 0.7 is above 0.5 and so on: now the inside grey is removed and the bright one passes
    // unchanged.
    f.set(PK::invert, 0.7);
    EXPECT_NEAR(throughArm(applyLumaKey, f, mid).a, 0.0f, 1e-6);
    EXPECT_TRUE(pixelNear(throughArm(applyLumaKey, f, bright), bright, 1e-6));
    f.set(PK::invert, 0.5);  // not above 0.5: off
    EXPECT_NEAR(throughArm(applyLumaKey, f, mid).a, 1.0f, 1e-6);
}

TEST(ColourArms, ReturnTheInputExtentAndLeaveTransparencyAlone) {
    using Arm = Image (*)(const Image&, const EffectContext&);
    // Every arm except the LUT arm, since that one needs a cached table.
    const std::vector<std::pair<const char*, Arm>> arms{
        {"levels", applyLevels}, {"curves", applyCurves},     {"hue", applyHueSaturation}, {"tint", applyTint},
        {"fill", applyFill},     {"exposure", applyExposure}, {"chroma", applyChromaKey},  {"luma", applyLumaKey}};
    const Image in = test::paddedLayer(3, 2, 2, {0.2f, 0.1f, 0.05f, 0.5f});
    for (const auto& [name, arm] : arms) {
        SCOPED_TRACE(name);
        // One fixture serves every arm, with parameters for several arms set together.
        ArmFixture f(EffectKind::levels, kContent);
        f.set(PK::inWhite, 0.5).set(PK::y2, 0.7).set(PK::hue, 30).set(PK::ev, 1).set(PK::gamma, 1.5);
        const Image out = arm(in, f.ctx());
        EXPECT_EQ(out.extent(), in.extent());
        // The pixels checked here lie outside the layer's coloured area and must stay exactly
        // zero, even where an arm scales or adds to colour.
        EXPECT_EQ(out.at(0, 0), Pixel{});
        EXPECT_EQ(out.at(6, 5), Pixel{});
    }
}

}  // namespace colour_effects_tests
}  // namespace kavren
