/*
 * Tests stretchToSize, which resamples an image to a whole-pixel width and height, in three ways.
 * Hand-worked grey rows give exact expected numbers. stretchToSizeReference serves as the plain
 * loop the faster path must match exactly on several shapes. Edge inputs must come out empty,
 * constant or transparent. greyRow builds single-row opaque images, so expected results can be
 * written as lists of values.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/footage/Stretch.h"
#include "tests/support/TestImages.h"

namespace kavren::img {
namespace stretch_tests {

using test::imagesNear;
using test::makeImage;

// One grey value per pixel along a row, opaque.
Image greyRow(const std::vector<float>& values) {
    return makeImage({0, 0, int(values.size()), 1}, [&](int x, int) {
        const float v = values[std::size_t(x)];
        return Pixel{v, v, v, 1};
    });
}

TEST(Stretch, ResamplesEachAxisOnItsOwn) {
    struct Case {
        const char* name;
        std::vector<float> row;
        int width;
        std::vector<float> expected;
    };
    // Expected values are linear interpolation between pixel centres. Halving puts output centres
    // at source 1.0 and 3.0, giving (0 + 1) / 2 = 0.5 and (0.5 + 0.25) / 2 = 0.375. Doubling puts
    // them at 0.25, 0.75, 1.25 and 1.75 against source centres 0.5 and 1.5, giving 0, 0.25, 0.75
    // and 1.
    const std::vector<Case> cases{
        // Halving: each output centre lies halfway between two source centres.
        {"squeezed to half", {0.0f, 1.0f, 0.5f, 0.25f}, 2, {0.5f, 0.375f}},
        // Doubling: the outer output pixels would read beyond the edge centres and take the edge.
        {"doubled", {0.0f, 1.0f}, 4, {0.0f, 0.25f, 0.75f, 1.0f}},
        {"one pixel spread", {0.5f}, 3, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image out = stretchToSize(greyRow(c.row), c.width, 1);
        ASSERT_EQ(out.extent(), (Rect{0, 0, double(c.width), 1}));
        // Tolerance 0: the hand-worked values must come out exactly.
        EXPECT_TRUE(imagesNear(out, greyRow(c.expected), {0, 0, c.width, 1}, 0));
    }
}

TEST(Stretch, AnEnlargedOpaquePictureStaysOpaqueToItsEdges) {
    const Image source = makeImage({0, 0, 3, 2}, [](int x, int y) { return test::noisePixel(x, y, 0, 0.0f, 1.0f); });
    // Noise pixels may be partly transparent, so alpha is forced to 1 to make the source fully
    // opaque.
    const Image opaque = makeImage({0, 0, 3, 2}, [&](int x, int y) {
        Pixel p = source.at(x, y);
        return Pixel{p.r, p.g, p.b, 1};
    });
    const Image out = stretchToSize(opaque, 7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(out.at(x, y).a, 1.0f) << "pixel " << x << ", " << y;
}

TEST(Stretch, MatchesThePlainLoop) {
    struct Case {
        const char* name;
        IRect window;
        Rect extent;
        int width, height;
    };
    const std::vector<Case> cases{
        {"enlarge", {0, 0, 5, 4}, {0, 0, 5, 4}, 13, 9},
        {"reduce", {0, 0, 16, 12}, {0, 0, 16, 12}, 5, 7},
        {"one axis each way", {0, 0, 6, 6}, {0, 0, 6, 6}, 11, 3},
        {"content inside a larger extent", {1, 1, 4, 3}, {0, 0, 6, 5}, 9, 8},
        {"a single row", {0, 0, 9, 1}, {0, 0, 9, 1}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image source = makeImage(
            c.window, [](int x, int y) { return test::noisePixel(x, y, 3); }, c.extent);
        const Image fast = stretchToSize(source, c.width, c.height);
        const Image plain = stretchToSizeReference(source, c.width, c.height);
        ASSERT_EQ(fast.extent(), plain.extent());
        // Tolerance 0: the fast path must give exactly the plain loop's values, not just close
        // ones.
        EXPECT_TRUE(imagesNear(fast, plain, {0, 0, c.width, c.height}, 0));
    }
}

TEST(Stretch, CheapAndDegenerateCases) {
    const Image source = makeImage({0, 0, 4, 2}, [](int x, int y) { return test::noisePixel(x, y); });
    // Asking for the source's own size returns the very same image without resampling.
    EXPECT_TRUE(stretchToSize(source, 4, 2).isSameImage(source));

    // The Rect limits the 8 × 4 result to its 3 × 2 corner, which must equal that corner of the
    // full reference result.
    const Image cut = stretchToSize(source, 8, 4, Rect{0, 0, 3, 2});
    EXPECT_EQ(cut.extent(), (Rect{0, 0, 3, 2}));
    EXPECT_TRUE(imagesNear(cut, stretchToSizeReference(source, 8, 4), {0, 0, 3, 2}, 0));

    const Pixel grey{0.25f, 0.25f, 0.25f, 0.5f};
    // A constant source stays constant at any size, including its alpha of 0.5.
    const Image flat = stretchToSize(Image::constant(grey, Rect{0, 0, 3, 3}), 10, 6);
    EXPECT_TRUE(flat.isConstant());
    EXPECT_EQ(flat.at(9, 5), grey);

    // Zero or negative sizes, an empty source and an infinite extent each give an empty image.
    EXPECT_TRUE(stretchToSize(source, 0, 4).isEmpty());
    EXPECT_TRUE(stretchToSize(source, 4, -1).isEmpty());
    EXPECT_TRUE(stretchToSize(Image(), 4, 4).isEmpty());
    EXPECT_TRUE(stretchToSize(Image::constant(grey, Rect::infinite()), 4, 4).isEmpty());
    // Beyond what may be allocated at once: transparent, never a crash.
    const Image huge = stretchToSize(source, 1 << 15, 1 << 15);
    EXPECT_EQ(huge.at(5, 5), Pixel{});
}

}  // namespace stretch_tests
}  // namespace kavren::img
