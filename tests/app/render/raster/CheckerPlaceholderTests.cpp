/*
 * Tests two fixed raster fills read back as top-row-first 8-bit pixels. checker paints 16-pixel
 * dark and light squares starting dark at the top left, clipped at the right and bottom edges.
 * placeholder paints opaque violet with two gold diagonals that cross at the centre. Empty or
 * negative sizes give a transparent canvas with sides floored at one, and an over-large side gives
 * no image.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/Checker.h"
#include "app/render/raster/Placeholder.h"
#include "tests/app/render/raster/RasterTestSupport.h"

namespace kavren::Raster {
namespace checker_placeholder_tests {

using namespace test;

const Rgba8 kDark{41, 41, 41, 255};    // grey 0.16
const Rgba8 kLight{56, 56, 56, 255};   // grey 0.22
const Rgba8 kViolet{64, 31, 71, 255};  // (0.25, 0.12, 0.28)
const Rgba8 kGold{237, 184, 71, 255};  // (0.93, 0.72, 0.28)

struct PixelCase {
    std::string name;
    int x, y;
    Rgba8 want;
};

TEST(RasterChecker, SixteenPixelSquaresStartingDark) {
    const QImage image = readBack(checker(20, 20));
    ASSERT_EQ(image.size(), QSize(20, 20));
    // Squares of 16 px: columns 0–15 and 16–31 alternate, and so do rows, so (16, 16) is dark
    // again and the clipped 20 × 20 corner (19, 19) lies in that dark square.
    const std::vector<PixelCase> cases = {
        {"top-left square", 0, 0, kDark},  {"its far corner", 15, 15, kDark},  {"right of it", 16, 0, kLight},
        {"below it", 0, 16, kLight},       {"diagonal square", 16, 16, kDark}, {"clipped corner", 19, 19, kDark},
        {"clipped column", 19, 3, kLight}, {"clipped row", 7, 19, kLight},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pixelIs(image, c.x, c.y, c.want));
    }
}

TEST(RasterChecker, TinyAndEmptySizes) {
    const QImage one = readBack(checker(1, 1));
    ASSERT_EQ(one.size(), QSize(1, 1));
    EXPECT_TRUE(pixelIs(one, 0, 0, kDark));
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {0, 5}, {-3, -3}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const QImage empty = readBack(checker(w, h));
        // Only the side that is not positive is raised to one: 0 × 5 becomes 1 × 5 and −3 × −3
        // becomes 1 × 1.
        EXPECT_EQ(empty.size(), QSize(1, h > 0 ? h : 1));
        EXPECT_TRUE(isTransparent(empty));
    }
    // Refused sizes give no image at all rather than an empty one.
    EXPECT_FALSE(checker(kMaxCanvasSide + 1, 1).has_value());
}

TEST(RasterPlaceholder, VioletWithAGoldCross) {
    const QImage image = readBack(placeholder(40, 30));
    ASSERT_EQ(image.size(), QSize(40, 30));
    const std::vector<PixelCase> cases = {
        {"left middle, off both diagonals", 2, 15, kViolet},
        {"top middle", 20, 1, kViolet},
        {"bottom middle", 20, 28, kViolet},
        {"the crossing", 20, 15, kGold},
        {"on the falling diagonal", 8, 6, kGold},
        {"on the rising diagonal", 32, 6, kGold},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pixelIs(image, c.x, c.y, c.want));
    }
    // Every pixel is opaque.
    EXPECT_EQ(countPainted(image, 255), 40 * 30);
}

TEST(RasterPlaceholder, EmptySizeIsOneTransparentPixel) {
    const QImage image = readBack(placeholder(0, 0));
    ASSERT_EQ(image.size(), QSize(1, 1));
    EXPECT_TRUE(isTransparent(image));
}

}  // namespace checker_placeholder_tests
}  // namespace kavren::Raster
