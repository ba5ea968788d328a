// Every arm of these families against parameters an expression can produce: not a number, infinite,
// or absurdly large. Rendering never fails: each arm keeps the input's extent and gives finite
// pixels with alpha within [0, 1].

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GeneratorEffectsTestSupport.h"
#include "app/render/effects/ColourEffects.h"
#include "app/render/effects/GeneratorEffects.h"
#include "app/render/effects/TransformEffects.h"
#include "app/render/effects/WipeEffects.h"
#include "model/effects/PK.h"
#include "tests/support/NonFinite.h"

namespace kavren {
namespace generator_effects_robustness_tests {

using namespace test;

using Arm = Image (*)(const Image&, const EffectContext&);

// Each row pairs the name shown by SCOPED_TRACE with the EffectKind the fixture is built from and
// the arm that renders it. The arm is called directly while the fixture's effect carries `kind`,
// so the two must name the same effect.
struct Kind {
    const char* name;
    EffectKind kind;
    Arm arm;
};

// Built once, on the first call, as a function-local static and returned by reference, so all
// three tests walk the same 24 rows. An arm added here is covered by every robustness test below.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all{
        {"levels", EffectKind::levels, applyLevels},
        {"curves", EffectKind::curves, applyCurves},
        {"hueSaturation", EffectKind::hueSaturation, applyHueSaturation},
        {"tint", EffectKind::tint, applyTint},
        {"fill", EffectKind::fill, applyFill},
        {"exposure", EffectKind::exposure, applyExposure},
        {"lut", EffectKind::lut, applyLut},
        {"chromaKey", EffectKind::chromaKey, applyChromaKey},
        {"lumaKey", EffectKind::lumaKey, applyLumaKey},
        {"noise", EffectKind::noise, applyNoise},
        {"fractalNoise", EffectKind::fractalNoise, applyFractalNoise},
        {"turbulentDisplace", EffectKind::turbulentDisplace, applyTurbulentDisplace},
        {"waveWarp", EffectKind::waveWarp, applyWaveWarp},
        {"gradientRamp", EffectKind::gradientRamp, applyGradientRamp},
        {"fourColorGradient", EffectKind::fourColorGradient, applyFourColorGradient},
        {"lightLeak", EffectKind::lightLeak, applyLightLeak},
        {"particles", EffectKind::particles, applyParticles},
        {"transform", EffectKind::transform, applyTransform},
        {"mirror", EffectKind::mirror, applyMirror},
        {"dropShadow", EffectKind::dropShadow, applyDropShadow},
        {"stroke", EffectKind::stroke, applyStroke},
        {"linearWipe", EffectKind::linearWipe, applyLinearWipe},
        {"radialWipe", EffectKind::radialWipe, applyRadialWipe},
        {"venetianBlinds", EffectKind::venetianBlinds, applyVenetianBlinds},
    };
    return all;
}

::testing::AssertionResult wellFormed(const Image& out, const Image& in) {
    // The extent is compared first, so an output of another size is reported before any pixel is
    // read.
    if (!(out.extent() == in.extent())) return ::testing::AssertionFailure() << "extent changed";
    // Only the input's pixel rectangle is scanned; once the extents match, it is the output's as
    // well.
    const img::IRect all = in.pixels();
    for (int y = all.y0; y < all.y1; ++y)
        for (int x = all.x0; x < all.x1; ++x) {
            const Pixel p = out.at(x, y);
            // The alpha test is written as a negated range check so that a NaN alpha fails too,
            // since every comparison with NaN is false. The first bad pixel ends the scan and is
            // reported with its coordinates.
            if (!std::isfinite(p.r) || !std::isfinite(p.g) || !std::isfinite(p.b) || !(p.a >= 0.0f && p.a <= 1.0f))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << img::test::describe(p);
        }
    return ::testing::AssertionSuccess();
}

// NaN, both infinities, magnitudes far beyond what a float can hold, and ±1e7, which is large but
// still finite as a float.
const std::vector<double> kWildValues{std::nan(""), kInf, -kInf, 1e300, -1e300, 1e7, -1e7};

// One parameter key at a time takes each wild value while every other key keeps its fallback. The
// loops cover every arm × every key in PK::all × 7 values.
TEST(ArmRobustness, WildNumbersKeepThePictureWellFormed) {
    // A 9 × 7 layer with a 4-pixel border makes a 17 × 15 picture, and the content rectangle below
    // is exactly that layer.
    const Image layer = test::paddedLayer(9, 7, 4, {0.3f, 0.2f, 0.1f, 0.8f});
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        for (const std::string_view key : PK::all)
            for (const double v : kWildValues) {
                // A fresh fixture is built for each case, so no wild value carries over into the
                // next one.
                ArmFixture f(k.kind, {4, 4, 9, 7});
                f.effect.lutPath = "/look.cube";
                // A table of size 2 holds 2³ entries of 4 floats each, 32 in all, so the lut arm
                // finds a table at the path it is given.
                f.luts.emplace("/look.cube", LUTCube{2, std::vector<float>(32, 0.5f), {}});
                // A nonzero time, so arms that depend on time are evaluated away from 0.
                f.time = 0.75;
                f.set(key, v);
                ASSERT_TRUE(wellFormed(k.arm(layer, f.ctx()), layer)) << key << " = " << v;
            }
    }
}

// Each value is tried twice: first in every colour slot at once with the default time, then as the
// time with the colour slots emptied.
TEST(ArmRobustness, WildColoursAndTimesKeepThePictureWellFormed) {
    const Image layer = test::paddedLayer(9, 7, 4, {0.3f, 0.2f, 0.1f, 0.8f});
    const std::vector<std::string> slots{"black", "white", "color", "screen", "a", "b", "c1", "c2", "c3", "c4"};
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        for (const double v : kWildValues) {
            ArmFixture f(k.kind, {4, 4, 9, 7});
            for (const std::string& slot : slots) f.setColor(slot, {v, 0.5, v, v});
            ASSERT_TRUE(wellFormed(k.arm(layer, f.ctx()), layer)) << "colour " << v;
            // Clearing the colours means the time check runs with fallback colours, so a bad
            // result there comes from the time alone.
            f.effect.colors.clear();
            f.time = v;
            ASSERT_TRUE(wellFormed(k.arm(layer, f.ctx()), layer)) << "time " << v;
        }
    }
}

TEST(ArmRobustness, OddContentAndPictures) {
    struct Case {
        const char* name;
        Image picture;
        ContentRect content;
    };
    // Zero-size content, content off the pixel grid, content far larger than the picture,
    // 1e9-sized content, and pictures with no variation at all or no coverage at all.
    const std::vector<Case> cases{
        {"empty content", test::paddedLayer(3, 3, 2, {1, 1, 1, 1}), {2, 2, 0, 0}},
        {"fractional content", test::paddedLayer(5, 4, 2, {1, 0, 0, 1}), {2.3, 1.6, 4.4, 3.7}},
        {"content beyond the picture", test::paddedLayer(3, 3, 1, {0, 1, 0, 1}), {-20, -20, 60, 60}},
        {"huge content", test::paddedLayer(3, 3, 1, {0, 1, 0, 1}), {0, 0, 1e9, 1e9}},
        {"one colour everywhere", Image::constant({0.2f, 0.2f, 0.2f, 0.5f}, img::Rect::xywh(0, 0, 6, 5)), {1, 1, 4, 3}},
        {"transparent", Image::transparent(img::Rect::xywh(0, 0, 6, 5)), {1, 1, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Kind& k : kinds()) {
            SCOPED_TRACE(k.name);
            ArmFixture f(k.kind, c.content);
            // set returns the fixture, so the calls chain. These mid-range values for a few shared
            // keys make the arms that read them take set values instead of their fallbacks.
            f.set(PK::completion, 0.4).set(PK::amount, 0.5).set(PK::hue, 40).set(PK::gamma, 1.4);
            f.time = 1.25;
            // EXPECT rather than ASSERT, so every case × arm pair that fails is reported in one
            // run.
            EXPECT_TRUE(wellFormed(k.arm(c.picture, f.ctx()), c.picture));
        }
    }
}

}  // namespace generator_effects_robustness_tests
}  // namespace kavren
