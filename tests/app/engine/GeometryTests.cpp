/*
 * Tests for the engine's crop, translate, affine transform and corner-pin functions, run on small
 * noise pictures. They check where pixels land and when a result shares the source's buffer
 * instead of copying. They also check which bad or degenerate inputs give an empty image, and that
 * a region argument bounds the work when the mapped result would be huge.
 */
#include "app/engine/Geometry.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/support/TestImages.h"

namespace kavren::img {
namespace geometry_tests {

using namespace test;

// Fills window w from noisePixel, so each pixel's value depends on its position and misplaced
// reads tend to show.
Image sample(const IRect& w) {
    return makeImage(w, [](int x, int y) { return noisePixel(x, y, 7); });
}

TEST(Crop, AHoldingRectReturnsTheSameImageAndASmallerOneSharesTheBuffer) {
    const Image im = sample({0, 0, 5, 4});
    // A crop rect that holds the whole extent returns the image itself, whether it is one pixel
    // larger each side or infinite.
    EXPECT_TRUE(crop(im, Rect::xywh(-1, -1, 10, 10)).isSameImage(im));
    EXPECT_TRUE(crop(im, Rect::infinite()).isSameImage(im));
    const Image cut = crop(im, Rect{1.2, 0.7, 3.6, 2.5});
    EXPECT_EQ(cut.extent(), (Rect{1.2, 0.7, 3.6, 2.5}));
    EXPECT_EQ(cut.window(), (IRect{1, 1, 4, 2}));  // centres 1.5 … 3.5 across, only 1.5 up
    // Row 1 of the cut starts 4 floats past the source's row 1, one four-channel pixel in, so the
    // cut reads the same buffer.
    EXPECT_EQ(cut.row(1), im.row(1) + 4);
    // A crop lying wholly off the image gives an empty result.
    EXPECT_TRUE(crop(im, Rect::xywh(20, 20, 1, 1)).isEmpty());
}

TEST(Translate, WholePixelsMoveTheViewFractionsResample) {
    const Image im = sample({0, 0, 4, 3});
    const Image moved = translate(im, 3, -2);
    EXPECT_EQ(moved.extent(), Rect::xywh(3, -2, 4, 3));
    EXPECT_EQ(moved.row(-2), im.row(0));  // no copy
    // Pixel (4, -1) less the offset (3, -2) is source pixel (1, 1).
    EXPECT_EQ(moved.at(4, -1), im.at(1, 1));

    const Image dot = makeImage({0, 0, 1, 1}, [](int, int) { return Pixel{1, 1, 1, 1}; });
    const Image half = translate(dot, 0.5, 0);
    EXPECT_EQ(half.extent(), (Rect{0.5, 0, 1.5, 1}));
    // Pixel 0 (centre 0.5, on the extent's left edge) reads half the dot; pixel 1 lies outside.
    EXPECT_TRUE(pixelNear(half.at(0, 0), {0.5f, 0.5f, 0.5f, 0.5f}, 1e-7));
    EXPECT_EQ(half.at(1, 0), Pixel{});
    // A NaN offset gives an empty image instead of a resampled one.
    EXPECT_TRUE(translate(im, std::nan(""), 0).isEmpty());
}

TEST(Transform, IdentityAndSingularMaps) {
    const Image im = sample({0, 0, 4, 3});
    EXPECT_TRUE(transform(im, Affine{}).isSameImage(im));
    EXPECT_TRUE(transform(im, Affine::scale(0, 1)).isEmpty());
    EXPECT_TRUE(transform(im, Affine{1, 2, 0.5, 1, 0, 0}).isEmpty());  // determinant 0
    EXPECT_TRUE(transform(im, Affine{std::nan(""), 0, 0, 1, 0, 0}).isEmpty());
    // An offset of 1e300 also gives an empty image.
    EXPECT_TRUE(transform(im, Affine::translation(1e300, 0)).isEmpty());
}

TEST(Transform, QuarterTurnAndScaleLandWhereExpected) {
    const Image im = sample({0, 0, 4, 3});
    // A quarter turn counter-clockwise about the origin: (x, y) → (−y, x).
    const Image turned = transform(im, Affine::rotation(std::numbers::pi / 2));
    // The 0..4 by 0..3 extent maps under (x, y) → (−y, x) to x from −3 to 0 and y from 0 to 4.
    EXPECT_NEAR(turned.extent().x0, -3, 1e-12);
    EXPECT_NEAR(turned.extent().x1, 0, 1e-12);
    EXPECT_NEAR(turned.extent().y1, 4, 1e-12);
    // Source centre (x + 0.5, y + 0.5) maps to (−y − 0.5, x + 0.5), the centre of output pixel (−y
    // − 1, x).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(pixelNear(turned.at(-y - 1, x), im.at(x, y), 1e-5)) << x << "," << y;

    const Image doubled = transform(im, Affine::scale(2, 2));
    EXPECT_EQ(doubled.extent(), Rect::xywh(0, 0, 8, 6));
    // Output pixel 3 has its centre at 3.5 → source 1.75, a quarter of the way from the centre of
    // pixel 1 (1.5) to that of pixel 2 (2.5).
    const Pixel a = im.at(1, 1), b = im.at(2, 1);
    const Pixel want{0.75f * a.r + 0.25f * b.r, 0.75f * a.g + 0.25f * b.g, 0.75f * a.b + 0.25f * b.b,
                     0.75f * a.a + 0.25f * b.a};
    // Row 1 is copied into a one-row picture and scaled in x only, so the expected value mixes
    // just the two horizontal neighbours, with no vertical term.
    const Image onRow =
        transform(makeImage({0, 0, 4, 1}, [&](int x, int) { return im.at(x, 1); }), Affine::scale(2, 1));
    EXPECT_TRUE(pixelNear(onRow.at(3, 0), want, 1e-6));
}

TEST(Transform, RegionLimitsTheWorkOnHugeResults) {
    const Image im = sample({0, 0, 4, 4});
    // A scale of 1e6 would make the result four million pixels wide, so the 16 by 16 region caps
    // both the extent and the pixels computed.
    const Image huge = transform(im, Affine::scale(1e6, 1e6), Rect::xywh(0, 0, 16, 16));
    EXPECT_EQ(huge.extent(), Rect::xywh(0, 0, 16, 16));
    EXPECT_LE(huge.window().area(), 256);
    // Without a region the request is refused rather than allocated.
    const Image refused = transform(im, Affine::scale(1e6, 1e6));
    EXPECT_TRUE(refused.dataRect().isEmpty());
}

TEST(Transform, AnInfiniteColourStaysOneColour) {
    // An infinite constant rotated by any angle is still one colour, so the result stays constant,
    // only clipped to the region.
    const Image c = Image::constant({0, 1, 0, 1}, Rect::infinite());
    const Image out = transform(c, Affine::rotation(0.3), Rect::xywh(0, 0, 5, 5));
    EXPECT_TRUE(out.isConstant());
    EXPECT_EQ(out.extent(), Rect::xywh(0, 0, 5, 5));
}

// Corners in the order top-left, top-right, bottom-right, bottom-left, taking y1 as the top
// because engine y grows upward.
Corners cornersOf(const Rect& r) { return {{r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}}; }

TEST(CornerPin, TheExtentsOwnCornersGiveTheSameImage) {
    const Image im = sample({2, 1, 7, 5});
    EXPECT_TRUE(cornerPin(im, cornersOf(im.extent())).isSameImage(im));
    // Pinning to the extent shifted by (-2, 10) only moves the view, so row 11 of the result is
    // the source's row 1.
    const Image moved = cornerPin(im, cornersOf(im.extent().translated(-2, 10)));
    EXPECT_EQ(moved.extent(), im.extent().translated(-2, 10));
    EXPECT_EQ(moved.row(11), im.row(1));
}

TEST(CornerPin, AParallelogramMatchesTheAffineMap) {
    const Image im = sample({0, 0, 6, 5});
    const Affine m{1.3, 0.4, -0.2, 0.9, 3.25, -1.5};
    const Rect e = im.extent();
    // The quad is the extent's corners mapped by m, so corner pinning must match the affine
    // transform. They are compared over the mapped extent's pixels grown by one, so the edges are
    // included.
    const Corners c{m.map({e.x0, e.y1}), m.map({e.x1, e.y1}), m.map({e.x1, e.y0}), m.map({e.x0, e.y0})};
    const Image pinned = cornerPin(im, c), mapped = transform(im, m);
    EXPECT_TRUE(imagesNear(pinned, mapped, pixelsOf(mapped.extent()).grown(1, 1), 1e-5));
}

TEST(CornerPin, PerspectiveKeepsTheInsideAndLeavesTheOutsideTransparent) {
    const Image solid = materialize(Image::constant({0.5f, 0.25f, 0, 1}, Rect::xywh(0, 0, 8, 8)), {0, 0, 8, 8});
    // A trapezoid narrowing towards the top.
    const Corners c{{20, 40}, {30, 40}, {40, 0}, {0, 0}};
    const Image out = cornerPin(solid, c);
    EXPECT_EQ(out.extent(), (Rect{0, 0, 40, 40}));
    // At y 12.5 the trapezoid spans about x 6.25 to 36.9, and at y 25.5 about 12.75 to 33.6, so
    // both test pixels lie inside.
    EXPECT_TRUE(pixelNear(out.at(20, 12), {0.5f, 0.25f, 0, 1}, 1e-5));
    EXPECT_TRUE(pixelNear(out.at(22, 25), {0.5f, 0.25f, 0, 1}, 1e-5));
    // At y 35.5 the left edge is near x 17.75, so x 2.5 is outside. At y 38.5 the right edge is
    // near 30.4, so x 38.5 is outside.
    EXPECT_EQ(out.at(2, 35), Pixel{});
    EXPECT_EQ(out.at(38, 38), Pixel{});
}

TEST(CornerPin, DegenerateQuadsGiveEmptyImages) {
    const Image im = sample({0, 0, 4, 4});
    const double nan = std::nan("");
    struct Row {
        const char* name;
        Corners c;
    };
    const std::vector<Row> rows{
        {"all corners on one point", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"crossed (bow tie)", {{0, 10}, {10, 10}, {0, 0}, {10, 0}}},
        {"not convex", {{0, 10}, {10, 10}, {2, 8}, {0, 0}}},
        {"not a number", {{nan, 10}, {10, 10}, {10, 0}, {0, 0}}},
        {"infinite", {{-INFINITY, 10}, {10, 10}, {10, 0}, {0, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(cornerPin(im, r.c).isEmpty());
    }
    // An infinite source has no finite corners to pin from, so even a plain square target gives an
    // empty image.
    EXPECT_TRUE(
        cornerPin(Image::constant({1, 1, 1, 1}, Rect::infinite()), cornersOf(Rect::xywh(0, 0, 4, 4))).isEmpty());
}

TEST(CornerPin, MirroredQuadsAreStillPlaced) {
    const Image im = sample({0, 0, 4, 4});
    const Rect e = im.extent();
    // Left and right corners are swapped, so output pixel 3 − x shows source pixel x along each
    // row.
    const Corners flipped{{e.x1, e.y1}, {e.x0, e.y1}, {e.x0, e.y0}, {e.x1, e.y0}};
    const Image out = cornerPin(im, flipped);
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(pixelNear(out.at(3 - x, 2), im.at(x, 2), 1e-5)) << x;
}

TEST(CornerPin, AHugeQuadComputesOnlyTheRegion) {
    const Image im = sample({0, 0, 4, 4});
    // The quad is 2e7 wide, yet only the 32 by 18 region is computed.
    const Corners c{{-1e7, 1e7}, {1e7, 1e7}, {1e7, -1e7}, {-1e7, -1e7}};
    const Image out = cornerPin(im, c, Rect::xywh(0, 0, 32, 18));
    EXPECT_EQ(out.extent(), Rect::xywh(0, 0, 32, 18));
    EXPECT_LE(out.window().area(), 32 * 18);
}

}  // namespace geometry_tests
}  // namespace kavren::img
