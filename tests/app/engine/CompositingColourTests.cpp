/*
 * Checks the compositing and colour operations on tiny images filled with one colour, so each
 * expected pixel can be worked out by hand from premultiplied inputs. The table tests compare the
 * pixel at the origin within a small tolerance. The other tests cover shortcuts that return an
 * input unchanged, how input and mask extents bound the result, and when transparent pixels stay
 * transparent.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/engine/Colour.h"
#include "app/engine/Compositing.h"
#include "tests/support/TestImages.h"

namespace kavren::img {
namespace compositing_colour_tests {

using test::makeImage;
using test::pixelNear;

// Builds an image in which every pixel of the extent is p. The default extent is the single pixel
// at the origin, which is all the table tests read.
Image one(const Pixel& p, const Rect& extent = Rect::xywh(0, 0, 1, 1)) {
    return makeImage(
        pixelsOf(extent), [&](int, int) { return p; }, extent);
}

TEST(Compositing, PixelArithmeticTable) {
    // Both pixels are premultiplied. For "over", each channel is a plus b times (1 − a's alpha
    // 0.5): red 0.5 + 0.1·0.5 = 0.55 and alpha 0.5 + 0.9·0.5 = 0.95. Dissolve by 0.25 weights a by
    // 0.75 and b by 0.25, so red is 0.375 + 0.025 = 0.4. Addition's alpha of 1.4 is clamped to 1.
    const Pixel a{0.5f, 0.2f, 0.0f, 0.5f}, b{0.1f, 0.6f, 0.3f, 0.9f};
    struct Row {
        std::string name;
        Image result;
        Pixel want;
    };
    const std::vector<Row> rows{
        {"over", sourceOver(one(a), one(b)), {0.55f, 0.5f, 0.15f, 0.95f}},
        {"dissolve 0.25", dissolve(one(a), one(b), 0.25f), {0.4f, 0.3f, 0.075f, 0.6f}},
        {"addition clamps alpha", addition(one(a), one(b)), {0.6f, 0.8f, 0.3f, 1.0f}},
        {"minimum", minimum(one(a), one(b)), {0.1f, 0.2f, 0.0f, 0.5f}},
        {"maximum", maximum(one(a), one(b)), {0.5f, 0.6f, 0.3f, 0.9f}},
        {"mask at 0.5", blendWithMask(one(a), one(b), one({0.5f, 0.5f, 0.5f, 0.5f})), {0.3f, 0.4f, 0.15f, 0.7f}},
        {"mask above 1 counts as 1", blendWithMask(one(a), one(b), one({3, 3, 3, 1})), a},
        {"mask below 0 counts as 0", blendWithMask(one(a), one(b), one({-1, 0, 0, 1})), b},
        {"weight by alpha", weightByAlpha(one(b), one(a)), {0.05f, 0.3f, 0.15f, 0.45f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The 1e-6 tolerance absorbs float rounding in sums such as 0.375 + 0.025.
        EXPECT_TRUE(pixelNear(r.result.at(0, 0), r.want, 1e-6));
    }
}

TEST(Compositing, EndsAndUniformMasksReturnAnInputItself) {
    const Image a = one({0.5f, 0, 0, 0.5f}, Rect::xywh(0, 0, 2, 2)), b = one({0, 0, 1, 1}, Rect::xywh(0, 0, 2, 2));
    EXPECT_TRUE(dissolve(a, b, 0).isSameImage(a));
    // A NaN amount is handled like 0, so the first input comes back.
    EXPECT_TRUE(dissolve(a, b, std::nanf("")).isSameImage(a));
    EXPECT_TRUE(dissolve(a, b, 1).isSameImage(b));
    // An all-transparent mask selects the background in every pixel, and an opaque mask selects
    // the image.
    EXPECT_TRUE(blendWithMask(a, b, Image::transparent(Rect::xywh(0, 0, 2, 2))).isSameImage(b));
    EXPECT_TRUE(blendWithMask(a, b, Image::constant({1, 1, 1, 1}, Rect::infinite())).isSameImage(a));
}

TEST(Compositing, MaskOutsideItsExtentKeepsTheBackground) {
    const Image image = one({1, 0, 0, 1}, Rect::xywh(0, 0, 4, 1));
    const Image background = one({0, 0, 1, 1}, Rect::xywh(0, 0, 4, 1));
    const Image mask = one({1, 1, 1, 1}, Rect::xywh(0, 0, 2, 1));
    // The mask covers only x 0–1, so x = 1 takes the image and x = 3, outside the mask, keeps the
    // background.
    const Image out = blendWithMask(image, background, mask);
    EXPECT_EQ(out.at(1, 0), (Pixel{1, 0, 0, 1}));
    EXPECT_EQ(out.at(3, 0), (Pixel{0, 0, 1, 1}));
}

TEST(Compositing, ExtentsAreTheUnionCutToTheRegion) {
    const Image a = one({1, 0, 0, 1}, Rect::xywh(0, 0, 2, 2)), b = one({0, 1, 0, 1}, Rect::xywh(3, 0, 2, 2));
    // The extents [0,2) and [3,5) join into [0,5), and the gap at x = 2 reads as the zero pixel.
    EXPECT_EQ(addition(a, b).extent(), Rect::xywh(0, 0, 5, 2));
    EXPECT_EQ(addition(a, b).at(2, 0), Pixel{});
    EXPECT_EQ(maximum(a, b, Rect::xywh(1, 0, 3, 1)).extent(), Rect::xywh(1, 0, 3, 1));
    // weightByAlpha keeps the second input's extent, and at x = 3 the first input has no pixel, so
    // the result is zero there.
    EXPECT_EQ(weightByAlpha(a, b).extent(), b.extent());
    EXPECT_EQ(weightByAlpha(a, b).at(3, 0), Pixel{});
}

TEST(Colour, ScaleMatrixControlsTable) {
    // The matrix and the controls work on unpremultiplied colour and then multiply by the new
    // alpha. The swap matrix gives (0.2, 0.4, 0.8) with alpha 0.25, stored as (0.05, 0.1, 0.2).
    // Contrast 2 about 0.5 turns blue 0.2 into −0.1, stored as −0.05 and not clamped.
    const Pixel p{0.4f, 0.2f, 0.1f, 0.5f};  // unpremultiplied (0.8, 0.4, 0.2)
    ColorMatrix swap;                       // red and blue exchanged, alpha halved
    swap.r = {0, 0, 1, 0}, swap.b = {1, 0, 0, 0}, swap.a = {0, 0, 0, 0.5f};
    ColorMatrix bias;
    bias.bias = {0.1f, 0, 0, 0.25f};
    // Luminance of the unpremultiplied colour with Rec. 709 weights. The expected pixel then
    // multiplies it by alpha 0.5.
    const float L = 0.2126f * 0.8f + 0.7152f * 0.4f + 0.0722f * 0.2f;
    struct Row {
        std::string name;
        Image result;
        Pixel want;
    };
    const std::vector<Row> rows{
        {"fade", scaleChannels(one(p), {0.5f, 0.5f, 0.5f, 0.5f}), {0.2f, 0.1f, 0.05f, 0.25f}},
        {"tint keeps alpha", scaleChannels(one(p), {2, 1, 0, 1}), {0.8f, 0.2f, 0, 0.5f}},
        {"alpha held to 1", scaleChannels(one(p), {1, 1, 1, 4}), {0.4f, 0.2f, 0.1f, 1}},
        {"matrix on unpremultiplied colour", colorMatrix(one(p), swap), {0.05f, 0.1f, 0.2f, 0.25f}},
        {"matrix bias", colorMatrix(one(p), bias), {0.9f * 0.75f, 0.4f * 0.75f, 0.2f * 0.75f, 0.75f}},
        {"saturation 0 gives luminance", colorControls(one(p), 0, 0, 1), {L * 0.5f, L * 0.5f, L * 0.5f, 0.5f}},
        {"brightness", colorControls(one(p), 1, 0.1f, 1), {0.45f, 0.25f, 0.15f, 0.5f}},
        {"contrast about one half", colorControls(one(p), 1, 0, 2), {0.55f, 0.15f, -0.05f, 0.5f}},
        {"alpha to grey", alphaToGrey(one(p)), {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(pixelNear(r.result.at(0, 0), r.want, 1e-6));
    }
}

TEST(Colour, TransparencyStaysUnlessTheBiasAddsAlpha) {
    // A single opaque pixel whose extent is widened to three pixels, so x = 2 is transparent.
    const Image sparse = one({1, 1, 1, 1}, Rect::xywh(0, 0, 1, 1)).withExtent(Rect::xywh(0, 0, 3, 1));
    // Brightness and the other controls leave a transparent pixel at zero instead of lifting it.
    EXPECT_EQ(colorControls(sparse, 0.5f, 0.3f, 1.2f).at(2, 0), Pixel{});
    ColorMatrix bias;
    bias.bias = {0, 0, 0, 1};
    const Image lit = colorMatrix(sparse, bias);
    // An alpha bias gives even the empty pixel alpha 1, so it becomes opaque black and the window
    // grows to the whole extent.
    EXPECT_EQ(lit.at(2, 0), (Pixel{0, 0, 0, 1}));
    EXPECT_EQ(lit.window(), (IRect{0, 0, 3, 1}));
}

TEST(Colour, ConstantsStayConstantAndNeutralControlsChangeNothing) {
    const Image c = Image::constant({0.5f, 0.5f, 0.5f, 1}, Rect::infinite());
    EXPECT_TRUE(scaleChannels(c, {0.5f, 0.5f, 0.5f, 0.5f}).isConstant());
    EXPECT_TRUE(colorControls(c, 1, 0, 1).isSameImage(c));
    // Saturation 1, brightness 0 and contrast 1 are neutral, and a NaN saturation is treated the
    // same way, so the input comes back itself.
    EXPECT_TRUE(colorControls(c, std::nanf(""), 0, 1).isSameImage(c));
}

}  // namespace compositing_colour_tests
}  // namespace kavren::img
