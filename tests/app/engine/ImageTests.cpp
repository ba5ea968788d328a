/*
 * Tests for the rect and image value types: which integer pixels a floating-point extent covers,
 * union and intersection, and constant images that hold no buffer. They also cover extent changes
 * and shifts that reuse the buffer, readRow's direct pointers versus filled scratch runs, refusal
 * of oversized allocations, and materialize copying a constant into memory.
 */
#include "app/engine/Image.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestImages.h"

namespace kavren::img {
namespace image_tests {

using test::makeImage;

TEST(ImageRects, PixelsAreThoseWhoseCentresLieInTheExtent) {
    struct Row {
        const char* name;
        Rect extent;
        IRect pixels;
    };
    // A pixel counts when its centre lies in the extent. In 0.6..2.4 only centre 1.5 fits, giving
    // pixels 1..2. In 0.6..1.4 neither 0.5 nor 1.5 does.
    const std::vector<Row> rows{
        {"whole pixels", Rect::xywh(0, 0, 4, 3), {0, 0, 4, 3}},
        {"fractional, centres inside", {0.3, 0.2, 2.7, 2.6}, {0, 0, 3, 3}},
        {"fractional, centres outside", {0.6, 0.6, 2.4, 2.4}, {1, 1, 2, 2}},
        {"left edge on a centre is inside", {0.5, 0, 1.5, 1}, {0, 0, 1, 1}},
        {"negative", {-2, -3, 0, 0}, {-2, -3, 0, 0}},
        {"too thin to hold a centre", {0.6, 0, 1.4, 1}, {}},
        {"empty", Rect::null(), {}},
        {"NaN", {std::nan(""), 0, 1, 1}, {}},
        {"infinite held to the world", Rect::infinite(), {-kWorldLimit, -kWorldLimit, kWorldLimit, kWorldLimit}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(pixelsOf(r.extent), r.pixels);
    }
}

TEST(ImageRects, UnionAndIntersectionIgnoreEmptyOperands) {
    const Rect a = Rect::xywh(0, 0, 2, 2), b = Rect::xywh(1, 1, 3, 3);
    EXPECT_EQ(a.united(b), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(a.intersected(b), (Rect{1, 1, 2, 2}));
    EXPECT_EQ(a.united(Rect::null()), a);
    EXPECT_TRUE(a.intersected(Rect::xywh(5, 5, 1, 1)).isEmpty());
    EXPECT_EQ(a.intersected(Rect::infinite()), a);
    EXPECT_FALSE(Rect::infinite().isFinite());
}

TEST(ImageValue, ConstantImagesHoldNoBufferAndAreTransparentOutsideTheirWindow) {
    // A constant colour whose window 1..3 sits inside a 4 by 4 extent, so pixels outside the
    // window read as transparent.
    const Image c = Image::constant({0.5f, 0.25f, 0, 0.5f}, Rect::xywh(0, 0, 4, 4), IRect{1, 1, 3, 3});
    EXPECT_TRUE(c.isConstant());
    EXPECT_EQ(c.at(1, 1), (Pixel{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(c.at(0, 0), Pixel{});
    EXPECT_EQ(c.at(9, 9), Pixel{});
    Pixel p;
    // A region inside the window is uniform in the colour, one straddling its edge is not, and one
    // wholly outside is uniform and transparent.
    EXPECT_TRUE(c.uniformOver(IRect{1, 1, 2, 3}, &p));
    EXPECT_FALSE(c.uniformOver(IRect{0, 0, 2, 2}, &p));
    EXPECT_TRUE(c.uniformOver(IRect{3, 3, 4, 4}, &p));
    EXPECT_EQ(p, Pixel{});
    EXPECT_TRUE(Image::transparent(Rect::xywh(0, 0, 2, 2)).dataRect().isEmpty());
}

TEST(ImageValue, WithExtentAndShiftShareTheBuffer) {
    // Red and green hold x and y, so each pixel read shows where it came from.
    const Image im = makeImage({0, 0, 4, 4}, [](int x, int y) { return Pixel{float(x), float(y), 0, 1}; });
    const Image cut = im.withExtent(Rect::xywh(1, 1, 2, 2));
    EXPECT_EQ(cut.window(), (IRect{1, 1, 3, 3}));
    EXPECT_EQ(cut.at(2, 1), (Pixel{2, 1, 0, 1}));
    EXPECT_EQ(cut.at(0, 0), Pixel{});
    EXPECT_EQ(cut.row(1), im.row(1) + 4);

    // Growing the extent past the data keeps the same window and buffer. The new margin reads
    // transparent.
    const Image grown = im.withExtent(Rect::xywh(-2, -2, 8, 8));
    EXPECT_EQ(grown.window(), im.window());
    EXPECT_EQ(grown.at(-1, -1), Pixel{});
    EXPECT_EQ(grown.row(0), im.row(0));

    const Image moved = im.shifted(10, -3);
    EXPECT_EQ(moved.extent(), Rect::xywh(10, -3, 4, 4));
    EXPECT_EQ(moved.at(12, -2), (Pixel{2, 1, 0, 1}));
    EXPECT_EQ(moved.row(-3), im.row(0));
    // An unchanged extent returns the image itself, but any real change makes a new image over the
    // same data.
    EXPECT_TRUE(im.withExtent(im.extent()).isSameImage(im));
    EXPECT_FALSE(cut.isSameImage(im));
}

TEST(ImageValue, ReadRowGivesContiguousRunsWithTransparentMargins) {
    const Image im = makeImage({1, 0, 3, 1}, [](int x, int) { return Pixel{float(x), 0, 0, 1}; });
    float scratch[4 * 5];
    // A run lying inside the one-row window at x 1..3 gets a pointer straight into the image's
    // row.
    const float* inside = readRow(im, 0, 1, 3, scratch);
    EXPECT_EQ(inside, im.row(0));
    // A run over x 0..5 spills past the window, so it is copied into the five-pixel scratch. Pixel
    // 0 and pixels 3..4 are zero, and pixels 1..2 carry x as red and alpha 1.
    const float* run = readRow(im, 0, 0, 5, scratch);
    ASSERT_EQ(run, scratch);
    const float want[5] = {0, 1, 2, 0, 0};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(run[4 * x], want[x]) << x;
        EXPECT_EQ(run[4 * x + 3], x == 1 || x == 2 ? 1.0f : 0.0f) << x;
    }
    // Row 5 is off the image, so the run reads as transparent.
    const float* outside = readRow(im, 5, 0, 2, scratch);
    EXPECT_EQ(outside[0], 0.0f);
}

// A constant window's run is filled by doubling copies: every length, and the transparent margins
// either side untouched by the colour.
TEST(ImageValue, ReadRowFillsConstantRunsOfEveryLength) {
    const Pixel c{0.25f, -0.5f, 3.0f, 0.75f};
    std::vector<float> scratch(4 * 80);
    // Widths around the powers of two 1, 2, 4, 8, 32 and 64 test each partial last copy.
    for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 31, 33, 64}) {
        // The window starts at x 3 and the run at x 1, so run pixel x is image pixel 1 + x and
        // lies inside for 2 ≤ x < 2 + width.
        const Image im = Image::constant(c, Rect::xywh(0, 0, 100, 2), IRect{3, 0, 3 + width, 1});
        // Two transparent pixels either side of the window.
        const int n = width + 4;
        const float* run = readRow(im, 0, 1, 1 + n, scratch.data());
        for (int x = 0; x < n; ++x) {
            const bool inside = x >= 2 && x < 2 + width;
            const Pixel got{run[4 * x], run[4 * x + 1], run[4 * x + 2], run[4 * x + 3]};
            EXPECT_EQ(got, inside ? c : Pixel{}) << "width " << width << ", pixel " << x;
        }
    }
}

TEST(ImageValue, OversizedRequestsGiveTransparentImagesInsteadOfExhaustingMemory) {
    // 2^20 by 2^20 is about 1.1e12 pixels, so the writer takes an empty window, and finish yields
    // a transparent constant.
    ImageWriter w(IRect{0, 0, 1 << 20, 1 << 20}, Rect::infinite());
    EXPECT_TRUE(w.window().isEmpty());
    const Image im = std::move(w).finish();
    EXPECT_TRUE(im.isConstant());
    EXPECT_EQ(im.at(0, 0), Pixel{});
}

TEST(ImageValue, MaterializeCopiesConstantsIntoBuffers) {
    const Image c = Image::constant({1, 0, 0, 1}, Rect::xywh(0, 0, 3, 3));
    // Materializing gives a buffered image that holds the same colour.
    const Image m = materialize(c, IRect{0, 0, 3, 3});
    EXPECT_FALSE(m.isConstant());
    EXPECT_EQ(m.at(2, 2), (Pixel{1, 0, 0, 1}));
}

}  // namespace image_tests
}  // namespace kavren::img
