/*
 * Tests the layer blend modes at three levels: blendReference (one pixel pair), the row kernels
 * blendRow and blendRowBaseline, and the Image-level blend and blendOnto operations. Expected
 * results come from hand-worked cases, one value per mode in the enum's declaration order. kNames
 * labels each mode index in failure traces. Pixels are premultiplied, and row buffers hold four
 * floats per pixel in r, g, b, a order. The row tests mix extended-range colours, transparent
 * pixels and odd row lengths. They require blendRow to match blendReference within a tolerance and
 * to match blendRowBaseline bit for bit.
 */
#include "app/engine/BlendModes.h"

#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/engine/Compositing.h"
#include "tests/support/TestImages.h"

namespace kavren::img {
namespace blend_mode_tests {

using test::pixelNear;

// Must follow the enum's declaration order, because tests index it with LayerBlendMode(m). Its
// size is tied to the mode count, so adding a mode without a name fails to compile.
constexpr std::array<const char*, kLayerBlendModeCount> kNames{
    "normal",    "add",    "multiply",   "screen",     "overlay",    "softLight",
    "hardLight", "darken", "lighten",    "colorDodge", "colorBurn",  "difference",
    "exclusion", "hue",    "saturation", "color",      "luminosity", "subtract"};

// Premultiplied grey: the colour c is scaled by alpha a. For example, grey(0.5, 0.5) gives {0.25,
// 0.25, 0.25, 0.5}.
Pixel grey(float c, float a) { return {c * a, c * a, c * a, a}; }

// Blends one layer pixel over one backdrop pixel by two routes: the Image-level blend on one-pixel
// constant images, and blendRow over a one-pixel buffer. The two must agree exactly. The row
// result is returned so that callers can compare it with the expected value.
Pixel blendOne(LayerBlendMode mode, const Pixel& s, const Pixel& d) {
    const Image fg = Image::constant(s, Rect::xywh(0, 0, 1, 1));
    const Image bg = Image::constant(d, Rect::xywh(0, 0, 1, 1));
    // One pixel each way: the constant shortcut and the row kernel over a buffer.
    const Pixel viaConstant = blend(fg, bg, mode, 1.0f, Rect::infinite()).at(0, 0);
    Pixel viaRow;
    // &s.r stands for four consecutive floats, so this relies on Pixel laying out r, g, b, a in
    // that order.
    blendRow(mode, &s.r, &d.r, 1.0f, &viaRow.r, 1);
    EXPECT_TRUE(pixelNear(viaConstant, viaRow, 0)) << "constant and row kernels disagree";
    // Returned even when the two routes disagree, so the caller's own check still reports the
    // value.
    return viaRow;
}

// Expected values worked out by hand from the blend equation, per mode in declaration order.
struct Case {
    const char* name;
    Pixel s, d;
    // One expected pixel per mode, indexed like kNames.
    std::array<Pixel, kLayerBlendModeCount> want;
};

std::vector<Case> cases() {
    const auto g = [](float c, float a) { return grey(c, a); };
    const auto rgb = [](float r, float gg, float b) { return Pixel{r, gg, b, 1}; };
    // Soft light with source 0.75 takes the upper branch with 2·0.75 − 1 = 0.5. The backdrop
    // colour 0.5 takes the square-root term, so B = 0.5 + 0.5·(√0.5 − 0.5) ≈ 0.6036. The colour is
    // then 0.375 + 0.5·B ≈ 0.6768.
    const float softHalf = 0.375f + 0.5f * (0.5f + 0.5f * (0.70710678f - 0.5f));
    // In red over blue, the whole-colour modes weigh luminosity by 0.3, 0.59 and 0.11. For hue,
    // pure red is moved to blue's luminosity 0.11, giving (0.81, −0.19, −0.19). That is then
    // pulled toward the grey 0.11 until nothing is below zero, so red becomes 0.11 + 0.7·0.11/0.3
    // ≈ 0.367. For luminosity, blue raised to red's 0.3 gives (0.19, 0.19, 1.19), which is pulled
    // back until blue is 1. That leaves red and green at 0.3 − 0.11·0.7/0.89.
    return {
        {"black over mid grey (0)",
         g(0, 1),
         g(0.5f, 1),
         {g(0, 1), g(0.5f, 1), g(0, 1), g(0.5f, 1), g(0, 1), g(0.25f, 1), g(0, 1), g(0, 1), g(0.5f, 1), g(0.5f, 1),
          g(0, 1), g(0.5f, 1), g(0.5f, 1), g(0.5f, 1), g(0.5f, 1), g(0.5f, 1), g(0, 1), g(0, 1)}},
        {"white over mid grey (1)",
         g(1, 1),
         g(0.5f, 1),
         {g(1, 1), g(1.5f, 1), g(0.5f, 1), g(1, 1), g(1, 1), g(0.70710678f, 1), g(1, 1), g(0.5f, 1), g(1, 1), g(1, 1),
          g(0.5f, 1), g(0.5f, 1), g(0.5f, 1), g(0.5f, 1), g(0.5f, 1), g(0.5f, 1), g(1, 1), g(0.5f, 1)}},
        {"half grey at half alpha over quarter grey at half alpha", g(0.5f, 0.5f), g(0.25f, 0.5f),
         [] {
             // colour = 0.1875 + 0.25·B, alpha 0.75
             std::array<float, kLayerBlendModeCount> B{0.5f, 0.75f, 0.125f, 0.625f, 0.25f, 0.25f, 0.25f, 0.25f, 0.5f,
                                                       0.5f, 0.0f,  0.25f,  0.5f,   0.25f, 0.25f, 0.25f, 0.5f,  0.25f};
             std::array<Pixel, kLayerBlendModeCount> w;
             for (int i = 0; i < kLayerBlendModeCount; ++i) {
                 // 0.1875 is the uncovered parts: (1 − 0.5)·0.25 from the layer plus (1 −
                 // 0.5)·0.125 from the backdrop. The overlap 0.5·0.5 = 0.25 is weighted by B, and
                 // alpha is 0.5 + 0.5 − 0.25. For example, multiply's B = 0.125 gives 0.21875.
                 const float c = 0.1875f + 0.25f * B[std::size_t(i)];
                 w[std::size_t(i)] = {c, c, c, 0.75f};
             }
             return w;
         }()},
        {"opaque three-quarter grey over half grey at half alpha", g(0.75f, 1), g(0.5f, 0.5f),
         [&] {
             // colour = 0.375 + 0.5·B, alpha 1
             std::array<float, kLayerBlendModeCount> c{
                 0.75f, 1.0f,   0.5625f, 0.8125f, 0.75f,  softHalf, 0.75f, 0.625f, 0.75f, 0.875f, 0.375f + 0.5f / 3.0f,
                 0.5f,  0.625f, 0.625f,  0.625f,  0.625f, 0.75f,    0.5f};
             std::array<Pixel, kLayerBlendModeCount> w;
             // The opaque layer keeps none of the backdrop's uncovered part, so the colour is (1 −
             // 0.5)·0.75 from the layer plus 0.5·B. ColorDodge gives 0.875 because 0.5 / (1 −
             // 0.75) = 2 is held at B = 1. ColorBurn gives B = 1 − 0.5/0.75 = 1/3.
             for (int i = 0; i < kLayerBlendModeCount; ++i) w[std::size_t(i)] = g(c[std::size_t(i)], 1);
             return w;
         }()},
        {"red over blue",
         rgb(1, 0, 0),
         rgb(0, 0, 1),
         {rgb(1, 0, 0), rgb(1, 0, 1), rgb(0, 0, 0), rgb(1, 0, 1), rgb(0, 0, 1), rgb(0, 0, 1), rgb(1, 0, 0),
          rgb(0, 0, 0), rgb(1, 0, 1), rgb(0, 0, 1), rgb(0, 0, 1), rgb(1, 0, 1), rgb(1, 0, 1),
          rgb(0.11f + 0.7f * 0.11f / 0.3f, 0, 0), rgb(0, 0, 1), rgb(0.11f + 0.7f * 0.11f / 0.3f, 0, 0),
          rgb(0.3f - 0.11f * 0.7f / 0.89f, 0.3f - 0.11f * 0.7f / 0.89f, 1), rgb(1, 0, 0)}},
    };
}

// Each case runs every mode two ways, both held to the hand-worked value within 2e-6. One is
// blendOne, which also checks that its two routes agree. The other is blendReference.
TEST(BlendModes, EveryModeMatchesHandWorkedValues) {
    for (const Case& c : cases()) {
        for (int m = 0; m < kLayerBlendModeCount; ++m) {
            SCOPED_TRACE(std::string(c.name) + " / " + kNames[std::size_t(m)]);
            const Pixel want = c.want[std::size_t(m)];
            EXPECT_TRUE(pixelNear(blendOne(LayerBlendMode(m), c.s, c.d), want, 2e-6));
            EXPECT_TRUE(pixelNear(blendReference(LayerBlendMode(m), c.s, c.d), want, 2e-6));
        }
    }
}

// Where one side is fully transparent, every mode must come down to plain source-over, so the
// other pixel shows exactly as it is.
TEST(BlendModes, WhereOnlyOneLayerCoversAPixelItShowsUnchanged) {
    const Pixel s{0.3f, 0.1f, 0.2f, 0.6f}, d{0.05f, 0.4f, 0.2f, 0.7f};
    for (int m = 0; m < kLayerBlendModeCount; ++m) {
        SCOPED_TRACE(kNames[std::size_t(m)]);
        EXPECT_TRUE(pixelNear(blendOne(LayerBlendMode(m), Pixel{}, d), d, 1e-7));
        EXPECT_TRUE(pixelNear(blendOne(LayerBlendMode(m), s, Pixel{}), s, 1e-7));
    }
}

// Compares blendRow over 4096 pixels with blendReference, at opacities 1 and 0.4. The reference is
// given the layer pixel already scaled by opacity, so the kernel must apply opacity to the whole
// layer pixel, alpha included, before blending.
TEST(BlendModes, RowKernelsMatchTheReferenceOnEveryMode) {
    // Ordinary and extended-range colours, every alpha, in both layers.
    constexpr int n = 4096;
    std::vector<float> s(4 * n), d(4 * n), out(4 * n);
    for (int i = 0; i < n; ++i) {
        // The alternative arguments on periods 3, 5 and 7 are what put the extended-range pixels
        // named above among the ordinary ones.
        const Pixel a = test::noisePixel(i, 1, 0, i % 3 == 0 ? -0.25f : 0.0f, i % 5 == 0 ? 1.5f : 1.0f);
        const Pixel b = test::noisePixel(i, 2, 1, 0.0f, i % 7 == 0 ? 1.25f : 1.0f);
        std::copy(&a.r, &a.r + 4, &s[4 * std::size_t(i)]);
        std::copy(&b.r, &b.r + 4, &d[4 * std::size_t(i)]);
    }
    for (const float opacity : {1.0f, 0.4f}) {
        for (int m = 0; m < kLayerBlendModeCount; ++m) {
            SCOPED_TRACE(std::string(kNames[std::size_t(m)]) + " at opacity " + std::to_string(opacity));
            blendRow(LayerBlendMode(m), s.data(), d.data(), opacity, out.data(), n);
            int bad = 0;
            // Stops a mode after three mismatches, so a broken kernel reports a few pixels rather
            // than thousands.
            for (int i = 0; i < n && bad < 3; ++i) {
                const float* p = &s[4 * std::size_t(i)];
                const Pixel fg{p[0] * opacity, p[1] * opacity, p[2] * opacity, p[3] * opacity};
                const float* q = &d[4 * std::size_t(i)];
                const Pixel want = blendReference(LayerBlendMode(m), fg, {q[0], q[1], q[2], q[3]});
                const float* o = &out[4 * std::size_t(i)];
                const auto result = pixelNear({o[0], o[1], o[2], o[3]}, want, 2e-5);
                if (!result) ++bad;
                EXPECT_TRUE(result) << "pixel " << i;
            }
        }
    }
}

// Lays runs of dark layer pixels between transparent and light ones. For softLight, blendRow must
// stay within 2e-5 of blendReference and match blendRowBaseline bit for bit. Skipping the upper
// branch for a dark stretch must therefore never change a pixel.
TEST(BlendModes, SoftLightUnderADarkLayerSkipsNothingItNeeds) {
    // Runs of a dark layer (no channel above ½: its rows take the lower branch alone) beside light
    // and transparent pixels, over backdrops across the root's range, extended and transparent.
    constexpr int n = 203;
    std::vector<float> s(4 * n), d(4 * n), wide(4 * n), base(4 * n);
    for (int i = 0; i < n; ++i) {
        // run cycles every five pixels through 0 (transparent), 1 and 2 (both dark) and 3 (light).
        // So ten dark pixels in a row sit between five transparent and five light ones.
        const int run = (i / 5) % 4;
        const Pixel dark = test::noisePixel(i, 3, 6, 0.0f, 0.5f);
        const Pixel a = run == 0 ? Pixel{} : run == 3 ? test::noisePixel(i, 3, 7, 0.5f, 1.2f) : dark;
        // Every eleventh backdrop is transparent, and every fourth is drawn with −0.2 in place of
        // 0.
        const Pixel b = i % 11 == 0 ? Pixel{} : test::noisePixel(i, 4, 8, i % 4 == 0 ? -0.2f : 0.0f, 1.3f);
        std::copy(&a.r, &a.r + 4, &s[4 * std::size_t(i)]);
        std::copy(&b.r, &b.r + 4, &d[4 * std::size_t(i)]);
    }
    for (const float opacity : {1.0f, 0.7f}) {
        SCOPED_TRACE(opacity);
        blendRow(LayerBlendMode::softLight, s.data(), d.data(), opacity, wide.data(), n);
        blendRowBaseline(LayerBlendMode::softLight, s.data(), d.data(), opacity, base.data(), n);
        for (int i = 0; i < n; ++i) {
            const float* p = &s[4 * std::size_t(i)];
            const float* q = &d[4 * std::size_t(i)];
            const Pixel want = blendReference(LayerBlendMode::softLight,
                                              {p[0] * opacity, p[1] * opacity, p[2] * opacity, p[3] * opacity},
                                              {q[0], q[1], q[2], q[3]});
            const float* o = &wide[4 * std::size_t(i)];
            ASSERT_TRUE(pixelNear({o[0], o[1], o[2], o[3]}, want, 2e-5)) << "pixel " << i;
            // ASSERT stops at the first differing float, so one fault does not flood the log.
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(wide[4 * std::size_t(i) + std::size_t(c)], base[4 * std::size_t(i) + std::size_t(c)])
                    << "pixel " << i;
        }
    }
}

// For hue, saturation, color and luminosity, a few layer and backdrop pixels whose results leave
// [0, 1] sit among pixels whose results do not. Both builds must match blendReference pixel by
// pixel, so the pull-back has to be decided for each pixel and not for a whole group.
TEST(BlendModes, TheWholeColourModesPullBackTheOddPixelAmongColoursThatFit) {
    // Colours that need no pull back into [0, 1], with single pixels that do (below 0, above 1)
    // at every lane position: each pixel must be pulled on its own.
    constexpr int n = 67;
    std::vector<float> s(4 * n), d(4 * n), out(4 * n);
    for (int i = 0; i < n; ++i) {
        const Pixel calm = test::noisePixel(i, 5, 9, 0.3f, 0.6f);
        // Near-pure green and near-white layers on a period of 9, and blue and yellow backdrops on
        // a period of 7, give the colours that need pulling back. Because the periods differ,
        // these pixels land at shifting positions along the row.
        const Pixel a = i % 9 == 4 ? Pixel{0.02f, 0.98f, 0.01f, 1} : i % 9 == 7 ? Pixel{0.99f, 0.97f, 0.98f, 1} : calm;
        const Pixel b = i % 7 == 3   ? Pixel{0.05f, 0.02f, 0.9f, 1}
                        : i % 7 == 5 ? Pixel{0.95f, 0.97f, 0.1f, 1}
                                     : test::noisePixel(i, 6, 10, 0.35f, 0.55f);
        std::copy(&a.r, &a.r + 4, &s[4 * std::size_t(i)]);
        std::copy(&b.r, &b.r + 4, &d[4 * std::size_t(i)]);
    }
    for (const LayerBlendMode m :
         {LayerBlendMode::hue, LayerBlendMode::saturation, LayerBlendMode::color, LayerBlendMode::luminosity}) {
        SCOPED_TRACE(kNames[std::size_t(m)]);
        // The ternary picks between the two kernels as function pointers, so both builds are run
        // through one call with the same arguments.
        for (const bool wide : {true, false}) {
            (wide ? blendRow : blendRowBaseline)(m, s.data(), d.data(), 1.0f, out.data(), n);
            for (int i = 0; i < n; ++i) {
                const float* p = &s[4 * std::size_t(i)];
                const float* q = &d[4 * std::size_t(i)];
                const Pixel want = blendReference(m, {p[0], p[1], p[2], p[3]}, {q[0], q[1], q[2], q[3]});
                const float* o = &out[4 * std::size_t(i)];
                ASSERT_TRUE(pixelNear({o[0], o[1], o[2], o[3]}, want, 2e-5))
                    << "pixel " << i << (wide ? "" : ", baseline");
            }
        }
    }
}

// blendRow and blendRowBaseline must give identical floats for every mode at opacity 0.7. The row
// lengths 1, 3, 7 and 101 end in a partial group, and the inputs include awkward pixels such as
// zero alpha and 1e30.
TEST(BlendModes, TheWiderBuildGivesTheBaselineBitsOnOddRows) {
    // Odd lengths (the last pixel alone), extended range, tiny and zero alpha, huge finite colours.
    const std::vector<Pixel> awkward{
        {0, 0, 0, 0},     {3e-8f, 1e-7f, 0, 1e-7f},  {40, -2, 0.5f, 1},       {0.25f, 0.5f, 1, 1},
        {1e30f, 0, 1, 1}, {-0.3f, 0.2f, 0.9f, 0.6f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    for (const int n : {1, 3, 7, 101}) {
        std::vector<float> s(4 * std::size_t(n)), d(4 * std::size_t(n)), wide(4 * std::size_t(n)),
            base(4 * std::size_t(n));
        for (int i = 0; i < n; ++i) {
            // Layers use the awkward list on every third pixel and backdrops on every other pixel.
            // The backdrop index is offset by three, so the two sides rarely repeat the same pair.
            const Pixel a = i % 3 ? test::noisePixel(i, n, 4, -0.5f, 2.0f) : awkward[std::size_t(i) % awkward.size()];
            const Pixel b = i % 2 ? test::noisePixel(i, n, 5) : awkward[std::size_t(i + 3) % awkward.size()];
            std::copy(&a.r, &a.r + 4, &s[4 * std::size_t(i)]);
            std::copy(&b.r, &b.r + 4, &d[4 * std::size_t(i)]);
        }
        for (int m = 0; m < kLayerBlendModeCount; ++m) {
            SCOPED_TRACE(std::string(kNames[std::size_t(m)]) + ", " + std::to_string(n) + " pixels");
            blendRow(LayerBlendMode(m), s.data(), d.data(), 0.7f, wide.data(), n);
            blendRowBaseline(LayerBlendMode(m), s.data(), d.data(), 0.7f, base.data(), n);
            // NaN never equals itself, so a NaN in both results counts as a match; every other
            // value must be exactly equal.
            for (std::size_t i = 0; i < wide.size(); ++i)
                ASSERT_TRUE(wide[i] == base[i] || (std::isnan(wide[i]) && std::isnan(base[i]))) << "float " << i;
        }
    }
}

// Restricted to the four whole-colour modes, and uses the comment's eight-pixel step as its
// yardstick. It requires the wider build and the baseline to give identical floats for every row
// length that leaves each possible remainder.
TEST(BlendModes, TheWholeColourModesGiveTheBaselineBitsInTheWiderBuild) {
    // The wider build takes eight pixels per step and pads the rest: every length up to two steps
    // and more, with awkward layers and backdrops cycling at different periods.
    struct Awkward {
        const char* name;
        Pixel p;
    };
    const std::vector<Awkward> awkward{
        {"transparent", {0, 0, 0, 0}},
        {"colour without alpha", {0.5f, 0.2f, 0.1f, 0}},
        {"tiny alpha", {3e-8f, 1e-7f, 0, 1e-7f}},
        {"subnormal alpha", {1e-40f, 0, 2e-40f, 3e-40f}},
        {"HDR", {40, -2, 0.5f, 1}},
        {"huge finite", {1e30f, 0, 1, 1}},
        {"negative", {-0.3f, 0.2f, 0.9f, 0.6f}},
        {"grey", {0.5f, 0.5f, 0.5f, 0.5f}},
        {"white", {1, 1, 1, 1}},
        {"saturated red", {1, 0, 0, 1}},
        {"dim blue", {0, 0, 0.01f, 0.02f}},
    };
    for (const float opacity : {1.0f, 0.7f}) {
        // n runs from 1 to 17 one at a time, then jumps to 19. That covers every remainder against
        // eight pixels, two full steps, and a length past them.
        for (int n = 1; n <= 19; n += (n < 17 ? 1 : 2)) {
            std::vector<float> s(4 * std::size_t(n)), d(4 * std::size_t(n)), wide(4 * std::size_t(n)),
                base(4 * std::size_t(n));
            for (int i = 0; i < n; ++i) {
                // Noise on every fourth layer pixel and every fifth backdrop pixel. Otherwise the
                // eleven awkward entries are walked at stride 1 for layers and stride 3, offset 1,
                // for backdrops, so the pairs keep changing.
                const Pixel a =
                    i % 4 == 3 ? test::noisePixel(i, n, 6, -0.5f, 3.0f) : awkward[std::size_t(i) % awkward.size()].p;
                const Pixel b =
                    i % 5 == 4 ? test::noisePixel(i, n, 7) : awkward[std::size_t(3 * i + 1) % awkward.size()].p;
                std::copy(&a.r, &a.r + 4, &s[4 * std::size_t(i)]);
                std::copy(&b.r, &b.r + 4, &d[4 * std::size_t(i)]);
            }
            for (const LayerBlendMode m :
                 {LayerBlendMode::hue, LayerBlendMode::saturation, LayerBlendMode::color, LayerBlendMode::luminosity}) {
                SCOPED_TRACE(std::string(kNames[std::size_t(m)]) + ", " + std::to_string(n) + " pixels, opacity " +
                             std::to_string(opacity));
                blendRow(m, s.data(), d.data(), opacity, wide.data(), n);
                blendRowBaseline(m, s.data(), d.data(), opacity, base.data(), n);
                for (std::size_t i = 0; i < wide.size(); ++i)
                    ASSERT_TRUE(wide[i] == base[i] || (std::isnan(wide[i]) && std::isnan(base[i])))
                        << "pixel " << i / 4 << ", float " << i % 4;
            }
        }
    }
}

TEST(BlendModes, SubtractTakesWhatIsBelowFromTheLayer) {
    // The layer (source) minus the backdrop, never the other way round, and never below zero.
    EXPECT_TRUE(pixelNear(blendOne(LayerBlendMode::subtract, grey(0.75f, 1), grey(0.25f, 1)), grey(0.5f, 1), 1e-7));
    // 0.25 − 0.75 = −0.5 is held at zero rather than wrapping to the backdrop-minus-layer value
    // 0.5.
    EXPECT_TRUE(pixelNear(blendOne(LayerBlendMode::subtract, grey(0.25f, 1), grey(0.75f, 1)), grey(0, 1), 1e-7));
}

// fg covers 0 to 4 and bg covers 2 to 6 on both axes, so the union's box is 0 to 6. Cutting it by
// the region 1 to 11 leaves Rect{1, 1, 6, 6}. Point (1, 1) lies in fg only and (5, 5) in bg only.
TEST(BlendOperation, ResultIsTheUnionCutToTheRegion) {
    const Image fg = Image::constant({1, 0, 0, 1}, Rect::xywh(0, 0, 4, 4));
    const Image bg = Image::constant({0, 0, 1, 1}, Rect::xywh(2, 2, 4, 4));
    const Image out = blend(fg, bg, LayerBlendMode::normal, 1.0f, Rect::xywh(1, 1, 10, 10));
    EXPECT_EQ(out.extent(), (Rect{1, 1, 6, 6}));
    EXPECT_EQ(out.at(1, 1), (Pixel{1, 0, 0, 1}));
    EXPECT_EQ(out.at(5, 5), (Pixel{0, 0, 1, 1}));
    EXPECT_EQ(out.at(1, 5), Pixel{});  // in the union's box, covered by neither
}

// Both inputs cover the whole plane, so only the region bounds the result. Every mode must give
// one colour there, so the result stays constant. Point (3, 0) is just past the region's right
// edge and reads transparent.
TEST(BlendOperation, InfiniteInputsStayWithinTheRegion) {
    const Image fg = Image::constant({0.2f, 0.2f, 0.2f, 0.5f}, Rect::infinite());
    const Image bg = Image::constant({0, 0, 1, 1}, Rect::infinite());
    for (int m = 0; m < kLayerBlendModeCount; ++m) {
        SCOPED_TRACE(kNames[std::size_t(m)]);
        const Image out = blend(fg, bg, LayerBlendMode(m), 1.0f, Rect::xywh(0, 0, 3, 2));
        EXPECT_EQ(out.extent(), Rect::xywh(0, 0, 3, 2));
        EXPECT_TRUE(out.isConstant());  // one colour: nothing materialised
        EXPECT_EQ(out.at(3, 0), Pixel{});
    }
}

// A transparent layer, an opacity of 0 and a NaN opacity must each return the backdrop image
// itself, as isSameImage reports, rather than a blended copy.
TEST(BlendOperation, ATransparentLayerReturnsTheBackdropItself) {
    const Image bg = test::makeImage({0, 0, 3, 3}, [](int x, int y) { return test::noisePixel(x, y); });
    const Image fg = Image::transparent(Rect::xywh(0, 0, 3, 3));
    EXPECT_TRUE(blend(fg, bg, LayerBlendMode::multiply, 1.0f, Rect::infinite()).isSameImage(bg));
    const Image solid = Image::constant({1, 1, 1, 1}, Rect::xywh(0, 0, 3, 3));
    EXPECT_TRUE(blend(solid, bg, LayerBlendMode::screen, 0.0f, Rect::infinite()).isSameImage(bg));
    EXPECT_TRUE(blend(solid, bg, LayerBlendMode::screen, std::nanf(""), Rect::infinite()).isSameImage(bg));
}

TEST(BlendOperation, BeyondTheLayerTheBackdropIsCopiedAsTheKernelWouldGiveIt) {
    // A layer of odd size with transparent edges, over part of a larger backdrop, and a one-colour
    // layer over a window of its extent: outside the layer's data the result is only copied.
    const Image bg = test::makeImage({-3, -2, 10, 7}, [](int x, int y) { return test::noisePixel(x, y, 5); });
    const Image patch = test::makeImage(
        {1, 0, 6, 5}, [](int x, int y) { return x == 1 || y == 4 ? Pixel{} : test::noisePixel(x, y, 6); });
    // A constant layer whose fractional extent reaches past the backdrop but whose data is only
    // the window {0, 2, 3, 9}. Outside the window it covers nothing.
    const Image spot = Image::constant({0.3f, 0.6f, 0.1f, 0.8f}, Rect{-4.5, -2.5, 11.5, 8.5}, {0, 2, 3, 9});
    // Every pixel of each result is checked, with a tolerance of 0, against blendRow on that
    // single pixel pair. Pixels the layer does not cover must therefore carry the backdrop exactly
    // as the kernel would produce it.
    for (const Image* fg : {&patch, &spot}) {
        for (int m = 0; m < kLayerBlendModeCount; ++m) {
            SCOPED_TRACE(kNames[std::size_t(m)]);
            const Image out = blend(*fg, bg, LayerBlendMode(m), 0.7f, Rect::infinite());
            const IRect all = out.pixels();
            for (int y = all.y0; y < all.y1; ++y)
                for (int x = all.x0; x < all.x1; ++x) {
                    const Pixel s = fg->at(x, y), d = bg.at(x, y);
                    Pixel want;
                    blendRow(LayerBlendMode(m), &s.r, &d.r, 0.7f, &want.r, 1);
                    ASSERT_TRUE(pixelNear(out.at(x, y), want, 0)) << x << ", " << y;
                }
        }
    }
}

// blendOnto takes the backdrop by value. When the moved-in image is the only handle to its buffer
// and the layer lies within it, the result reuses that buffer. When the layer reaches past the
// buffer, a new one is made. Either way the extent, window and every pixel must equal what blend
// gives.
TEST(BlendOperation, BlendingOntoAnOnlyHandleWritesInPlaceAndGivesWhatBlendGives) {
    // A fresh backdrop for each call, so blend and blendOnto start from equal but separate
    // buffers.
    const auto backdrop = [] {
        return test::makeImage({-3, -2, 10, 7}, [](int x, int y) { return test::noisePixel(x, y, 5); });
    };
    const Image patch = test::makeImage(
        {1, 0, 6, 5}, [](int x, int y) { return x == 1 || y == 4 ? Pixel{} : test::noisePixel(x, y, 6); },
        Rect{0.5, -0.25, 6.5, 5.75});
    const Image beyond = test::makeImage({8, 5, 12, 9}, [](int x, int y) { return test::noisePixel(x, y, 7); });
    struct Row {
        const char* name;
        const Image* fg;
        bool inPlace;
    };
    for (const Row& r : {Row{"inside the backdrop", &patch, true}, Row{"reaching past it", &beyond, false}}) {
        for (const LayerBlendMode mode : {LayerBlendMode::normal, LayerBlendMode::softLight, LayerBlendMode::hue}) {
            SCOPED_TRACE(std::string(r.name) + ", " + kNames[std::size_t(mode)]);
            const Image want = blend(*r.fg, backdrop(), mode, 0.6f, Rect::infinite());
            Image only = backdrop();
            // Taken before the move, so the result's first row can be compared with the original
            // buffer's address.
            const float* buffer = only.row(0);
            const Image got = blendOnto(*r.fg, std::move(only), mode, 0.6f, Rect::infinite());
            // beyond runs to 12 by 9, past the backdrop's 10 by 7, so its result cannot fit in the
            // old buffer.
            EXPECT_EQ(got.row(0) == buffer, r.inPlace);
            EXPECT_EQ(got.extent(), want.extent());
            EXPECT_EQ(got.window(), want.window());
            EXPECT_TRUE(test::imagesNear(got, want, want.pixels(), 0));
        }
    }
    // A backdrop someone else still holds is never written.
    const Image shared = backdrop();
    // copy shares shared's buffer, so moving copy in still leaves a second holder, and blendOnto
    // must write elsewhere.
    Image copy = shared;
    const Pixel before = shared.at(2, 2);
    const Image got = blendOnto(patch, std::move(copy), LayerBlendMode::normal, 1.0f, Rect::infinite());
    EXPECT_NE(got.row(0), shared.row(0));
    EXPECT_EQ(shared.at(2, 2), before);
}

TEST(BlendOperation, OpacityScalesTheLayerBeforeBlending) {
    const Image fg = test::makeImage({0, 0, 2, 2}, [](int, int) { return Pixel{0, 0.5f, 0, 0.5f}; });
    const Image bg = test::makeImage({0, 0, 2, 2}, [](int, int) { return Pixel{0.5f, 0, 0, 0.5f}; });
    // (0.5, 0, 0, 0.5) under (0, 0.5, 0, 0.5) gives (0.25, 0.5, 0, 0.75).
    EXPECT_TRUE(pixelNear(sourceOver(fg, bg).at(1, 1), {0.25f, 0.5f, 0, 0.75f}, 1e-7));
    // At opacity 0.5 the layer becomes (0, 0.25, 0, 0.25) first. Over the backdrop, red is 0.5·(1
    // − 0.25) = 0.375, green stays 0.25, and alpha is 0.25 + 0.5·0.75 = 0.625.
    EXPECT_TRUE(pixelNear(blend(fg, bg, LayerBlendMode::normal, 0.5f, Rect::infinite()).at(0, 0),
                          {0.375f, 0.25f, 0, 0.625f}, 1e-7));
}

}  // namespace blend_mode_tests
}  // namespace kavren::img
