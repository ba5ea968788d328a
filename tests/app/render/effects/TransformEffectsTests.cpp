/*
 * Checks the transform, mirror, drop shadow and stroke layer effects, and the alpha morphology
 * behind stroke. Most tests build an ArmFixture from an effect kind and a content rect given as x,
 * y, width, height, set parameters through PK keys, and pass f.ctx() to an apply function. The
 * transform tests pin the composed map's order of operations in engine coordinates, where y points
 * up. The others check fallbacks, extents kept, compositing under or over the layer, and the band
 * widths the effects produce.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GeneratorEffectsTestSupport.h"
#include "app/engine/Compositing.h"
#include "app/engine/Geometry.h"
#include "app/engine/ImageHelpers.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/TransformEffects.h"
#include "app/render/effects/TransformEffectsMorphology.h"
#include "model/effects/PK.h"

namespace kavren {
namespace transform_effects_tests {

using namespace test;

// An opaque colour with three distinct channels, so any mix-up shows.
const Pixel kOpaque{0.5f, 0.25f, 0.125f, 1};

// ---- Transform -----------------------------------------------------------------------------

TEST(TransformEffect, OrderOfOperations) {
    struct Row {
        const char* name;
        double skew, scaleX, scaleY, rotation, positionX, positionY;
        Vec2 in, want;
    };
    // Anchor (10, 20); points are engine coordinates (y up).
    const std::vector<Row> rows{
        {"identity", 0, 100, 100, 0, 0, 0, {13, 17}, {13, 17}},
        {"scale about the anchor", 0, 200, 50, 0, 0, 0, {11, 22}, {12, 21}},
        {"rotation turns clockwise on screen", 0, 100, 100, 90, 0, 0, {11, 20}, {10, 19}},
        {"position y moves down on screen", 0, 100, 100, 0, 3, 5, {10, 20}, {13, 15}},
        {"skew before scale", 45, 200, 100, 0, 0, 0, {10, 21}, {12, 21}},
        {"scale before rotation", 0, 200, 100, 90, 0, 0, {11, 20}, {10, 18}},
        {"position last", 0, 200, 100, 90, 4, 0, {11, 20}, {14, 18}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Points are taken relative to the anchor (10, 20), and scale is in percent. In "scale
        // before rotation", (11, 20) is (1, 0), becomes (2, 0) at 200 %, and turning 90° clockwise
        // on screen in y-up coordinates gives (0, −2), which is (10, 18). Position 4 then moves it
        // to (14, 18).
        const img::Affine m =
            transformEffectMap({10, 20}, r.skew, r.scaleX, r.scaleY, r.rotation, r.positionX, r.positionY);
        const Vec2 got = m.map(r.in);
        EXPECT_NEAR(got.x, r.want.x, 1e-9);
        EXPECT_NEAR(got.y, r.want.y, 1e-9);
    }
}

TEST(TransformEffect, AnchorIsAFractionOfTheContentFromItsTopLeft) {
    // One pixel at the content's top-left corner, scaled by 300 % about anchor (0, 0): the top-left
    // corner stays and the pixel grows right and down.
    const Image in = img::test::makeImage(
        {2, 7, 3, 8}, [](int, int) { return kOpaque; }, img::Rect::xywh(0, 0, 12, 10));
    ArmFixture f(EffectKind::transform, {2, 2, 6, 6});
    f.set(PK::anchorX, 0).set(PK::anchorY, 0).set(PK::scaleX, 300).set(PK::scaleY, 300);
    // The content spans x 2…8 and y 2…8, so anchor (0, 0) is the corner (2, 8). At 300 % the pixel
    // covers x 2…5 and y 5…8. The centre of pixel (3, 6), (3.5, 6.5), maps back to (2.5, 7.5), the
    // source pixel's centre. Pixel (4, 5) maps back near that pixel's edge, which gives partial
    // coverage.
    const Image out = applyTransform(in, f.ctx());
    EXPECT_EQ(out.extent(), in.extent());
    EXPECT_TRUE(pixelNear(out.at(3, 6), kOpaque, 1e-6));  // reads the pixel's own centre
    EXPECT_GT(out.at(4, 5).a, 0.3f);
    EXPECT_EQ(out.at(0, 7), Pixel{});
    EXPECT_EQ(out.at(2, 9), Pixel{});
    EXPECT_EQ(out.at(6, 3), Pixel{});
}

TEST(TransformEffect, FallbacksChangeNothingAndOpacityFades) {
    const Image in = test::picture(6, 5, [](int x, int y) { return noisePixel(x, y, 1); });
    ArmFixture f(EffectKind::transform, {0, 0, 6, 5});
    // With every parameter at its default the arm returns the input image itself.
    EXPECT_TRUE(applyTransform(in, f.ctx()).isSameImage(in));
    f.set(PK::opacity, 50).set(PK::positionX, 2);
    const Image out = applyTransform(in, f.ctx());
    const Pixel p = in.at(1, 2);
    // Opacity 50 halves every premultiplied channel, and position 2 shifts the layer right, so
    // columns 0 and 1 receive nothing.
    EXPECT_TRUE(pixelNear(out.at(3, 2), {p.r / 2, p.g / 2, p.b / 2, p.a / 2}, 1e-7));
    EXPECT_EQ(out.at(0, 2), Pixel{});
}

TEST(TransformEffect, ZeroScaleLeavesNothingButKeepsTheExtent) {
    const Image in = test::paddedLayer(4, 4, 2, kOpaque);
    ArmFixture f(EffectKind::transform, {2, 2, 4, 4});
    f.set(PK::scaleX, 0);
    const Image out = applyTransform(in, f.ctx());
    EXPECT_EQ(out.extent(), in.extent());
    EXPECT_EQ(out.at(4, 4), Pixel{});
}

// ---- Mirror --------------------------------------------------------------------------------

// Columns (or rows) numbered by colour: pixel (x, y) is (x, y, 0, 1) / 10.
Image numbered(int w, int h, const img::Rect& extent) {
    return img::test::makeImage(
        {int(extent.x0), int(extent.y0), int(extent.x0) + w, int(extent.y0) + h},
        [&](int x, int y) {
            // Each colour holds its offset from the extent's corner divided by 10, so an output
            // pixel shows which source pixel it copies.
            return Pixel{float(x - extent.x0) / 10, float(y - extent.y0) / 10, 0, 1};
        },
        extent);
}

TEST(Mirror, Bands) {
    const img::Rect e = img::Rect::xywh(10, 20, 6, 4);
    const Image in = numbered(6, 4, e);
    struct Row {
        const char* name;
        bool horizontal;
        double offset;
        int x, y;  // relative to the extent's corner
        int fromX, fromY;
    };
    const std::vector<Row> rows{
        {"left half stays", false, 0.5, 1, 2, 1, 2},
        {"right half mirrors the left", false, 0.5, 3, 1, 2, 1},
        {"far right shows the left edge", false, 0.5, 5, 0, 0, 0},
        {"line at a third", false, 1.0 / 3, 2, 3, 1, 3},
        {"lower half stays", true, 0.5, 4, 1, 4, 1},
        {"upper half mirrors the lower", true, 0.5, 4, 2, 4, 1},
        {"top shows the bottom", true, 0.5, 0, 3, 0, 0},
        {"offset 0 vertical leaves all", false, 0, 5, 3, 5, 3},
        {"offset 1 horizontal leaves all", true, 1, 5, 3, 5, 3},
        {"NaN offset counts as 0", false, std::nan(""), 4, 0, 4, 0},
    };
    // Vertical cases keep the left part and mirror it rightward, so at offset 0.5 of width 6,
    // column 3 copies 2 and column 5 copies 0. When the kept side has no width, the picture comes
    // back unchanged. NaN counts as 0 and so also leaves it unchanged.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The content rect here is a single pixel, while the bands are measured across the extent
        // e.
        ArmFixture f(EffectKind::mirror, {0, 0, 1, 1});
        f.set(PK::axis, r.horizontal ? 1 : 0).set(PK::offset, r.offset);
        const Image out = applyMirror(in, f.ctx());
        EXPECT_EQ(out.extent(), e);
        EXPECT_TRUE(pixelNear(out.at(10 + r.x, 20 + r.y), in.at(10 + r.fromX, 20 + r.fromY), 1e-6));
    }
}

TEST(Mirror, ReflectionLiesOverThePicture) {
    // A half-transparent left half reflected over an opaque right half.
    const Image in = test::picture(4, 1, [](int x, int) {
        return x < 2 ? Pixel{0.25f, 0, 0, 0.5f} : Pixel{0, 0, 1, 1};
    });
    const Image out = mirror(in, false, 0.5);
    // The reflected left pixel lies over the right one: blue 1 × (1 − 0.5) = 0.5 joins red 0.25,
    // and the alpha becomes 1.
    EXPECT_TRUE(pixelNear(out.at(2, 0), {0.25f, 0, 0.5f, 1}, 1e-6));
    EXPECT_TRUE(pixelNear(out.at(1, 0), {0.25f, 0, 0, 0.5f}, 1e-6));
}

// ---- Drop shadow ---------------------------------------------------------------------------

TEST(DropShadow, FallsInTheDirectionOfTheAngle) {
    struct Row {
        const char* name;
        double angle;
        int dx, dy;  // engine pixels (y up)
    };
    const std::vector<Row> rows{
        {"0 is to the right", 0, 10, 0},
        {"90 is down on screen", 90, 0, -10},
        {"180 is to the left", 180, -10, 0},
        {"-90 is up on screen", -90, 0, 10},
    };
    const Image in = img::test::makeImage(
        {20, 20, 21, 21}, [](int, int) { return kOpaque; }, img::Rect::xywh(0, 0, 41, 41));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ArmFixture f(EffectKind::dropShadow, {0, 0, 41, 41});
        f.set(PK::angle, r.angle).set(PK::distance, 10).set(PK::radius, 0).setColor("color", {1, 0, 0, 1});
        const Image out = applyDropShadow(in, f.ctx());
        EXPECT_EQ(out.extent(), in.extent());
        // A shadow with zero radius shows the red colour at 0.75 alpha, 10 pixels along the angle.
        // Pixel (20, 20) shows the layer itself on top.
        EXPECT_TRUE(pixelNear(out.at(20 + r.dx, 20 + r.dy), {0.75f, 0, 0, 0.75f}, 1e-6));
        EXPECT_TRUE(pixelNear(out.at(20, 20), kOpaque, 1e-6));
    }
    // 135, the fallback, lies down and to the left.
    ArmFixture f(EffectKind::dropShadow, {0, 0, 41, 41});
    f.set(PK::radius, 0).set(PK::distance, std::sqrt(2.0) * 10);
    // The default angle is 135°, so a distance of √2 × 10 moves the shadow by (−10, −10) to (10,
    // 10).
    EXPECT_NEAR(applyDropShadow(in, f.ctx()).at(10, 10).a, 0.75f, 1e-5);
}

TEST(DropShadow, UnderTheLayerShowsOnlyWhereItIsSeeThrough) {
    const Image in = test::picture(3, 1, [](int x, int) { return x == 1 ? Pixel{0.5f, 0, 0, 0.5f} : kOpaque; });
    ArmFixture f(EffectKind::dropShadow, {0, 0, 3, 1});
    f.set(PK::distance, 0).set(PK::radius, 0);
    const Image out = applyDropShadow(in, f.ctx());
    EXPECT_TRUE(pixelNear(out.at(0, 0), kOpaque, 1e-7));
    // The shadow's alpha here is 0.5 × 0.75 = 0.375, and under the half-transparent pixel it adds
    // 0.375 × 0.5. Red is unchanged, so the default shadow colour is black.
    EXPECT_TRUE(pixelNear(out.at(1, 0), {0.5f, 0, 0, 0.5f + 0.375f * 0.5f}, 1e-6));
}

TEST(DropShadow, SoftnessBlursTheSilhouette) {
    const Image in = test::paddedLayer(4, 4, 20, kOpaque);
    ArmFixture f(EffectKind::dropShadow, {20, 20, 4, 4});
    const Image out = applyDropShadow(in, f.ctx());
    // 16 pixels away at 135 degrees and blurred by 12: a faint wide shadow down and to the left.
    const Pixel far = out.at(10, 10);
    EXPECT_GT(far.a, 0.0f);
    EXPECT_LT(far.a, 0.2f);
    // Red 0 again shows the default black colour.
    EXPECT_EQ(far.r, 0.0f);
}

TEST(DropShadow, WideSoftnessMatchesTheFullResolutionBlur) {
    // Wide blurs are computed on a coarser grid; they stay close to blurring every pixel.
    const Image in = img::test::makeImage(
        {40, 40, 100, 80},
        [](int x, int y) {
            return (x / 7 + y / 5) % 3 ? Pixel{0.2f, 0.4f, 0.6f, 1} : Pixel{0.1f, 0.1f, 0.1f, 0.5f};
        },
        img::Rect::xywh(0, 0, 140, 120));
    const float o = 0.75f;
    const Pixel k = img::linearColor({0.5, 0, 1, 1});
    // The reference silhouette is the layer's alpha times the 0.75 opacity, filled with the shadow
    // colour converted by img::linearColor and stored premultiplied.
    const Image silhouette = img::test::makeImage(
        in.pixels(),
        [&](int x, int y) {
            const float a = in.at(x, y).a * o;
            return Pixel{k.r * a, k.g * a, k.b * a, a};
        },
        in.extent());
    const double angle = 200 * 3.141592653589793 / 180;
    for (const double radius : {12.0, 30.0}) {
        SCOPED_TRACE(radius);
        ArmFixture f(EffectKind::dropShadow, {40, 40, 60, 40});
        f.set(PK::radius, radius).set(PK::distance, 13).set(PK::angle, 200).setColor("color", {0.5, 0, 1, 1});
        // The reference blurs at every pixel, then moves the blur 13 pixels along 200°.
        const Image shadow =
            img::translate(gaussianBlur(silhouette, radius), std::cos(angle) * 13, -std::sin(angle) * 13);
        // The tolerance 2e-3 covers the difference between the coarse-grid blur and the
        // full-resolution reference.
        EXPECT_TRUE(
            imagesNear(applyDropShadow(in, f.ctx()), img::sourceOver(in, shadow, in.extent()), in.pixels(), 2e-3));
    }
}

// ---- Stroke --------------------------------------------------------------------------------

TEST(Morphology, FastPathMatchesTheDefinition) {
    const Image noisy = img::test::makeImage(
        {3, 2, 17, 13}, [](int x, int y) { return noisePixel(x, y, 2); }, img::Rect::xywh(0, 0, 20, 16));
    const Image solid = Image::constant({1, 1, 1, 1}, img::Rect::xywh(0, 0, 20, 16), {4, 4, 15, 12});
    // The radii include 0, fractions, a negative value and NaN. Each radius is tried on both
    // growing and shrinking, and the fast path must match the reference exactly.
    for (const Image* in : {&noisy, &solid})
        for (const double r : {0.0, 0.5, 1.0, 1.5, 2.0, 3.7, 6.0, -1.0, std::nan("")})
            for (const bool grow : {true, false}) {
                SCOPED_TRACE(testing::Message() << "radius " << r << (grow ? " grow" : " shrink"));
                const Image fast = fx::morphAlpha(*in, r, grow);
                EXPECT_EQ(fast.extent(), in->extent());
                EXPECT_TRUE(imagesNear(fast, fx::morphAlphaReference(*in, r, grow), in->pixels(), 0));
            }
}

TEST(Stroke, WidthOfTheBand) {
    // An opaque square over pixels [8, 12)² of a 20 × 20 picture.
    const Image in = test::paddedLayer(4, 4, 8, kOpaque);
    ArmFixture f(EffectKind::stroke, {8, 8, 4, 4});
    f.set(PK::width, 3);
    const Image out = applyStroke(in, f.ctx());
    const Pixel white{1, 1, 1, 1};
    struct Row {
        const char* name;
        int x, y;
        bool stroked;
    };
    // The square's last column and row are 11. Column 14 is 3 away and is stroked, while column 15
    // is 4 away and is not. Row 5 is 3 below row 8. (13, 13) is √8 ≈ 2.83 from corner pixel (11,
    // 11), inside width 3, while (14, 13) is √13 ≈ 3.61, outside it. The default colour is white.
    for (const Row& r : std::vector<Row>{{"three to the right", 14, 9, true},
                                         {"four to the right", 15, 9, false},
                                         {"three below", 9, 5, true},
                                         {"diagonal within the disc", 13, 13, true},
                                         {"diagonal beyond it", 14, 13, false}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(out.at(r.x, r.y), r.stroked ? white : Pixel{});
    }
    EXPECT_EQ(out.at(10, 10), kOpaque);
}

TEST(Stroke, InsidePaintsTheShrunkInteriorAndWidthZeroEdges) {
    const Image in = test::paddedLayer(4, 4, 8, kOpaque);
    ArmFixture f(EffectKind::stroke, {8, 8, 4, 4});
    f.set(PK::width, 1).set(PK::inside, 1).setColor("color", {0, 0, 1, 1});
    const Image inside = applyStroke(in, f.ctx());
    // Width 1 inside paints the interior shrunk by one pixel, while the outer ring of pixels keeps
    // the layer's colour.
    EXPECT_EQ(inside.at(9, 10), (Pixel{0, 0, 1, 1}));
    EXPECT_EQ(inside.at(8, 10), kOpaque);  // the rim
    EXPECT_EQ(inside.at(7, 10), Pixel{});

    f.set(PK::width, 0);
    EXPECT_EQ(applyStroke(in, f.ctx()).at(8, 8), (Pixel{0, 0, 1, 1}));  // the whole layer in the colour
    f.set(PK::inside, 0);
    // With inside off, width 0 or a negative width returns the layer pixel for pixel.
    EXPECT_TRUE(imagesNear(applyStroke(in, f.ctx()), in, in.pixels(), 0));
    f.set(PK::width, -5);
    EXPECT_TRUE(imagesNear(applyStroke(in, f.ctx()), in, in.pixels(), 0));
}

TEST(Stroke, OpacityFadesTheBand) {
    const Image in = test::paddedLayer(2, 2, 4, kOpaque);
    ArmFixture f(EffectKind::stroke, {4, 4, 2, 2});
    f.set(PK::width, 1).set(PK::opacity, 0.5);
    // Column 3 is one pixel left of the square at x 4…5. Opacity 0.5 gives half-covered white.
    EXPECT_TRUE(pixelNear(applyStroke(in, f.ctx()).at(3, 4), {0.5f, 0.5f, 0.5f, 0.5f}, 1e-7));
}

}  // namespace transform_effects_tests
}  // namespace kavren
