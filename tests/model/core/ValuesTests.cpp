/*
 * Checks value helpers: stableSeed's fixed results and range, clampDouble with NaN and crossed
 * bounds, Vec3 normalization and cross product, and Mat4 construction, point transform, inverse
 * and rotation layout. It also covers reading and writing colours and vectors as JSON.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model/core/Values.h"

namespace kavren {
namespace values_tests {

// For any text, including four-byte UTF-8, seeds are whole numbers from 0 to 9999; the results for
// empty text and abc are pinned exactly.
TEST(StableSeed, KnownValuesAndRange) {
    EXPECT_EQ(stableSeed(""), 5603);
    EXPECT_EQ(stableSeed("abc"), 5709);
    for (const char* t : {"a", "layer", "\xF0\x9F\x98\x80", "8E0F2F4C-2C55-4A51-9B64-2D7D3F0F5E11"}) {
        const double s = stableSeed(t);
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 9999);
        EXPECT_EQ(s, std::floor(s));
    }
}

// A Uuid seeds from its upper-case text, so parsing lower-case input does not change the seed.
TEST(StableSeed, UuidSeedsItsUpperCaseText) {
    const auto lower = Uuid::parse("8e0f2f4c-2c55-4a51-9b64-2d7d3f0f5e11");
    ASSERT_TRUE(lower);
    EXPECT_EQ(stableSeed(*lower), stableSeed("8E0F2F4C-2C55-4A51-9B64-2D7D3F0F5E11"));
}

// NaN clamps to lo, and with lo above hi the result is hi: 0.5 with bounds 2 and 1 gives 1.
TEST(ClampDouble, Table) {
    struct Case {
        double v, lo, hi, expected;
    };
    const Case cases[] = {{0.5, 0, 1, 0.5}, {5, 0, 1, 1}, {-2, 0, 1, 0}, {std::nan(""), 0, 1, 0}, {0.5, 2, 1, 1}};
    for (const auto& c : cases) EXPECT_EQ(clampDouble(c.v, c.lo, c.hi), c.expected) << c.v;
}

// Zero and a length of 1e-11 both return the fallback; 3,0,4 has length 5 and scales to 0.6,0,0.8.
// NaN passes through instead of falling back.
TEST(Vec3, NormalizedFallsBackOnTinyVectors) {
    const Vec3 up{0, 0, 1};
    EXPECT_EQ(Vec3::zero.normalized(up), up);
    EXPECT_EQ((Vec3{1e-11, 0, 0}).normalized(up), up);
    EXPECT_EQ((Vec3{3, 0, 4}).normalized(up), (Vec3{0.6, 0, 0.8}));
    EXPECT_TRUE(std::isnan((Vec3{std::nan(""), 0, 0}).normalized(up).x));
    EXPECT_EQ((Vec3{1, 0, 0}).cross({0, 1, 0}), (Vec3{0, 0, 1}));
}

// Only a list of exactly 16 values fills the matrix; 15 or 17 give identity.
TEST(Mat4, ConstructionFromListsOfTheWrongLengthIsIdentity) {
    const std::vector<double> fifteen(15, 2.0), seventeen(17, 2.0), sixteen(16, 2.0);
    EXPECT_EQ(Mat4(fifteen), Mat4::identity());
    EXPECT_EQ(Mat4(seventeen), Mat4::identity());
    EXPECT_EQ(Mat4(sixteen).m[5], 2.0);
}

// Here m[15] is w. A w within 1e-13 of 1 or of 0 leaves the point undivided, while w = 2 halves
// each coordinate.
TEST(Mat4, TransformPointDividesOnlyAwayFromZeroAndOne) {
    const auto withW = [](double w) {
        Mat4 m;
        m.m[15] = w;
        return m.transformPoint({2, 4, 6});
    };
    EXPECT_EQ(withW(1 + 1e-13), (Vec3{2, 4, 6}));
    EXPECT_EQ(withW(1 - 1e-13), (Vec3{2, 4, 6}));
    EXPECT_EQ(withW(1e-13), (Vec3{2, 4, 6}));
    EXPECT_EQ(withW(2), (Vec3{1, 2, 3}));
}

// A scale with a zero axis has no inverse and gives an empty result; a translation inverts to its
// negation.
TEST(Mat4, InverseAndSingularity) {
    EXPECT_FALSE(Mat4::scale({1, 0, 1}).inverse());
    const auto inv = Mat4::translation({5, 6, 7}).inverse();
    ASSERT_TRUE(inv);
    EXPECT_EQ(*inv, Mat4::translation({-5, -6, -7}));

    // A product with rotations round-trips through its inverse.
    const Mat4 m = Mat4::translation({10, -3, 8}) * Mat4::rotationY(30) * Mat4::rotationX(-20) * Mat4::scale({2, 3, 4});
    const auto mi = m.inverse();
    ASSERT_TRUE(mi);
    const Vec3 p{7, -2, 5};
    const Vec3 back = mi->transformPoint(m.transformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-12);
    EXPECT_NEAR(back.y, p.y, 1e-12);
    EXPECT_NEAR(back.z, p.z, 1e-12);

    // Pivoting is needed: a permutation matrix has a zero in the first pivot position.
    Mat4 swap(std::array<double, 16>{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ASSERT_TRUE(swap.inverse());
    EXPECT_EQ(*swap.inverse(), swap);
}

TEST(Mat4, RotationsAndProductOrder) {
    const Vec3 p = Mat4::rotationZ(90).transformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);
    // The sine of the angle sits at index 1 and its negative at index 4.
    const auto rz = Mat4::rotationZ(30);
    EXPECT_EQ(rz.m[1], std::sin(30 * 3.141592653589793 / 180));
    EXPECT_EQ(rz.m[4], -rz.m[1]);
    // B applies first, then A.
    const Vec3 q = (Mat4::translation({10, 0, 0}) * Mat4::scale({2, 2, 2})).transformPoint({1, 1, 1});
    EXPECT_EQ(q, (Vec3{12, 2, 2}));
    const Vec3 ry = Mat4::rotationY(90).transformPoint({0, 0, 1});
    EXPECT_NEAR(ry.x, 1, 1e-15);
    const Vec3 rx = Mat4::rotationX(90).transformPoint({0, 1, 0});
    EXPECT_NEAR(rx.z, 1, 1e-15);
}

// Reading needs every listed key as a number: extra keys are ignored, while a missing a or a y
// given as text throws.
TEST(SceneJson, RoundTripsAndRequiredKeys) {
    const RGBA c{0.1, 0.2, 0.3, 0.4};
    EXPECT_EQ(json::fromJson<RGBA>(json::toJson(c)), c);
    EXPECT_EQ(json::fromJson<Vec3>(json::toJson(Vec3{1, 2, 3})), (Vec3{1, 2, 3}));
    EXPECT_EQ(json::fromJson<Vec2>(json::parse(R"({"x": 1, "y": 2, "extra": true})")), (Vec2{1, 2}));
    EXPECT_THROW(json::fromJson<RGBA>(json::parse(R"({"r": 1, "g": 1, "b": 1})")), json::ReadError);
    EXPECT_THROW(json::fromJson<Vec2>(json::parse(R"({"x": 1, "y": "2"})")), json::ReadError);
    EXPECT_EQ(RGBA::gold, (RGBA{0.93, 0.72, 0.28, 1}));
}

}  // namespace values_tests
}  // namespace kavren
