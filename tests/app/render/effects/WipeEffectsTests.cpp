/*
 * Checks the three wipe arms (linear, radial and venetian blinds) and the soft plane used to
 * feather them. Each arm runs on a 20 × 10 opaque picture, and the test reads back which content
 * pixels keep full, zero or partial alpha. Each case builds an ArmFixture for an effect kind over
 * the content rectangle, sets parameters through its chained set calls, and passes the fixture's
 * context to the arm. Feathered results are compared with featherMask over the matching mask
 * function, so an arm must agree with drawing the mask and then blurring it. The SoftPlane tests
 * compare its blur and bilinear reads with gaussianBlur on the alpha turned grey.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratorEffectsTestSupport.h"
#include "app/engine/Colour.h"
#include "app/engine/ImageHelpers.h"
#include "app/render/effects/WipeEffects.h"
#include "app/render/effects/WipeEffectsSoften.h"
#include "model/effects/PK.h"

namespace kavren {
namespace wipe_effects_tests {

using namespace test;

using Arm = Image (*)(const Image&, const EffectContext&);

// A 20 × 10 picture, opaque everywhere (the border too, as after a glow); the content is the
// 16 × 8 rectangle at (2, 1), so its top canvas row is engine row 8.
const ContentRect kContent{2, 1, 16, 8};

Image opaquePicture() {
    return test::picture(20, 10, [](int x, int y) {
        Pixel p = noisePixel(x, y, 3, 0.1f, 1);
        // Divides each colour channel by alpha, with alpha floored at 1e-3 so a zero alpha cannot
        // divide by zero, then forces alpha to 1. Every pixel, border included, starts fully
        // opaque, so any alpha below 1 in a result comes from the arm.
        p = {p.r / std::max(p.a, 1e-3f), p.g / std::max(p.a, 1e-3f), p.b / std::max(p.a, 1e-3f), 1};
        return p;
    });
}

// Canvas row `row` (from the top) or canvas column `column` as text: 'X' fully shown, '.' hidden,
// '~' partly shown.
std::string visible(const Image& out, int row, int column = -1) {
    std::string s;
    // Reads 16 pixels along a row, the content's width, or 8 down a column, the content's height.
    const int n = column < 0 ? 16 : 8;
    for (int i = 0; i < n; ++i) {
        // Canvas rows count from the top but engine rows from the bottom, and the content's top
        // engine row is 8. So canvas row 0 reads y = 8, and a column reads y = 8, 7, …, 1. Column
        // 3 reads x = 5.
        const int x = column < 0 ? 2 + i : 2 + column, y = column < 0 ? 8 - row : 8 - i;
        const float a = out.at(x, y).a;
        // Exact comparisons work here because the input alpha is exactly 1, so a hidden or fully
        // shown pixel comes out at exactly 0 or 1.
        s += a >= 1.0f ? 'X' : a <= 0.0f ? '.' : '~';
    }
    return s;
}

TEST(Wipes, VisibleColumnsForCompletionsWidthsAndAngles) {
    struct Row {
        const char* name;
        EffectKind kind;
        double completion, angle, width;
        int row, column;  // one canvas row, or (row −1) one canvas column
        std::string want;
    };
    // Angles are in degrees. As the expected strings show, a half-done linear wipe hides the right
    // at 0, the left at 180 and the bottom at 90. The width parameter is used only by the blinds
    // rows.
    const std::vector<Row> rows{
        {"linear half at 0 hides the right half", EffectKind::linearWipe, 0.5, 0, 0, 0, -1, "XXXXXXXX........"},
        {"linear 0.6 at 0: edge inside column 4", EffectKind::linearWipe, 0.6, 0, 0, 3, -1, "XXXX~..........."},
        {"linear half at 180 hides the left half", EffectKind::linearWipe, 0.5, 180, 0, 5, -1, "........XXXXXXXX"},
        {"linear half at 90 hides the bottom", EffectKind::linearWipe, 0.5, 90, 0, -1, 6, "XXXX...."},
        {"blinds width 2 use bands of 4", EffectKind::venetianBlinds, 0.5, 0, 2, 0, -1, "XX..XX..XX..XX.."},
        {"blinds width 4", EffectKind::venetianBlinds, 0.5, 0, 4, 7, -1, "XX..XX..XX..XX.."},
        {"blinds of 6 start at -16", EffectKind::venetianBlinds, 0.5, 0, 6, 2, -1, "..XXX...XXX...XX"},
        {"blinds at a quarter", EffectKind::venetianBlinds, 0.25, 0, 8, 2, -1, "XXXXXX..XXXXXX.."},
        {"blinds at 90 run across", EffectKind::venetianBlinds, 0.5, 90, 4, -1, 9, "XX..XX.."},
        {"radial quarter hides nine to twelve: top", EffectKind::radialWipe, 0.25, 0, 0, 0, -1, "........XXXXXXXX"},
        {"radial quarter: bottom stays", EffectKind::radialWipe, 0.25, 0, 0, 7, -1, "XXXXXXXXXXXXXXXX"},
        {"radial half keeps the right", EffectKind::radialWipe, 0.5, 0, 0, 7, -1, "........XXXXXXXX"},
    };
    const Image in = opaquePicture();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ArmFixture f(r.kind, kContent);
        // A feather of 0 keeps the mask hard, so '~' appears only where an edge actually crosses a
        // pixel, as in the 0.6 row.
        f.set(PK::completion, r.completion).set(PK::angle, r.angle).set(PK::feather, 0);
        // Rows with width 0 leave the fixture's own width untouched.
        if (r.width > 0) f.set(PK::width, r.width);
        // Any kind other than linear or radial falls through to the blinds arm.
        const Arm arm = r.kind == EffectKind::linearWipe   ? applyLinearWipe
                        : r.kind == EffectKind::radialWipe ? applyRadialWipe
                                                           : applyVenetianBlinds;
        const Image out = arm(in, f.ctx());
        // Every arm must return an image with the input's extent, whatever it hides.
        EXPECT_EQ(out.extent(), in.extent());
        EXPECT_EQ(visible(out, r.row, r.column), r.want);
    }
}

TEST(Wipes, CompletionZeroShowsTheContentAndHidesTheBorder) {
    const Image in = opaquePicture();
    for (const auto& [name, kind, arm] : std::vector<std::tuple<const char*, EffectKind, Arm>>{
             {"linear", EffectKind::linearWipe, applyLinearWipe},
             {"radial", EffectKind::radialWipe, applyRadialWipe},
             {"blinds", EffectKind::venetianBlinds, applyVenetianBlinds}}) {
        SCOPED_TRACE(name);
        // Runs once with a hard edge and once with the fixture's default feather, so that
        // completion 0 and 1 stay exact even when feathered.
        for (const bool feathered : {false, true}) {
            ArmFixture f(kind, kContent);
            if (!feathered) f.set(PK::feather, 0);
            const Image out = arm(in, f.ctx());
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 20; ++x) {
                    const bool inside = x >= 2 && x < 18 && y >= 1 && y < 9;
                    ASSERT_EQ(out.at(x, y), inside ? in.at(x, y) : Pixel{}) << x << ", " << y;
                }
            // Completion 1 hides everything. It is compared against a transparent image with
            // tolerance 0.
            f.set(PK::completion, 1);
            EXPECT_TRUE(imagesNear(arm(in, f.ctx()), Image::transparent(in.extent()), in.pixels(), 0));
            f.set(PK::completion, std::nan(""));  // not a number: everything shows
            // (5, 5) lies inside the content, so a NaN completion leaves it equal to the input.
            EXPECT_EQ(arm(in, f.ctx()).at(5, 5), in.at(5, 5));
        }
    }
}

TEST(Wipes, RadialCentredOnTheCornerRevealsAPieAroundIt) {
    const Image in = opaquePicture();
    ArmFixture f(EffectKind::radialWipe, kContent);
    // A feather of 0 makes the partly shown pixels in the later checks come only from the pie's
    // edges cutting through pixels.
    f.set(PK::centerX, 0).set(PK::centerY, 0).set(PK::feather, 0);
    EXPECT_EQ(visible(applyRadialWipe(in, f.ctx()), 7), "XXXXXXXXXXXXXXXX");
    // Half done, the pie runs from twelve to six o'clock: all of the layer lies right of its corner.
    f.set(PK::completion, 0.5);
    EXPECT_EQ(visible(applyRadialWipe(in, f.ctx()), 4), "XXXXXXXXXXXXXXXX");
    // Three quarters done, twelve to three: all of it lies outside the layer.
    f.set(PK::completion, 0.75);
    EXPECT_EQ(visible(applyRadialWipe(in, f.ctx()), 4), "................");
    // From twelve to 54 degrees past three: a thin pie along the top edge.
    f.set(PK::completion, 0.6);
    // Only the first pixel of the top row and the top two pixels of the leftmost column are cut by
    // the edges near the corner. They read '~' rather than '.'.
    EXPECT_EQ(visible(applyRadialWipe(in, f.ctx()), 0), "~XXXXXXXXXXXXXXX");
    EXPECT_EQ(visible(applyRadialWipe(in, f.ctx()), -1, 0), "~~......");
}

TEST(Wipes, FeatherBlursTheMask) {
    const Image in = opaquePicture();
    // Blinds: feather × 40 pixels, whatever the layer's size.
    ArmFixture blinds(EffectKind::venetianBlinds, kContent);
    blinds.set(PK::completion, 0.5).set(PK::feather, 0.25);
    // A feather of 0.25 gives 0.25 × 40 = 10 pixels here, even though the content is only 16 wide.
    const Image want = featherMask(in, blindsMask(blinds.effect, kContent, 0, 0), kContent, 10);
    EXPECT_TRUE(imagesNear(applyVenetianBlinds(in, blinds.ctx()), want, in.pixels(), 0));
    // Linear and radial: the content's width × feather.
    ArmFixture linear(EffectKind::linearWipe, kContent);
    // For the linear wipe the radius is 16 × 0.1 = 1.6 pixels, scaled by the content width.
    linear.set(PK::completion, 0.5).set(PK::feather, 0.1);
    const Image soft = applyLinearWipe(in, linear.ctx());
    EXPECT_TRUE(imagesNear(soft, featherMask(in, linearWipeMask(linear.effect, kContent, 0, 0), kContent, 1.6),
                           in.pixels(), 0));
    // Columns 6–9 of row 4 straddle the half-way edge at column 8, so the 1.6-pixel blur leaves
    // all four partly shown.
    EXPECT_EQ(visible(soft, 4).substr(6, 4), "~~~~");
    ArmFixture radial(EffectKind::radialWipe, kContent);
    // Feather is left at the fixture's value, and the expected radius 16 × 0.02 scales it by the
    // content width as in the linear case.
    radial.set(PK::completion, 0.3);
    EXPECT_TRUE(imagesNear(applyRadialWipe(in, radial.ctx()),
                           featherMask(in, radialWipeMask(radial.effect, kContent, 0, 0), kContent, 16 * 0.02),
                           in.pixels(), 0));
}

TEST(Wipes, WideFeatherMatchesTheFullResolutionBlur) {
    // A 200 × 120 content; feathers of 40 and 30 pixels are softened on a coarser grid.
    const ContentRect content{10, 10, 200, 120};
    const Image in = test::picture(220, 140, [](int x, int y) {
        Pixel p = noisePixel(x, y, 4, 0.2f, 1);
        return Pixel{p.r / std::max(p.a, 0.01f), p.g / std::max(p.a, 0.01f), p.b / std::max(p.a, 0.01f), 1};
    });
    struct Row {
        const char* name;
        EffectKind kind;
        Arm arm;
        Image (*mask)(const EffectInstance&, const ContentRect&, double, double);
        double completion, angle, feather, radius;
    };
    for (const Row& r :
         std::vector<Row>{{"linear", EffectKind::linearWipe, applyLinearWipe, linearWipeMask, 0.45, 30, 0.2, 40},
                          {"radial", EffectKind::radialWipe, applyRadialWipe, radialWipeMask, 0.3, 0, 0.15, 30},
                          {"blinds", EffectKind::venetianBlinds, applyVenetianBlinds, blindsMask, 0.4, 20, 0.75, 30}}) {
        SCOPED_TRACE(r.name);
        ArmFixture f(r.kind, content);
        // Each arm's expected radius follows the rules above on a content 200 wide. Linear gives
        // 200 × 0.2 = 40, radial gives 200 × 0.15 = 30, and blinds give 0.75 × 40 = 30.
        f.set(PK::completion, r.completion).set(PK::angle, r.angle).set(PK::feather, r.feather).set(PK::width, 90);
        const Image want = featherMask(in, r.mask(f.effect, content, 0, 0), content, r.radius);
        const Image got = r.arm(in, f.ctx());
        // Near the content's edge the clamped blur leans on single edge pixels, which the coarser
        // grid only averages: a looser bound there.
        EXPECT_TRUE(imagesNear(got, want, IRect{40, 40, 180, 100}, 2e-3));
        // Over the whole picture the arms may differ from the full-resolution blur by up to 0.01.
        // Inside the inner rectangle they must agree within 2e-3.
        EXPECT_TRUE(imagesNear(got, want, in.pixels(), 0.01));
    }
}

TEST(Wipes, MasksCoverTheRoundedContentWithAtLeastTwoPixels) {
    EffectInstance effect;
    // The content is 0.4 wide and 7.6 high at (3, 4), so its top is 4 + 7.6 = 11.6.
    const Image mask = linearWipeMask(effect, {3, 4, 0.4, 7.6}, 0, 0);
    // The width grows from 0.4 to the minimum of two pixels (x 3 to 5). The height 7.6 rounds up
    // to 8, hanging down from the top at 11.6 to 3.6.
    EXPECT_EQ(mask.extent(), (img::Rect{3, (4 + 7.6) - 8, 5, 4 + 7.6}));
    // With a default EffectInstance the mask is fully white at (4, 11), inside the covered area.
    EXPECT_EQ(mask.at(4, 11), (Pixel{1, 1, 1, 1}));
}

// ---- Soft planes -----------------------------------------------------------------------------

Image softLayer() {
    // The image's extent is 34 × 26 at (2, 1), which is the area the SoftPlane tests read.
    return img::test::makeImage(
        {6, 5, 30, 22}, [](int x, int y) { return noisePixel(x, y, 12); }, img::Rect::xywh(2, 1, 34, 26));
}

TEST(SoftPlane, OnePixelCellsGiveTheEngineBlurExactly) {
    const Image in = softLayer();
    // Cells of one pixel leave the plane at the engine's own resolution, so its blur must equal
    // gaussianBlur bit for bit.
    fx::SoftPlane plane = fx::SoftPlane::fromAlpha(in, 1);
    plane.blur(4.5);
    const Image want = gaussianBlur(img::alphaToGrey(in), 4.5);
    for (int y = 1; y < 27; ++y)
        for (int x = 2; x < 36; ++x) ASSERT_EQ(plane.at(x + 0.5, y + 0.5), want.at(x, y).a) << x << ", " << y;
    // Between pixels it reads bilinearly, fading into transparency beyond the edge.
    EXPECT_NEAR(plane.at(10.75, 9.5), want.at(10, 9).a * 0.75f + want.at(11, 9).a * 0.25f, 1e-6);
    // 2.2 lies 0.3 left of the first column's centre (2.5). The remaining 0.3 of the weight falls
    // on transparency beyond the edge.
    EXPECT_NEAR(plane.at(2.2, 9.5), want.at(2, 9).a * 0.7f, 1e-6);
    // 1.4 lies more than a whole pixel left of the first centre, so nothing of the plane reaches
    // it.
    EXPECT_EQ(plane.at(1.4, 9.5), 0.0f);
}

TEST(SoftPlane, TallPlanesBlurInFourBandsLikeTheWholePlane) {
    // Tall enough that the plane's rows go through the blur as four bands of one channel each.
    const Image in = img::test::makeImage({0, 0, 23, 200}, [](int x, int y) { return noisePixel(x, y, 13); });
    for (const double sigma : {1.5, 2.9, 4.5}) {
        SCOPED_TRACE(sigma);
        // The 200-row plane takes the banded path. The result is checked to 1e-5 against the
        // whole-image blur, not exactly.
        fx::SoftPlane plane = fx::SoftPlane::fromAlpha(in, 1);
        plane.blur(sigma);
        const Image want = gaussianBlur(img::alphaToGrey(in), sigma);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 23; ++x)
                ASSERT_NEAR(plane.at(x + 0.5, y + 0.5), want.at(x, y).a, 1e-5) << x << ", " << y;
    }
}

TEST(SoftPlane, RowsReadAsSinglePoints) {
    const Image in = softLayer();
    for (const int cell : {1, 3, 5}) {
        SCOPED_TRACE(cell);
        fx::SoftPlane plane = fx::SoftPlane::fromAlpha(in, cell);
        // Coarser cells get a proportionally wider blur (6 × cell) so the plane stays smooth
        // across several cells.
        plane.blur(cell == 1 ? 2.0 : 6.0 * cell);
        for (const double y : {0.7, 1.5, 9.25, 26.8}) {
            std::vector<float> row(40);
            // The call fills 40 values starting at x = 0.3, one pixel apart, and each must match a
            // single at() read at the same point.
            plane.sampleRow(0.3, y, 40, row.data());
            for (int k = 0; k < 40; ++k) ASSERT_NEAR(row[std::size_t(k)], plane.at(0.3 + k, y), 1e-6) << k << ", " << y;
        }
    }
}

TEST(SoftPlane, CellsHoldTheMeanOfTheirPixels) {
    // A constant alpha stays constant on any grid, edges included.
    const Image flat = Image::constant({0.3f, 0.3f, 0.3f, 0.6f}, img::Rect::xywh(0, 0, 23, 17));
    // 23 × 17 does not divide into cells of 5, so the last row and column of cells are partial.
    // They must still average to 0.6.
    fx::SoftPlane plane = fx::SoftPlane::fromAlpha(flat, 5);
    plane.blur(30);
    for (const double x : {0.5, 7.3, 22.5})
        for (const double y : {0.5, 11.0, 16.5}) EXPECT_NEAR(plane.at(x, y), 0.6f, 1e-5);
    // A shape given by its means: a half-plane x < 10 over a 20 × 10 area.
    const fx::SoftPlane half = fx::SoftPlane::fromMeans({0, 0, 20, 10}, 3, [](double x, double, double w, double) {
        return std::clamp((10 - (x - w / 2)) / w, 0.0, 1.0);
    });
    // Cells on both sides of x = 10 exist, so the plane is neither all one nor all zero.
    EXPECT_FALSE(half.allOne());
    EXPECT_FALSE(half.allZero());
    EXPECT_NEAR(half.at(3.5, 4.5), 1.0f, 1e-6);
    EXPECT_NEAR(half.at(18.5, 4.5), 0.0f, 1e-6);
}

}  // namespace wipe_effects_tests
}  // namespace kavren
