/*
 * Tests for the layer helpers: opacity, shade, padding, alpha as a mask, keeping the source's
 * alpha, blending, placing by a quad, blurring and mixing. They pin down the thresholds at which a
 * helper hands back its input unchanged, how NaN and out-of-range arguments are treated, and where
 * outputs share the source buffer.
 */
#include "app/engine/ImageHelpers.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/engine/GaussianBlur.h"
#include "tests/support/TestImages.h"

namespace kavren {
namespace image_helpers_tests {

using img::Image;
using img::IRect;
using img::Pixel;
using img::Rect;
using img::test::imagesNear;
using img::test::makeImage;
using img::test::noisePixel;
using img::test::pixelNear;

// A noise picture over window w, built from noisePixel.
Image picture(const IRect& w) {
    return makeImage(w, [](int x, int y) { return noisePixel(x, y, 11); });
}

TEST(WithOpacity, FullOpacityAndAboveReturnTheImageBelowZeroClears) {
    const Image im = picture({0, 0, 3, 3});
    // Opacities from 0.999 up, including values above one, return the input itself.
    for (const double o : {1.0, 0.999, 0.9995, 7.0}) {
        SCOPED_TRACE(o);
        EXPECT_TRUE(withOpacity(im, o).isSameImage(im));
    }
    // Zero, negative and NaN opacity all give a transparent image that keeps the input's extent.
    for (const double o : {-3.0, 0.0, std::nan("")}) {
        SCOPED_TRACE(o);
        const Image out = withOpacity(im, o);
        EXPECT_EQ(out.extent(), im.extent());
        EXPECT_EQ(out.at(1, 1), Pixel{});
    }
    const Pixel p = im.at(2, 1);
    // Half opacity halves all four channels, alpha included.
    EXPECT_TRUE(pixelNear(withOpacity(im, 0.5).at(2, 1), {p.r / 2, p.g / 2, p.b / 2, p.a / 2}, 1e-7));
}

// withShade is called both with this struct and with three separate factors.
struct Light {
    double r, g, b;
};

TEST(WithShade, MultipliesColourAndKeepsAlpha) {
    const Image im = picture({0, 0, 2, 2});
    EXPECT_TRUE(withShade(im, Light{1, 1, 1}).isSameImage(im));
    const Pixel p = im.at(1, 0);
    // Factors (2, 0.5, 0) scale red, green and blue. Alpha is left as it was.
    EXPECT_TRUE(pixelNear(withShade(im, Light{2, 0.5, 0}).at(1, 0), {p.r * 2, p.g * 0.5f, 0, p.a}, 1e-7));
    // A NaN factor acts as zero for its channel only.
    EXPECT_TRUE(pixelNear(withShade(im, std::nan(""), 1, 1).at(1, 0), {0, p.g, p.b, p.a}, 1e-7));
}

TEST(PadImage, MovesToTheOriginAndAddsATransparentBorderWithoutCopying) {
    const Image im = picture({10, 20, 40, 60});
    // The 30 by 40 window is moved to the origin and grown by 100 each side, giving 230 by 240.
    // Source pixel (10, 20) lands at (100, 100) and (39, 59) at (129, 139).
    const Image padded = padImage(im, 100);
    EXPECT_EQ(padded.extent(), Rect::xywh(0, 0, 230, 240));
    EXPECT_EQ(padded.at(100, 100), im.at(10, 20));
    EXPECT_EQ(padded.at(129, 139), im.at(39, 59));
    EXPECT_EQ(padded.at(99, 100), Pixel{});
    EXPECT_EQ(padded.row(100), im.row(20));  // the same buffer
}

TEST(PadImage, EdgeCases) {
    struct Row {
        const char* name;
        Image image;
        double pad;
        Rect extent;
    };
    // Expected sizes are the extent's size plus twice the pad, for example 2.5 + 2 = 4.5. The
    // empty and infinite images come out 2p + 1 square: 11 for a pad of 5, 7 for a pad of 3.
    const std::vector<Row> rows{
        {"empty image near the origin is not moved", Image(), 5, Rect::xywh(0, 0, 11, 11)},
        {"origin within 0.01 stays", picture({0, 0, 4, 4}).withExtent({0.005, -0.004, 4, 4}), 2,
         Rect{0, 0, (4 - 0.005) + 4, (4 + 0.004) + 4}},
        {"fractional size", Image::constant({1, 1, 1, 1}, Rect::xywh(3, 3, 2.5, 1.5)), 1, Rect::xywh(0, 0, 4.5, 3.5)},
        {"NaN pad counts as 0", picture({0, 0, 3, 2}), std::nan(""), Rect::xywh(0, 0, 3, 2)},
        {"infinite image padded as empty", Image::constant({1, 1, 1, 1}, Rect::infinite()), 3, Rect::xywh(0, 0, 7, 7)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(padImage(r.image, r.pad).extent(), r.extent);
    }
    // A padded constant stays constant: opaque inside the old window at (1, 1) and transparent at
    // the new border (0, 0).
    const Image solid = padImage(Image::constant({1, 1, 1, 1}, Rect::xywh(3, 3, 2, 2)), 1);
    EXPECT_EQ(solid.at(1, 1), (Pixel{1, 1, 1, 1}));
    EXPECT_EQ(solid.at(0, 0), Pixel{});
    EXPECT_TRUE(solid.isConstant());
}

TEST(AlphaAsMask, EveryChannelIsTheAlpha) {
    const Image im = picture({0, 0, 2, 2});
    const float a = im.at(1, 1).a;
    EXPECT_EQ(alphaAsMask(im).at(1, 1), (Pixel{a, a, a, a}));
}

TEST(PreservingAlpha, KeepsFilteredColourOnlyWhereTheSourceIs) {
    // A soft-edged source: opaque in the middle, fading out, transparent at the border.
    const Image source = makeImage({0, 0, 12, 12}, [](int x, int y) {
        const float a = std::clamp(1.0f - std::hypot(x - 5.5f, y - 5.5f) / 6.0f, 0.0f, 1.0f);
        return Pixel{0.8f * a, 0.3f * a, 0.1f * a, a};
    });
    const Image blurred = gaussianBlur(source, 3);
    const Image out = preservingAlpha(blurred, source);
    EXPECT_EQ(out.extent(), source.extent());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const Pixel b = blurred.at(x, y);
            const float a = source.at(x, y).a;
            // Each output pixel is the blurred pixel with all four channels scaled by the source's
            // alpha at that position.
            EXPECT_TRUE(pixelNear(out.at(x, y), {b.r * a, b.g * a, b.b * a, b.a * a}, 1e-7)) << x << "," << y;
        }
    // Pixel (0, 0) is about 7.8 from the centre, past 6, so its source alpha is 0 and nothing is
    // kept.
    EXPECT_EQ(out.at(0, 0), Pixel{});
}

TEST(BlendImages, ResultNeverReachesOutsideTheBounds) {
    const Image inf = Image::constant({0.2f, 0.2f, 0.2f, 1}, Rect::infinite());
    const Image half = Image::constant({0, 0.5f, 0, 0.5f}, Rect::infinite());
    const Rect bounds = Rect::xywh(0, 0, 64, 36);
    // Both inputs are infinite, so for each mode the bounds alone set the extent, and x 64, just
    // past them, is transparent.
    for (const auto mode : {LayerBlendMode::normal, LayerBlendMode::add, LayerBlendMode::hue}) {
        const Image out = blendImages(half, inf, mode, bounds);
        EXPECT_EQ(out.extent(), bounds);
        EXPECT_EQ(out.at(64, 0), Pixel{});
    }
    const Image added = blendImages(half, inf, LayerBlendMode::add, bounds);
    // Adding (0, 0.5, 0, 0.5) to (0.2, 0.2, 0.2, 1) gives colour (0.2, 0.7, 0.2), and alpha comes
    // out 1.
    EXPECT_TRUE(pixelNear(added.at(3, 3), {0.2f, 0.7f, 0.2f, 1}, 1e-7));
}

TEST(PlaceImage, TheCompositionRectangleQuadPlacesTheImageExactly) {
    const Image im = picture({0, 0, 16, 9});
    // Corners are given y-down, and 9 is the composition height. A quad equal to the composition
    // rectangle returns the image itself.
    const Image placed = placeImage(im, {0, 0}, {16, 0}, {16, 9}, {0, 9}, 9);
    EXPECT_EQ(placed.extent(), Rect::xywh(0, 0, 16, 9));
    EXPECT_TRUE(placed.isSameImage(im));
}

TEST(PlaceImage, YDownQuadsLandFlipped) {
    // Moved 2 down and 3 right in composition pixels: 2 down is 2 less in engine y.
    const Image im = picture({0, 0, 4, 4});
    struct Quad {
        Vec2 topLeft, topRight, bottomRight, bottomLeft;
    };
    const Image placed = placeImage(im, Quad{{3, 2}, {7, 2}, {7, 6}, {3, 6}}, 10);
    // With height 10, composition y 2..6 becomes engine y 10 − 6 = 4 up to 10 − 2 = 8, hence the
    // extent (3, 4, 4, 4). Engine pixel (3, 4) shows source pixel (0, 0).
    EXPECT_EQ(placed.extent(), Rect::xywh(3, 4, 4, 4));
    EXPECT_EQ(placed.at(3, 4), im.at(0, 0));
    // A quad collapsed to a point, or a NaN height, gives an empty image.
    EXPECT_TRUE(placeImage(im, Quad{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 10).isEmpty());
    EXPECT_TRUE(placeImage(im, Quad{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, std::nan("")).isEmpty());
}

TEST(GaussianBlurHelper, SmallRadiusReturnsTheInputLargerKeepsItsExtentWithoutFringe) {
    const Image im = picture({0, 0, 6, 6});
    // Blurs of 0.1, negative or NaN radius return the input itself.
    EXPECT_TRUE(gaussianBlur(im, 0.1).isSameImage(im));
    EXPECT_TRUE(gaussianBlur(im, -4).isSameImage(im));
    EXPECT_TRUE(gaussianBlur(im, std::nan("")).isSameImage(im));
    const Image solid =
        img::materialize(Image::constant({0.1f, 0.7f, 0.3f, 1}, Rect::xywh(0, 0, 20, 20)), {0, 0, 20, 20});
    // A solid 20 by 20 square blurred by 10 keeps its extent and stays within 2e-5 of its colour,
    // with no darkening from outside its edges.
    const Image out = gaussianBlur(solid, 10);
    EXPECT_EQ(out.extent(), solid.extent());
    EXPECT_TRUE(imagesNear(out, solid, {0, 0, 20, 20}, 2e-5));
}

TEST(MixImages, EndsReturnOneImageAndTheMiddleDissolves) {
    const Image a = picture({0, 0, 3, 3});
    const Image b = Image::constant({0, 0, 1, 1}, Rect::infinite());
    // t of 0.001 or less, and NaN, return the first image itself.
    EXPECT_TRUE(mixImages(a, b, 0.001).isSameImage(a));
    EXPECT_TRUE(mixImages(a, b, -1).isSameImage(a));
    EXPECT_TRUE(mixImages(a, b, std::nan("")).isSameImage(a));
    // t from 0.999 up gives the second image, clipped to the first one's extent.
    for (const double t : {0.999, 5.0}) {
        const Image end = mixImages(a, b, t);
        EXPECT_EQ(end.extent(), a.extent());
        EXPECT_EQ(end.at(1, 1), (Pixel{0, 0, 1, 1}));
    }
    const Pixel p = a.at(2, 2);
    const Image mid = mixImages(a, b, 0.25);
    EXPECT_EQ(mid.extent(), a.extent());
    // At t = 0.25 each channel is 0.75 of a plus 0.25 of b, with b = (0, 0, 1, 1).
    EXPECT_TRUE(pixelNear(mid.at(2, 2), {p.r * 0.75f, p.g * 0.75f, p.b * 0.75f + 0.25f, p.a * 0.75f + 0.25f}, 1e-6));
}

}  // namespace image_helpers_tests
}  // namespace kavren
