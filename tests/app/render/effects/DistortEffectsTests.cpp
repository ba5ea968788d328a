#include <cmath>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "app/render/effects/DistortOps.h"

namespace kavren {
namespace distort_effects_tests {

using namespace fxtest;
using K = EffectKind;

// Equal outside the circle of radius r about c (pixel centres), for distortions that act inside it.
::testing::AssertionResult sameOutside(const Image& a, const Image& b, Vec2 c, double r) {
    const IRect px = a.pixels();
    for (int y = px.y0; y < px.y1; ++y)
        for (int x = px.x0; x < px.x1; ++x)
            if (std::hypot(x + 0.5 - c.x, y + 0.5 - c.y) >= r && !(a.at(x, y) == b.at(x, y)))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") moved";
    return ::testing::AssertionSuccess();
}

// A ramp in x: its local slope shows whether a distortion magnifies or shrinks.
Pixel ramp(int x, int) { return {float(x) / 32, 0.5f, 0.25f, 1}; }

TEST(Bump, MagnifiesOrPinchesInsideItsRadiusOnly) {
    const Image in = makeImage({0, 0, 33, 33}, ramp);
    const Vec2 c{16.5, 16.5};
    const Image bulge = fx::bumpDistortion(in, c, 10, 0.5), pinch = fx::bumpDistortion(in, c, 10, -0.5);
    EXPECT_TRUE(sameOutside(bulge, in, c, 10));
    EXPECT_TRUE(sameOutside(pinch, in, c, 10));
    EXPECT_EQ(bulge.at(16, 16), in.at(16, 16));  // the centre stays
    const auto slope = [](const Image& im) { return im.at(17, 16).r - im.at(15, 16).r; };
    EXPECT_LT(slope(bulge), slope(in) * 0.7f);
    EXPECT_GT(slope(pinch), slope(in) * 1.3f);
    EXPECT_TRUE(fx::bumpDistortion(in, c, 10, 0).isSameImage(in));
    EXPECT_TRUE(fx::bumpDistortion(in, c, 10, std::nan("")).isSameImage(in));
    // A radius below 1 acts as 1: only the pixel whose centre is the centre lies inside, and stays.
    EXPECT_TRUE(imagesNear(fx::bumpDistortion(in, c, 0, 0.5), in, {0, 0, 33, 33}, 0));
}

TEST(Twirl, TurnsTheMiddleAndLeavesTheRim) {
    // A marker 3 pixels right of the centre.
    const Image in = makeImage({0, 0, 33, 33}, [](int x, int y) {
        return x == 19 && y == 16 ? Pixel{1, 1, 1, 1} : Pixel{};
    });
    const Vec2 c{16.5, 16.5};
    const Image ccw = fx::twirlDistortion(in, c, 100, M_PI / 2);
    EXPECT_GT(ccw.at(16, 19).a, 0.5f);  // turned a quarter counter-clockwise (y up): now above
    EXPECT_EQ(ccw.at(19, 16).a, 0.0f);
    const Image wide = makeImage({0, 0, 33, 33}, [](int x, int y) { return noisePixel(x, y, 8); });
    EXPECT_TRUE(sameOutside(fx::twirlDistortion(wide, c, 9, 2.0), wide, c, 9));
    EXPECT_TRUE(fx::twirlDistortion(wide, c, 9, 0).isSameImage(wide));
    EXPECT_TRUE(fx::twirlDistortion(wide, c, 9, INFINITY).isSameImage(wide));
}

TEST(DistortArms, AnglesAndRadiiAsSeen) {
    const IRect content{0, 0, 33, 33};
    const Image in = padded(33, content, [](int x, int y) { return x == 19 && y == 16 ? Pixel{1, 1, 1, 1} : Pixel{}; });
    // A positive twirl angle turns clockwise on screen: the marker right of the centre goes down.
    const Image out = run(in, makeEffect(K::twirl, {{"angle", 90}, {"radius", 100}}), contentOf(content));
    EXPECT_GT(out.at(16, 13).a, 0.5f);
    // Radii of 0 or less are raised to 1.
    const Image wide = padded(33, content, [](int x, int y) { return noisePixel(x, y, 2); });
    EXPECT_TRUE(imagesNear(run(wide, makeEffect(K::bulge, {{"radius", -5}}), contentOf(content)),
                           fx::bumpDistortion(wide, {16.5, 16.5}, 1, 0.5), content, 0));
    EXPECT_TRUE(imagesNear(run(wide, makeEffect(K::twirl, {{"radius", 0}}), contentOf(content)),
                           fx::twirlDistortion(wide, {16.5, 16.5}, 1, -M_PI / 2), content, 0));
}

TEST(AffineTile, RepeatsThePictureScaledAboutTheOrigin) {
    const Image in = makeImage({0, 0, 16, 16}, [](int x, int y) { return noisePixel(x, y, 5); });
    EXPECT_TRUE(fx::affineTile(in, 1).isSameImage(in));
    const Image half = fx::affineTile(in, 0.5);
    EXPECT_EQ(half.extent(), in.extent());
    // Pixel (x, y) reads (2x + 0.5, 2y + 0.5) in pixel indices: the mean of a 2 × 2 block.
    const auto block = [&](int x, int y) {
        const Pixel a = in.at(2 * x, 2 * y), b = in.at(2 * x + 1, 2 * y), c = in.at(2 * x, 2 * y + 1),
                    d = in.at(2 * x + 1, 2 * y + 1);
        return Pixel{(a.r + b.r + c.r + d.r) / 4, (a.g + b.g + c.g + d.g) / 4, (a.b + b.b + c.b + d.b) / 4,
                     (a.a + b.a + c.a + d.a) / 4};
    };
    EXPECT_TRUE(pixelNear(half.at(3, 5), block(3, 5), 1e-6));
    EXPECT_TRUE(pixelNear(half.at(11, 13), block(3, 5), 1e-6));  // the next tile
    // Seams wrap: the tile's last column blends with its first, not with transparency.
    const Image doubled = fx::affineTile(in, 2);
    EXPECT_GT(doubled.at(31 % 16, 3).a + doubled.at(15, 3).a, 0.0f);
}

TEST(AffineTile, TheArmHoldsTheScale) {
    const IRect content{0, 0, 16, 16};
    const Image in = padded(16, content, [](int x, int y) { return noisePixel(x, y, 6); });
    EXPECT_TRUE(imagesNear(run(in, makeEffect(K::motionTile, {{"scale", 2}}), contentOf(content)),
                           fx::affineTile(in, 0.05), content, 0));
    EXPECT_TRUE(run(in, makeEffect(K::motionTile), contentOf(content)).isSameImage(in));
    EXPECT_TRUE(allFinite(run(in, makeEffect(K::motionTile, {{"scale", INFINITY}}), contentOf(content))));
}

}  // namespace distort_effects_tests
}  // namespace kavren
