#include <cmath>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "app/render/effects/BlurOps.h"

namespace kavren {
namespace blur_effects_tests {

using namespace fxtest;
using K = EffectKind;

// A soft blob: smooth enough that resampling twice stays close to resampling once.
Pixel blob(int x, int y, double cx, double cy, double r) {
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
    const float a = float(std::exp(-d * d));
    return {0.8f * a, 0.5f * a, 0.2f * a, a};
}

// The passes resample what earlier passes resampled, which softens a little more than reading the
// samples once: within 1 % of the peak on a smooth picture.
TEST(ZoomBlur, PassesMatchTheDirectSamples) {
    const Image in = makeImage({0, 0, 32, 32}, [](int x, int y) { return blob(x, y, 20, 12, 6); });
    for (const double amount : {12.0, 40.0, -30.0}) {
        SCOPED_TRACE(amount);
        const Image fast = fx::zoomBlur(in, {16.5, 16.5}, amount);
        EXPECT_EQ(fast.extent(), in.extent());
        EXPECT_TRUE(imagesNear(fast, fx::zoomBlurReference(in, {16.5, 16.5}, amount), {0, 0, 32, 32}, 0.008));
    }
}

TEST(ZoomBlur, StreaksPointAtTheCentreAndGrowWithDistanceAndAmount) {
    // One bright pixel on the row through the centre: its streak runs along that row, away from
    // the centre for a positive amount, towards it for a negative one.
    const auto streak = [](int px, double amount) {
        const Image in = makeImage({0, 0, 64, 3}, [&](int x, int y) {
            return x == px && y == 1 ? Pixel{1, 1, 1, 1} : Pixel{};
        });
        const Image out = fx::zoomBlur(in, {0.5, 1.5}, amount);
        int lo = 64, hi = -1;
        for (int x = 0; x < 64; ++x)
            if (out.at(x, 1).a > 1e-4f) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::pair{lo, hi};
    };
    const auto near = streak(10, 20), far = streak(20, 20), more = streak(10, 40), inward = streak(20, -20);
    EXPECT_EQ(near.first, 10);
    EXPECT_GT(near.second, 10);
    EXPECT_GT(far.second - far.first, near.second - near.first);
    EXPECT_GT(more.second - more.first, near.second - near.first);
    EXPECT_LT(inward.first, 20);
    EXPECT_EQ(inward.second, 20);
}

TEST(ZoomBlur, LeavesTheCentreAndNoAmountAlone) {
    const Image in = makeImage({0, 0, 16, 16}, [](int x, int y) { return noisePixel(x, y); });
    EXPECT_TRUE(fx::zoomBlur(in, {8.5, 8.5}, 0).isSameImage(in));
    EXPECT_TRUE(fx::zoomBlur(in, {8.5, 8.5}, std::nan("")).isSameImage(in));
    EXPECT_TRUE(fx::zoomBlur(in, {8.5, 8.5}, INFINITY).isSameImage(in));
    EXPECT_TRUE(pixelNear(fx::zoomBlur(in, {8.5, 8.5}, 30).at(8, 8), in.at(8, 8), 1e-6));
    EXPECT_LE(fx::zoomBlurSamples(in, {8.5, 8.5}, 1e9), 4096);
}

TEST(SpinBlur, SevenRotatedCopiesAdded) {
    const Image in = makeImage({0, 0, 24, 24}, [](int x, int y) { return noisePixel(x, y, 2); });
    for (const double amount : {10.0, 45.0, -200.0}) {
        SCOPED_TRACE(amount);
        EXPECT_TRUE(imagesNear(fx::spinBlur(in, amount, {12, 11}), fx::spinBlurReference(in, amount, {12, 11}),
                               {0, 0, 24, 24}, 2e-6));
    }
}

TEST(SpinBlur, NoAmountIsThePictureAndTheCentreStays) {
    const Image in = makeImage({0, 0, 16, 16}, [](int x, int y) { return noisePixel(x, y, 4); });
    EXPECT_TRUE(fx::spinBlur(in, 0, {8, 8}).isSameImage(in));
    // Seven copies at a seventh each sum to the picture, up to rounding.
    EXPECT_TRUE(imagesNear(fx::spinBlurReference(in, 1e-12, {8.5, 8.5}), in, {0, 0, 16, 16}, 1e-6));
    EXPECT_TRUE(pixelNear(fx::spinBlur(in, 60, {8.5, 8.5}).at(8, 8), in.at(8, 8), 1e-6));
    // A disc about the centre turns into itself.
    const Image disc = makeImage({0, 0, 32, 32}, [](int x, int y) { return blob(x, y, 16, 16, 7); });
    EXPECT_TRUE(imagesNear(fx::spinBlur(disc, 40, {16, 16}), disc, {0, 0, 32, 32}, 0.01));
}

TEST(Bloom, BrightensSpreadsAndStaysInRange) {
    const IRect content{8, 8, 24, 24};
    const Image in = padded(32, content, [](int, int) { return Pixel{0.5f, 0.5f, 0.5f, 1}; });
    EXPECT_TRUE(fx::bloom(in, 4, 0).isSameImage(in));
    EXPECT_TRUE(fx::bloom(in, 4, std::nan("")).isSameImage(in));
    const Image glow = fx::bloom(in, 2, 1), strong = fx::bloom(in, 2, 3);
    EXPECT_EQ(glow.extent(), in.extent());
    EXPECT_TRUE(pixelNear(glow.at(16, 16), {0.75f, 0.75f, 0.75f, 1}, 1e-3));  // 0.5 screened with 0.5
    EXPECT_GT(glow.at(6, 16).a, 0.0f);                                        // light spills past the edge
    EXPECT_GT(strong.at(16, 16).r, glow.at(16, 16).r);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Pixel a = in.at(x, y), b = strong.at(x, y);
            ASSERT_GE(b.r, a.r);
            ASSERT_LE(b.a, 1.0f);
        }
}

TEST(BlurArms, DirectionalAngleIsOnScreen) {
    const IRect content{4, 4, 20, 20};
    const Image in = padded(24, content, [](int x, int y) { return x == 12 && y == 12 ? Pixel{1, 1, 1, 1} : Pixel{}; });
    const Image vertical = run(in, makeEffect(K::directionalBlur, {{"angle", 90}, {"radius", 4}}), contentOf(content));
    EXPECT_GT(vertical.at(12, 15).a, 0.0f);
    EXPECT_EQ(vertical.at(15, 12).a, 0.0f);
    const Image horizontal = run(in, makeEffect(K::directionalBlur, {{"angle", 0}, {"radius", 4}}), contentOf(content));
    EXPECT_GT(horizontal.at(15, 12).a, 0.0f);
    EXPECT_EQ(horizontal.at(12, 15).a, 0.0f);
    // 45° on screen is up and to the right in y-up space with the angle's sign turned: down-right.
    const Image diagonal = run(in, makeEffect(K::directionalBlur, {{"angle", 45}, {"radius", 4}}), contentOf(content));
    EXPECT_GT(diagonal.at(14, 10).a, diagonal.at(14, 14).a);
}

TEST(BlurArms, RadiiFromKeyframesAndExpressions) {
    const IRect content{4, 4, 20, 20};
    const Image in = padded(24, content, [](int x, int y) { return noisePixel(x, y, 9); });
    const auto blur = [&](double r) {
        return run(in, makeEffect(K::gaussianBlur, {{"radius", r}}), contentOf(content));
    };
    EXPECT_TRUE(blur(std::nan("")).isSameImage(in));
    EXPECT_TRUE(blur(-5).isSameImage(in));
    const Image capped = blur(std::hypot(24, 24));
    EXPECT_TRUE(imagesNear(blur(1e9), capped, {0, 0, 24, 24}, 0));
    EXPECT_TRUE(imagesNear(blur(INFINITY), capped, {0, 0, 24, 24}, 0));
    EXPECT_TRUE(allFinite(capped));

    // A keyframed radius is read at the frame's time.
    EffectInstance keyed = makeEffect(K::gaussianBlur);
    AnimProp1 radius;
    radius.upsertKey(0, 0, KeyInterpolation::linear);
    radius.upsertKey(1, 10, KeyInterpolation::linear);
    keyed.params["radius"] = radius;
    EXPECT_TRUE(run(in, keyed, contentOf(content), 0).isSameImage(in));
    EXPECT_FALSE(run(in, keyed, contentOf(content), 1).isSameImage(in));
}

TEST(BlurArms, RadialBlurSpinSwitchIsStrict) {
    const IRect content{2, 2, 22, 22};
    const Image in = padded(24, content, [](int x, int y) { return noisePixel(x, y, 6); });
    const ContentRect c = contentOf(content);
    const Image zoom = fx::zoomBlur(in, {12, 12}, 20), spin = fx::spinBlur(in, 20, {12, 12});
    EXPECT_TRUE(
        imagesNear(run(in, makeEffect(K::radialBlur, {{"spin", 0.5}, {"amount", 20}}), c), zoom, {0, 0, 24, 24}, 0));
    EXPECT_TRUE(
        imagesNear(run(in, makeEffect(K::radialBlur, {{"spin", 0.51}, {"amount", 20}}), c), spin, {0, 0, 24, 24}, 0));
    // Spin 1 with amount 0: seven identical copies, the picture as it was.
    EXPECT_TRUE(
        imagesNear(run(in, makeEffect(K::radialBlur, {{"spin", 1}, {"amount", 0}}), c), in, {0, 0, 24, 24}, 1e-6));
}

}  // namespace blur_effects_tests
}  // namespace kavren
