/*
 * Checks applyMasks, which scales every channel of a picture by the combined coverage of a layer's
 * masks at a given time. Each test puts the masks under test on one fixed 16 × 16 solid layer and
 * masks the opaque white kWhite, so every channel of the result reads directly as coverage. Pixels
 * are probed by row from the top. The cases cover mode and inversion rules, opacity and its
 * keyframes, feather blur against the engine's own clamped Gaussian, shrunk masks, pictures too
 * wide for a mask canvas, and pictures with fractional extents.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/GaussianBlur.h"
#include "app/render/masks/Masks.h"
#include "app/render/raster/SingleMask.h"
#include "tests/app/render/masks/MaskTestSupport.h"

namespace kavren {
namespace apply_masks_tests {

using masks::test::box;
using masks::test::fromTop;
using masks::test::pixelNear;
using masks::test::withFeather;
using masks::test::withOpacity;

// An opaque white 16 × 16 picture: masked, every channel of a pixel is its coverage.
const img::Image kWhite = img::Image::constant({1, 1, 1, 1}, img::Rect::xywh(0, 0, 16, 16));

// Only the masks change from test to test; the layer holding them is always the same 16 × 16
// solid.
Layer maskedBy(std::vector<Mask> masks) {
    Layer l("Solid", LayerKind::solid, 16, 16, 4);
    l.masks = std::move(masks);
    return l;
}

// Reads alpha alone, which equals the coverage when the source is opaque white; fromTop flips the
// row because image rows are stored from the bottom.
float coverageAt(const img::Image& masked, int x, int yFromTop) { return fromTop(masked, x, yFromTop).a; }

TEST(ApplyMasks, WithoutMasksOrWhenNoneCanBeDrawnThePictureIsUnchanged) {
    // With an empty mask list, the result must be the very same image, so masking is skipped
    // rather than taken as zero coverage.
    EXPECT_TRUE(applyMasks(kWhite, maskedBy({}), 0).isSameImage(kWhite));
    // No canvas can be made this wide, so every mask is left out.
    const img::Image wide = img::Image::constant({1, 0, 0, 1}, img::Rect::xywh(0, 0, 40000, 4));
    // Even though the box would cover some pixels, the picture comes back unchanged: a mask that
    // cannot be drawn is dropped, not treated as hiding everything.
    EXPECT_TRUE(applyMasks(wide, maskedBy({box(0, 0, 4, 4)}), 0).isSameImage(wide));
}

TEST(ApplyMasks, ModesAloneAndCombined) {
    using M = MaskMode;
    // Left half L, top half T; probes in the four quadrants: top-left, top-right, bottom-left,
    // bottom-right.
    const Mask left = box(0, 0, 8, 16), top = box(0, 0, 16, 8);
    // Takes a copy and overrides mode and inversion, so the same left and top shapes serve every
    // row.
    const auto as = [](Mask m, M mode, bool inverted = false) {
        m.mode = mode;
        m.inverted = inverted;
        return m;
    };
    struct Row {
        std::string name;
        std::vector<Mask> masks;
        std::array<float, 4> expected;  // TL, TR, BL, BR
    };
    // Trace of "add, subtract": left gives TL and BL 1; subtracting top clears TL and TR, leaving
    // {0, 0, 1, 0}. Trace of the two half-opacity adds: add keeps the larger value, so the overlap
    // stays 0.5 rather than summing.
    const std::vector<Row> rows{
        {"add alone", {left}, {1, 0, 1, 0}},
        {"add, add: either shape", {left, as(top, M::add)}, {1, 1, 1, 0}},
        {"add, intersect: both shapes", {left, as(top, M::intersect)}, {1, 0, 0, 0}},
        {"add, subtract: the first without the second", {left, as(top, M::subtract)}, {0, 0, 1, 0}},
        {"subtract first: everything but the shape", {as(left, M::subtract)}, {0, 1, 0, 1}},
        {"intersect first: the shape itself", {as(left, M::intersect)}, {1, 0, 1, 0}},
        {"inverted add: everything but the shape", {as(left, M::add, true)}, {0, 1, 0, 1}},
        {"inverted subtract first: the shape again", {as(left, M::subtract, true)}, {1, 0, 1, 0}},
        {"inverted add, add", {as(left, M::add, true), top}, {1, 1, 0, 1}},
        {"add, inverted intersect", {left, as(top, M::intersect, true)}, {0, 0, 1, 0}},
        {"add, inverted subtract: the first within the second", {left, as(top, M::subtract, true)}, {1, 0, 0, 0}},
        {"half opacity", {withOpacity(left, 50)}, {0.5f, 0, 0.5f, 0}},
        {"half opacity, inverted", {as(withOpacity(left, 50), M::add, true)}, {0.5f, 1, 0.5f, 1}},
        {"two half-opacity adds overlap at a half",
         {withOpacity(left, 50), withOpacity(top, 50)},
         {0.5f, 0.5f, 0.5f, 0}},
        {"zero opacity hides everything", {withOpacity(left, 0)}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const img::Image masked = applyMasks(kWhite, maskedBy(row.masks), 0);
        ASSERT_EQ(masked.extent(), kWhite.extent());
        // Each probe sits well inside its 8 × 8 quadrant, clear of the shape edges at 8.
        const int probes[4][2] = {{2, 2}, {13, 2}, {2, 13}, {13, 13}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const float want = row.expected[std::size_t(i)];
            // White times coverage gives the coverage in every channel, so all four must match the
            // expected value.
            EXPECT_TRUE(pixelNear(fromTop(masked, probes[i][0], probes[i][1]), {want, want, want, want}, 1e-6f));
        }
    }
}

TEST(ApplyMasks, ShrunkMaskDrawsNothingButIsStillAMask) {
    // An 8 × 8 box grown by −5 leaves nothing to draw. Unlike the undrawable case above, the mask
    // still counts, so the centre reads 0 and not the picture's 1.
    Mask gone = box(4, 4, 8, 8);
    gone.expansion = masks::test::k(-5);
    const img::Image masked = applyMasks(kWhite, maskedBy({gone}), 0);
    EXPECT_FLOAT_EQ(coverageAt(masked, 8, 8), 0);
}

TEST(ApplyMasks, ColourIsScaledWithAlpha) {
    const img::Image red = img::Image::constant({0.8f, 0.1f, 0, 0.8f}, img::Rect::xywh(0, 0, 16, 16));
    // The picture is premultiplied, so colour is scaled along with alpha: 0.8 × 0.5 = 0.4 and 0.1
    // × 0.5 = 0.05, while the uncovered right half becomes fully clear.
    const img::Image masked = applyMasks(red, maskedBy({withOpacity(box(0, 0, 8, 16), 50)}), 0);
    EXPECT_TRUE(pixelNear(fromTop(masked, 2, 2), {0.4f, 0.05f, 0, 0.4f}, 1e-6f));
    EXPECT_TRUE(pixelNear(fromTop(masked, 12, 2), {0, 0, 0, 0}, 0));
}

TEST(ApplyMasks, FeatherAboveAFifthOfAPixelBlursTheEdge) {
    struct Row {
        std::string name;
        double feather;
        bool soft;
    };
    // The threshold is strict: 0.2 stays sharp but 0.25 blurs, and negative feather is treated
    // like none.
    const std::vector<Row> rows{
        {"none", 0, false},   {"exactly 0.2 stays sharp", 0.2, false}, {"0.25 blurs", 0.25, true},
        {"3 blurs", 3, true}, {"negative stays sharp", -4, false},
    };
    const Mask left = box(0, 0, 8, 16);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const img::Image masked = applyMasks(kWhite, maskedBy({withFeather(left, row.feather)}), 0);
        // Columns 7 and 8 sit on either side of the box's right edge at x = 8.
        const float inside = coverageAt(masked, 7, 8), outside = coverageAt(masked, 8, 8);
        if (!row.soft) {
            EXPECT_FLOAT_EQ(inside, 1);
            EXPECT_FLOAT_EQ(outside, 0);
            continue;
        }
        EXPECT_LT(inside, 1);
        EXPECT_GT(outside, 0);
        // A blurred straight step gives c on one side and 1 − c on the other, so the pair sums to
        // 1.
        EXPECT_NEAR(inside + outside, 1, 1e-3) << "a blurred straight edge is symmetric";
        // The blur is the engine's clamped Gaussian with σ = the feather, over the mask alone.
        const auto drawn = Raster::singleMask(left, 16, 16, 0, 0);
        ASSERT_TRUE(drawn);
        const img::Image blurred = img::clampedGaussianBlur(*drawn, row.feather);
        EXPECT_NEAR(inside, fromTop(blurred, 7, 8).a, 1e-6);
        EXPECT_NEAR(outside, fromTop(blurred, 8, 8).a, 1e-6);
        // Row 0 lies on the picture's top border and row 8 in the middle. They must match, which
        // means the clamped blur does not pull darkness in from beyond the edge.
        EXPECT_NEAR(coverageAt(masked, 2, 0), coverageAt(masked, 2, 8), 1e-6) << "the picture's border does not darken";
    }
}

TEST(ApplyMasks, AnimatedValuesAreReadAtTheTime) {
    Mask m = box(0, 0, 8, 16);
    // Opacity runs linearly from 0 at time 0 to 100 at time 2, so at time 1 it is 50 and the
    // coverage is 0.5.
    m.opacity.upsertKey(0, 0, KeyInterpolation::linear);
    m.opacity.upsertKey(2, 100, KeyInterpolation::linear);
    const img::Image masked = applyMasks(kWhite, maskedBy({m}), 1);
    EXPECT_NEAR(coverageAt(masked, 2, 2), 0.5, 1e-6);
}

TEST(ApplyMasks, PictureOfFractionalSizeIsMaskedOverItsPixels) {
    // 10.4 × 6.6 layer pixels: the mask canvas is 10 × 7 and the picture keeps its extent.
    const img::Image odd = img::Image::constant({1, 1, 1, 1}, img::Rect{0, 0, 10.4, 6.6});
    // The 5 × 7 box covers column 1 but not column 8 on the 10-wide canvas.
    const img::Image masked = applyMasks(odd, maskedBy({box(0, 0, 5, 7)}), 0);
    EXPECT_EQ(masked.extent(), odd.extent());
    EXPECT_FLOAT_EQ(coverageAt(masked, 1, 1), 1);
    EXPECT_FLOAT_EQ(coverageAt(masked, 8, 1), 0);
}

}  // namespace apply_masks_tests
}  // namespace kavren
