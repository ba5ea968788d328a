/*
 * Checks the generator family of effect arms (grain, fractal noise, turbulent displacement, wave
 * warp, two gradients, light leak and particles) and the fx helpers they are built from. Each test
 * fills an ArmFixture with a kind, a content rectangle, parameters, a time and a seed, then calls
 * an arm with fixture.ctx(). The output is compared with values recomputed from the same building
 * blocks: latticeColour, latticeLuma, waveWarpMap, sunbeams and simulateParticles. Picture rows
 * rise upward, so a content rectangle's top row is its highest y. An arm whose amount or intensity
 * is zero is expected to return its input unchanged, as isSameImage checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GeneratorEffectsTestSupport.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/GeneratorEffects.h"
#include "app/render/effects/GeneratorEffectsNoise.h"
#include "model/effects/PK.h"
#include "model/scene/Particles.h"

namespace kavren {
namespace generator_effects_tests {

using namespace test;

// latticeColour and the other fx helpers give four-lane SIMD values; this turns one into a Pixel
// so it can go through pixelNear or EXPECT_EQ.
Pixel fromLanes(img::simd::f4 v) { return {v[0], v[1], v[2], v[3]}; }

// A plain opaque input, so what the arm generates shows directly in its output.
Image opaqueWhite(int w, int h) {
    return test::picture(w, h, [](int, int) { return Pixel{1, 1, 1, 1}; });
}

// ---- The random field ----------------------------------------------------------------------

TEST(NoiseField, IsFixedOpaqueAndSpreadOverTheUnitRange) {
    // Cells −50 to 49 on both axes make 10,000 cells × 3 channels = 30,000 samples, which is the
    // divisor of the mean below.
    double sum = 0;
    int distinct = 0;
    for (int j = -50; j < 50; ++j)
        for (int i = -50; i < 50; ++i) {
            const auto c = fx::latticeColour(i, j);
            ASSERT_EQ(c[3], 1.0f);
            for (int ch = 0; ch < 3; ++ch) {
                ASSERT_GE(c[ch], 0.0f);
                ASSERT_LT(c[ch], 1.0f);
                sum += c[ch];
            }
            // This counts cells whose red differs from the cell to their right, so at most 9 of
            // the 10,000 pairs may share a red value.
            distinct += c[0] != fx::latticeColour(i + 1, j)[0];
        }
    EXPECT_NEAR(sum / 30000, 0.5, 0.01);
    EXPECT_GT(distinct, 9990);
    // The same cell always gives the same colour: the field is a pure function of (i, j).
    EXPECT_EQ(fromLanes(fx::latticeColour(12345, -678)), fromLanes(fx::latticeColour(12345, -678)));
}

TEST(NoiseField, RowsAreBilinearBetweenLatticePoints) {
    std::vector<float> row(4 * 3);
    // Three RGBA samples (12 floats) along row 7.5, starting at 2.25 and stepping by 0.5. Row 7.5
    // lies midway between lattice rows 7 and 8, hence the 0.5 weight on each row below. Worked for
    // k = 1: u = 2.75, i = 2, wx = 0.75, giving 0.25·cell(2) + 0.75·cell(3) on each of the two
    // rows.
    fx::sampleNoiseRow(2.25, 0.5, 7.5, 3, row.data());
    for (int k = 0; k < 3; ++k) {
        const double u = 2.25 + 0.5 * k;
        const int i = int(std::floor(u));
        const float wx = float(u - i);
        const auto at = [&](int di, int dj) { return fx::latticeColour(i + di, 7 + dj); };
        const auto want = ((at(0, 0) * (1 - wx) + at(1, 0) * wx) + (at(0, 1) * (1 - wx) + at(1, 1) * wx)) * 0.5f;
        EXPECT_TRUE(
            pixelNear(Pixel{row[4 * k], row[4 * k + 1], row[4 * k + 2], row[4 * k + 3]}, fromLanes(want), 1e-6));
    }
}

// ---- Noise ---------------------------------------------------------------------------------

Image grain(double time, double seed, bool monochrome) {
    // The content covers the whole 12 × 10 picture, and amount 1 over opaque white makes the
    // output equal the grain itself.
    ArmFixture f(EffectKind::noise, {0, 0, 12, 10});
    f.set(PK::amount, 1).set(PK::monochrome, monochrome ? 1 : 0);
    f.time = time, f.seed = seed;
    return applyNoise(opaqueWhite(12, 10), f.ctx());
}

TEST(Noise, GrainIsTheSameForEveryCallAndLayerAndSlidesWithTime) {
    const Image first = grain(0, 17, false);
    EXPECT_TRUE(imagesNear(grain(0, 17, false), first, first.pixels(), 0));
    // A different seed gives the identical picture.
    EXPECT_TRUE(imagesNear(grain(0, 4321, false), first, first.pixels(), 0));  // takes no seed
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // At time 0 the grain is the lattice read at whole pixel coordinates, with no
            // interpolation.
            EXPECT_TRUE(pixelNear(first.at(x, y), fromLanes(fx::latticeColour(x, y)), 1e-6));
            // Two seconds later the same grain has moved by (74, 37) pixels.
            EXPECT_TRUE(pixelNear(grain(2, 17, false).at(x, y), fromLanes(fx::latticeColour(x - 74, y - 37)), 1e-6));
            // One second later by (37, 18.5): halfway between two lattice rows.
            const auto half = (fx::latticeColour(x - 37, y - 19) + fx::latticeColour(x - 37, y - 18)) * 0.5f;
            // The shift of 37 pixels per second in x and 18.5 in y makes each sample land on a
            // whole column, or on the midpoint of two rows.
            EXPECT_TRUE(pixelNear(grain(1, 17, false).at(x, y), fromLanes(half), 1e-6));
        }
}

TEST(Noise, MonochromeAmountAndAlpha) {
    const Image grey = grain(0.3, 0, true);
    const Pixel p = grey.at(3, 4);
    // In monochrome mode all three channels are equal.
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);

    const Image layer = test::paddedLayer(4, 4, 3, {0.2f, 0.3f, 0.4f, 0.5f});
    ArmFixture f(EffectKind::noise, {3, 3, 4, 4});
    f.set(PK::amount, 0);
    // Amount 0 returns the input itself.
    EXPECT_TRUE(applyNoise(layer, f.ctx()).isSameImage(layer));
    f.set(PK::amount, 0.5).set(PK::monochrome, 0);
    const Image out = applyNoise(layer, f.ctx());
    EXPECT_EQ(out.extent(), layer.extent());
    // Pixel (1, 1) lies in the transparent border and stays transparent.
    EXPECT_EQ(out.at(1, 1), Pixel{});
    const auto g = fx::latticeColour(4, 5);
    // Worked for red: the premultiplied 0.2 keeps (1 − 0.5) of itself, and grain·0.5 is added
    // scaled by the layer's alpha 0.5, so 0.2·0.5 + g·0.25. Alpha stays at 0.5.
    EXPECT_TRUE(pixelNear(out.at(4, 5), {0.1f + g[0] * 0.25f, 0.15f + g[1] * 0.25f, 0.2f + g[2] * 0.25f, 0.5f}, 1e-6));
}

// ---- Fractal noise -------------------------------------------------------------------------

Image fractal(double complexity, double evolution, double time) {
    ArmFixture f(EffectKind::fractalNoise, {0, 0, 16, 12});
    f.set(PK::complexity, complexity).set(PK::evolution, evolution);
    f.time = time;
    // The content covers the whole 16 × 12 picture, which is filled with noisePixel.
    return applyFractalNoise(test::picture(16, 12, [](int x, int y) { return noisePixel(x, y, 2); }), f.ctx());
}

// Complexity below 1 gives one octave and above 6 gives six. 3.5 rounds half away from zero to 4,
// and NaN renders the same as 4.
TEST(FractalNoise, ComplexityIsHeldToOneToSixOctaves) {
    const IRect all{0, 0, 16, 12};
    EXPECT_TRUE(imagesNear(fractal(0, 0, 0), fractal(1, 0, 0), all, 0));
    EXPECT_TRUE(imagesNear(fractal(9, 0, 0), fractal(6, 0, 0), all, 0));
    EXPECT_TRUE(imagesNear(fractal(3.5, 0, 0), fractal(4, 0, 0), all, 0));  // half away from zero
    EXPECT_TRUE(imagesNear(fractal(std::nan(""), 0, 0), fractal(4, 0, 0), all, 0));
    // Neighbouring octave counts must differ; the sixth octave is checked against a tolerance ten
    // times tighter than the second.
    EXPECT_FALSE(imagesNear(fractal(1, 0, 0), fractal(2, 0, 0), all, 1e-3));
    EXPECT_FALSE(imagesNear(fractal(5, 0, 0), fractal(6, 0, 0), all, 1e-4));
}

TEST(FractalNoise, EvolutionAdvancesOneUnitASecond) {
    const IRect all{0, 0, 16, 12};
    // Time 1.5 with evolution 0 renders exactly as evolution 1.5 at time 0.
    EXPECT_TRUE(imagesNear(fractal(4, 0, 1.5), fractal(4, 1.5, 0), all, 0));
    EXPECT_FALSE(imagesNear(fractal(4, 0, 0), fractal(4, 0, 1.5), all, 1e-3));
}

TEST(FractalNoise, GreyInsideTheLayersAlpha) {
    const Image in = test::picture(8, 8, [](int x, int y) { return noisePixel(x, y, 3); });
    // The expected grey is the lattice luma pushed away from 0.5 by the factor 1.2, then
    // premultiplied by the input alpha. Worked: a luma of 0.75 gives (0.25·1.2 + 0.5)·a = 0.8·a.
    const Image out = fractalNoise(in, 1.2, 0, 1, 1, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Pixel p = out.at(x, y), q = in.at(x, y);
            const float v = ((fx::latticeLuma(x, y) - 0.5f) * 1.2f + 0.5f) * q.a;
            EXPECT_TRUE(pixelNear(p, {v, v, v, q.a}, 1e-6));
        }
    // Contrast 0 leaves only mid grey, lifted by nothing.
    const Pixel flat = fractalNoise(in, 0, 0.3, 2, 6, 5).at(2, 3);
    EXPECT_TRUE(
        pixelNear(flat, {0.5f * in.at(2, 3).a, 0.5f * in.at(2, 3).a, 0.5f * in.at(2, 3).a, in.at(2, 3).a}, 1e-6));
    // A zero fourth argument gives a transparent pixel.
    EXPECT_EQ(fractalNoise(in, 1, 0, 0, 4, 0).at(2, 3), Pixel{});
}

// ---- Turbulent displace --------------------------------------------------------------------

TEST(TurbulentDisplace, SizeBelowFourActsAsFourAndAmountZeroChangesNothing) {
    // A 6 × 6 layer with a 20-pixel border makes a 46 × 46 picture with the content at (20, 20).
    const Image layer = test::paddedLayer(6, 6, 20, {0.5f, 0.25f, 0.1f, 1});
    // b is copied from a before either is changed, so the two fixtures differ only in size.
    ArmFixture a(EffectKind::turbulentDisplace, {20, 20, 6, 6}), b = a;
    a.set(PK::size, 1);
    b.set(PK::size, 4);
    const Image out = applyTurbulentDisplace(layer, a.ctx());
    // Size 1 renders identically to size 4, yet that output differs visibly from the input.
    EXPECT_TRUE(imagesNear(out, applyTurbulentDisplace(layer, b.ctx()), layer.pixels(), 0));
    EXPECT_FALSE(imagesNear(out, layer, layer.pixels(), 0.01));
    // Displacement reaches at most about half the amount (30) from the layer.
    for (int x = 0; x < 46; ++x) EXPECT_EQ(out.at(x, 2), Pixel{});
    a.set(PK::amount, 0);
    EXPECT_TRUE(applyTurbulentDisplace(layer, a.ctx()).isSameImage(layer));
}

TEST(TurbulentDisplace, EvolutionAdvancesTwentyUnitsASecond) {
    const Image layer = test::picture(20, 20, [](int x, int y) { return noisePixel(x, y, 4); });
    ArmFixture a(EffectKind::turbulentDisplace, {0, 0, 20, 20}), b = a;
    a.time = 0.5;
    b.set(PK::evolution, 10);
    // 20 units a second × 0.5 s = the explicit evolution of 10.
    EXPECT_TRUE(
        imagesNear(applyTurbulentDisplace(layer, a.ctx()), applyTurbulentDisplace(layer, b.ctx()), layer.pixels(), 0));
}

// ---- Wave warp -----------------------------------------------------------------------------

TEST(WaveWarp, MapBytes) {
    struct Row {
        const char* name;
        int width, height;
        double frequency, phase, angle;
        int x, y;
        int red;
    };
    // Maps a wave angle in radians to the red byte the map should hold: sin −1 gives 0, 0 gives
    // 127, and 1 gives 255.
    const auto redAt = [](double v) { return int((0.5 + 0.5 * std::sin(v)) * 255.0); };
    // The argument to redAt is the content coordinate × frequency × 0.04 rad. The map is 256
    // columns wide whatever the content size, so map column 64 of a 512-wide content is content x
    // 128, and map row 40 of a 512-tall content is content y 80.
    const std::vector<Row> rows{
        {"origin at phase 0", 256, 100, 2, 0, 0, 0, 0, 127},
        {"phase 90 is the crest", 256, 100, 2, 90, 0, 0, 0, 255},
        {"phase 270 is the trough", 256, 100, 2, 270, 0, 0, 0, 0},
        {"along x at angle 0", 256, 100, 2, 0, 0, 10, 200, redAt(10 * 2 * 0.04)},
        {"along y at angle 90", 256, 512, 1, 0, 90, 77, 40, redAt(80 * 0.04)},
        {"content size scales the waves", 512, 100, 1, 0, 0, 64, 0, redAt(128 * 0.04)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto bytes = fx::waveWarpMap(r.width, r.height, r.frequency, r.phase, r.angle);
        // The map is always 256 × 256 RGBA. Green and blue stay at 128 and alpha at 255, so only
        // red carries the wave.
        ASSERT_EQ(bytes.size(), 256u * 256 * 4);
        // Bytes are row-major, with 4 bytes per map pixel.
        const std::uint8_t* p = &bytes[(std::size_t(r.y) * 256 + std::size_t(r.x)) * 4];
        EXPECT_EQ(int(p[0]), r.red);
        EXPECT_EQ(int(p[1]), 128);
        EXPECT_EQ(int(p[2]), 128);
        EXPECT_EQ(int(p[3]), 255);
    }
}

TEST(WaveWarp, MapIsReadAsDataAndMovesHorizontally) {
    // A content 256 wide reads one map column per pixel. Frequency 0 and phase 30 give every map
    // pixel red = floor(0.75 · 255) = 191: a read 16 · (191 − 128) / 255 pixels to the right.
    const int pad = 20;
    // Red rises by 1/512 per column and green by 1/64 per row, so a horizontal move shows in red
    // alone.
    const Image ramp = img::test::makeImage({0, 0, 256 + 2 * pad, 8 + 2 * pad}, [](int x, int y) {
        return Pixel{float(x) / 512, float(y) / 64, 0, 1};
    });
    ArmFixture f(EffectKind::waveWarp, {double(pad), double(pad), 256, 8});
    f.set(PK::frequency, 0).set(PK::phase, 30);
    const Image out = applyWaveWarp(ramp, f.ctx());
    // About 3.95 pixels, which raises red by dx/512 at every checked pixel.
    const float dx = 16.0f * (191 - 128) / 255.0f;
    // The loop also visits the rows of the border above and below the content, and these move by
    // the same amount.
    for (int y = 0; y < 8 + 2 * pad; y += 5)
        for (int x = 0; x < 256; x += 7) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_TRUE(pixelNear(out.at(x, y), {(float(x) + dx) / 512, float(y) / 64, 0, 1}, 1e-5));
        }
    f.set(PK::amplitude, 0);
    // Amplitude 0 returns the input itself.
    EXPECT_TRUE(applyWaveWarp(ramp, f.ctx()).isSameImage(ramp));
}

TEST(WaveWarp, WavesRunAlongTheAngle) {
    // At angle 90 the map changes down the screen only, so each row moves by one amount.
    const Image ramp = test::picture(80, 40, [](int x, int) { return Pixel{float(x) / 80, 0, 0, 1}; });
    ArmFixture f(EffectKind::waveWarp, {0, 0, 80, 40});
    f.set(PK::angle, 90);
    const Image out = applyWaveWarp(ramp, f.ctx());
    for (int y = 0; y < 40; ++y) {
        const float shift = out.at(30, y).r - ramp.at(30, y).r;
        // Within a row, every pixel from x 20 to 59 moves by the amount measured at x 30.
        for (int x = 20; x < 60; ++x) EXPECT_NEAR(out.at(x, y).r - ramp.at(x, y).r, shift, 1e-5);
    }
    // Rows 5 and 25 move by different amounts, so the wave really varies down the picture.
    EXPECT_GT(std::fabs(out.at(30, 5).r - out.at(30, 25).r), 0.01);
}

// ---- Gradients -----------------------------------------------------------------------------

TEST(GradientRamp, RunsFromColourAToColourBInsideTheContent) {
    // An opaque picture 8 × 14; the content (2, 3, 4, 8) is its middle.
    const Image in = test::picture(8, 14, [](int x, int) { return Pixel{1, 1, 1, x == 3 ? 0.5f : 1.0f}; });
    // Start and end points are fractions of the content; t is the expected blend from colour a to
    // colour b at pixel (x, y).
    struct Row {
        const char* name;
        double sx, sy, ex, ey;
        int x, y;
        double t;
    };
    // The content spans x 2–5 and y 3–10, with its top at y 10. The top row's pixel centre lies
    // 0.5 of 8 rows below the top, so t = 0.5/8. Across, x 4 has its centre 2.5 of 4 columns in.
    // Pixels before the start clamp to t 0. With start and end at one point, x 3 (centre 3.5) gets
    // a and x 4 (centre 4.5) gets b.
    const std::vector<Row> rows{
        {"fallback runs down: top row", 0.5, 0, 0.5, 1, 2, 10, 0.5 / 8},
        {"fallback runs down: bottom row", 0.5, 0, 0.5, 1, 4, 3, 7.5 / 8},
        {"across", 0, 0.5, 1, 0.5, 4, 6, 2.5 / 4},
        {"extended before the start", 0.5, 0.5, 0.5, 1, 2, 9, 0},
        {"one point: a before it", 0.5, 0.5, 0.5, 0.5, 3, 7, 0},
        {"one point: b from it on", 0.5, 0.5, 0.5, 0.5, 4, 7, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ArmFixture f(EffectKind::gradientRamp, {2, 3, 4, 8});
        f.set(PK::startX, r.sx).set(PK::startY, r.sy).set(PK::endX, r.ex).set(PK::endY, r.ey);
        const RGBA a = RGBA::black, b = RGBA::gold;
        // The blend is made between the two straight colours, converted by linearColor, and then
        // premultiplied by the input alpha, which is 0.5 in column 3.
        const Pixel want =
            img::linearColor({a.r + (b.r - a.r) * r.t, a.g + (b.g - a.g) * r.t, a.b + (b.b - a.b) * r.t, 1});
        const float alpha = in.at(r.x, r.y).a;
        const Image out = applyGradientRamp(in, f.ctx());
        EXPECT_TRUE(pixelNear(out.at(r.x, r.y), {want.r * alpha, want.g * alpha, want.b * alpha, alpha}, 1e-6));
        // (1, 5) lies left of the content.
        EXPECT_EQ(out.at(1, 5), Pixel{});   // the border is not painted
        EXPECT_EQ(out.at(3, 11), Pixel{});  // above the content
    }
}

TEST(FourColorGradient, CornersTakeTheirColours) {
    const RGBA c1{1, 0, 0, 1}, c2{0, 1, 0, 1}, c3{0, 0, 1, 1}, c4{1, 1, 1, 1};
    // The content is 56 × 56 and is painted in 28 × 28 cells, each 2 pixels square.
    ArmFixture f(EffectKind::fourColorGradient, {0, 0, 56, 56});
    f.setColor("c1", c1).setColor("c2", c2).setColor("c3", c3).setColor("c4", c4);
    const Image out = applyFourColorGradient(opaqueWhite(56, 56), f.ctx());
    const auto lerp = [](const RGBA& a, const RGBA& b, double t) {
        return RGBA{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    // Each cell takes the colour at its centre: across by v from c1 to c2 and from c3 to c4, then
    // down by u between the two results. This puts c1 at the top left, c2 at the top right, c3 at
    // the bottom left and c4 at the bottom right.
    const auto cell = [&](int j, int i) {
        const double v = (j + 0.5) / 28, u = (i + 0.5) / 28;
        return img::linearColor(lerp(lerp(c1, c2, v), lerp(c3, c4, v), u));
    };
    struct Row {
        const char* name;
        int x, y, j, i;
    };
    for (const Row& r : std::vector<Row>{{"top left", 0, 55, 0, 0},
                                         {"top right", 55, 55, 27, 0},
                                         {"bottom left", 0, 0, 0, 27},
                                         {"bottom right", 55, 0, 27, 27},
                                         {"cells are two pixels wide", 3, 52, 1, 1}}) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(pixelNear(out.at(r.x, r.y), cell(r.j, r.i), 1e-6));
    }
    // Amount mixes with the layer.
    f.set(PK::amount, 0.25);
    const Pixel mixed = applyFourColorGradient(opaqueWhite(56, 56), f.ctx()).at(0, 55), c = cell(0, 0);
    // Over opaque white, amount 0.25 gives 0.75·1 + 0.25·cell colour in each channel.
    EXPECT_TRUE(pixelNear(mixed, {0.75f + 0.25f * c.r, 0.75f + 0.25f * c.g, 0.75f + 0.25f * c.b, 1}, 1e-6));
}

TEST(FourColorGradient, NarrowContentPaintsATwoPixelCanvasFromItsTopLeftCorner) {
    const Image in = opaqueWhite(6, 8);
    // The content is one pixel wide at x 2 and spans rows 2–5. The canvas it is painted on is two
    // pixels wide, columns 2 and 3.
    ArmFixture f(EffectKind::fourColorGradient, {2, 2, 1, 4});
    const Image out = applyFourColorGradient(in, f.ctx());
    EXPECT_EQ(out.at(1, 4), Pixel{});       // left of the content: no canvas there
    EXPECT_EQ(out.at(3, 4).a, 1.0f);        // the canvas's second column
    EXPECT_NE(out.at(3, 4), out.at(2, 4));  // in its own cell
    EXPECT_EQ(out.at(4, 4), Pixel{});       // beyond the canvas
    EXPECT_EQ(out.at(2, 6), Pixel{});       // above the content's top
    EXPECT_EQ(out.at(2, 5).a, 1.0f);
}

// ---- Light leak ----------------------------------------------------------------------------

TEST(LightLeak, OnlyEverBrightens) {
    const Image in = test::picture(40, 30, [](int x, int y) { return noisePixel(x, y, 5); });
    ArmFixture f(EffectKind::lightLeak, {5, 5, 30, 20});
    // The leak is only added, so in every channel and everywhere in the picture the output is
    // never below the input, and alpha is never above 1.
    const Image out = applyLightLeak(in, f.ctx());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const Pixel p = out.at(x, y), q = in.at(x, y);
            ASSERT_GE(p.r, q.r);
            ASSERT_GE(p.g, q.g);
            ASSERT_GE(p.b, q.b);
            ASSERT_GE(p.a, q.a);
            ASSERT_LE(p.a, 1.0f);
        }
    f.set(PK::intensity, 0);
    // Intensity 0 returns the input itself.
    EXPECT_TRUE(applyLightLeak(in, f.ctx()).isSameImage(in));
}

TEST(LightLeak, IntensityThreeAddsFullBeamsOfStrengthOnePointSixFiveAndTheWash) {
    const Image in = test::picture(40, 30, [](int x, int y) { return noisePixel(x, y, 6, 0, 0.5f); });
    const ContentRect content{5, 5, 30, 20};
    ArmFixture f(EffectKind::lightLeak, content);
    f.set(PK::intensity, 3).set(PK::centerX, 0.25).set(PK::centerY, 0.5).set(PK::angle, 70);
    const Image out = applyLightLeak(in, f.ctx());
    const double warm = 0.8;
    // warm is not set on the fixture; the expected value uses 0.8 as its fallback. Worked: k =
    // linearColor(1, 0.76, 0.22).
    const Pixel k = img::linearColor({1, 0.72 + 0.2 * (1 - warm), 0.15 + 0.35 * (1 - warm), 1});
    // Centre x = 5 + 0.25·30 = 12.5. The content's top is at y 25, so centre y = 25 − 0.5·20 = 15.
    const Vec2 centre{5 + 0.25 * 30, 25 - 0.5 * 20};
    // The beams are rebuilt directly, with strength 1.65 and the angle 70 passed as 70/140 = 0.5.
    const Image beams = fx::sunbeams(in.extent(), centre, k, 1.2, 30, 1.65, 70 / 140.0);
    EXPECT_GT(beams.at(int(centre.x), int(centre.y)).a, 0.5f);
    // wash = 0.36·0.8 = 0.288.
    const float wash = float(0.36 * warm);
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 40; x += 3) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const Pixel q = in.at(x, y), b = beams.at(x, y);
            // The beams are added first and alpha is clamped to 1; the wash is then added on top
            // and alpha is clamped again.
            Pixel lit{q.r + b.r, q.g + b.g, q.b + b.b, std::min(q.a + b.a, 1.0f)};
            lit = {lit.r + k.r * wash, lit.g + k.g * wash, lit.b + k.b * wash, std::min(lit.a + wash, 1.0f)};
            EXPECT_TRUE(pixelNear(out.at(x, y), lit, 1e-5));
        }
}

// ---- Particles -----------------------------------------------------------------------------

TEST(Particles, DrawsDotsInTheParticleColourOverTheLayer) {
    // Birth rate 0.5 at time 1: one particle, born at 0, halfway through its life (alpha 0.5).
    const ContentRect content{10, 10, 200, 150};
    ArmFixture f(EffectKind::particles, content);
    // Birth rate 0.5, velocity 20, no gravity, and a colour whose own alpha is 0.8.
    f.set(PK::birthRate, 0.5).set(PK::velocity, 20).set(PK::gravity, 0).setColor("color", {0.93, 0.72, 0.28, 0.8});
    f.time = 1, f.seed = 42;
    const Image in = test::paddedLayer(200, 150, 10, {0, 0, 0.2f, 1});
    const Image out = applyParticles(in, f.ctx());
    EXPECT_EQ(out.extent(), in.extent());
    // The same simulation rerun by hand: time 1, content 200 × 150, and seed 42 + 1.
    const auto dots = simulateParticles(1, 200, 150, 0.5, 2, 20, 0, 30, 8, 0.5, 0.6, 1 + 42);
    ASSERT_EQ(dots.size(), 1u);
    ASSERT_GT(dots[0].radius, 3);
    // Simulation rows count from the other edge of the content, so they are flipped into picture
    // rows: 10 + 149 − dot y.
    const int x = 10 + int(dots[0].x), y = 10 + 150 - 1 - int(dots[0].y);
    // Drawn with alpha 0.8 × 0.5 = 0.4 over the layer, on an 8-bit canvas.
    const Pixel dot = img::linearColor({0.93, 0.72, 0.28, 0.4});
    // The layer's blue of 0.2 keeps 1 − 0.4 = 0.6 of itself under the dot.
    EXPECT_TRUE(pixelNear(out.at(x, y), {dot.r, dot.g, dot.b + 0.2f * 0.6f, 1}, 0.01));
    // A pixel 12 to the right of the dot's centre keeps the layer's colour.
    EXPECT_EQ(out.at(x + 12, y), in.at(x + 12, y));
    // Without a colour of its own the particle is gold.
    f.effect.colors.clear();
    const Pixel gold = img::linearColor({0.93, 0.72, 0.28, 0.5});
    // The fallback colour has alpha 1, so the particle's alpha is 0.5 and the layer's blue is
    // scaled by 0.5.
    EXPECT_TRUE(pixelNear(applyParticles(in, f.ctx()).at(x, y), {gold.r, gold.g, gold.b + 0.2f * 0.5f, 1}, 0.01));
}

TEST(Particles, EmptyContentDrawsOnATinyCanvas) {
    // Zero-size content; both times must still give a picture of the input's extent.
    ArmFixture f(EffectKind::particles, {3, 3, 0, 0});
    const Image in = test::paddedLayer(1, 1, 3, {1, 1, 1, 1});
    for (const double t : {0.0, 0.5}) {
        f.time = t;
        const Image out = applyParticles(in, f.ctx());
        EXPECT_EQ(out.extent(), in.extent());
    }
}

TEST(GeneratorArms, ReturnTheInputExtent) {
    using Arm = Image (*)(const Image&, const EffectContext&);
    // All eight generator arms are checked on the same input and fixture.
    const std::vector<std::pair<const char*, Arm>> arms{
        {"noise", applyNoise},    {"fractal", applyFractalNoise}, {"turbulent", applyTurbulentDisplace},
        {"wave", applyWaveWarp},  {"ramp", applyGradientRamp},    {"four", applyFourColorGradient},
        {"leak", applyLightLeak}, {"particles", applyParticles}};
    const Image in = test::paddedLayer(5, 4, 3, {0.2f, 0.1f, 0.05f, 0.5f});
    for (const auto& [name, arm] : arms) {
        SCOPED_TRACE(name);
        ArmFixture f(EffectKind::noise, {3, 3, 5, 4});
        f.time = 0.7;
        EXPECT_EQ(arm(in, f.ctx()).extent(), in.extent());
        // An empty input gives an empty output.
        EXPECT_TRUE(arm(Image(), f.ctx()).isEmpty());
    }
}

}  // namespace generator_effects_tests
}  // namespace kavren
