/*
 * Checks the shape repeater: how the copy count is rounded and held between 1 and 40, and ignored
 * when the repeater is off; where each copy lands as offset, rotation and scale build up per copy
 * about the canvas centre; that later copies paint over earlier ones; and that copies with
 * transforms that are not finite are skipped while copy 0 still draws. The repeated helper builds
 * red-filled content with the repeater on, and each drawing case renders a 100 × 100 canvas at
 * time 0 and seed 0, then reads the pixels back.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/raster/Shape.h"
#include "tests/app/render/raster/RasterTestSupport.h"
#include "tests/app/render/raster/ShapeTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kavren::Raster {
namespace repeater_tests {

using namespace test;

// Builds red-filled content with the repeater switched on and its five parameters set from the
// arguments. Scale works as a percentage per copy: 100 leaves copies the same size, and 50 halves
// each copy against the one before it.
ShapeContent repeated(std::vector<ShapeItem> items, double copies, double offsetX, double offsetY, double rotation,
                      double scale) {
    ShapeContent content = filled(std::move(items));
    content.repeaterEnabled = true;
    content.repeaterCopies = k(copies);
    content.repeaterOffsetX = k(offsetX);
    content.repeaterOffsetY = k(offsetY);
    content.repeaterRotation = k(rotation);
    content.repeaterScale = k(scale);
    return content;
}

TEST(RasterRepeater, CopiesAreRoundedAndCapped) {
    struct Case {
        std::string name;
        bool enabled;
        double copies;
        int want;
    };
    // Rounding is half away from zero, so 2.5 gives 3. Anything below 1, and NaN, gives 1.
    // Anything above 40, including infinity, gives 40. A disabled repeater gives 1 whatever the
    // count.
    const std::vector<Case> cases = {
        {"2.5 rounds away from zero", true, 2.5, 3},
        {"0.4 gives one", true, 0.4, 1},
        {"negative gives one", true, -3, 1},
        {"NaN gives one", true, kNaN, 1},
        {"41 is capped", true, 41, 40},
        {"1000 is capped", true, 1000, 40},
        {"infinity is capped", true, kInf, 40},
        {"off ignores the count", false, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No items are needed because only the count is read; the offset of 40 and scale of 100
        // play no part in it.
        ShapeContent content = repeated({}, c.copies, 40, 0, 0, 100);
        // This has to come after repeated, because that helper always switches the repeater on.
        content.repeaterEnabled = c.enabled;
        EXPECT_EQ(repeaterCopyCount(content, 0, 0), c.want);
    }
}

// Pixels of a 4 × 4 square, filled red, on a 100 × 100 canvas.
const ShapeItem kSquareAt70 = boxItem(ShapeItemKind::rectangle, 4, 4, 70, 50);

TEST(RasterRepeater, CopiesAreMovedTurnedAndScaledAboutTheCanvasCentre) {
    struct Case {
        std::string name;
        ShapeContent content;
        std::vector<QRect> squares;  // every painted pixel lies in one of them, and they are full
    };
    // Worked numbers, with the centre at (50, 50). A 4-pixel square at x 10 covers 8–11, so copies
    // step by 40 to 48 and 88. A 90° turn sends the square 20 right of the centre to 20 below it,
    // then left, then above. At scale 50 the 8-pixel square at x 90 (40 from the centre) becomes 4
    // pixels at x 70, then 2 pixels at x 60.
    const std::vector<Case> cases = {
        {"offsets add up per copy",
         repeated({boxItem(ShapeItemKind::rectangle, 4, 4, 10, 50)}, 3, 40, 0, 0, 100),
         {QRect(8, 48, 4, 4), QRect(48, 48, 4, 4), QRect(88, 48, 4, 4)}},
        {"vertical offsets", repeated({kSquareAt70}, 2, 0, -30, 0, 100), {QRect(68, 48, 4, 4), QRect(68, 18, 4, 4)}},
        {"positive rotation turns clockwise in the image",
         repeated({kSquareAt70}, 4, 0, 0, 90, 100),
         {QRect(68, 48, 4, 4), QRect(48, 68, 4, 4), QRect(28, 48, 4, 4), QRect(48, 28, 4, 4)}},
        {"scale is a power per copy",
         repeated({boxItem(ShapeItemKind::rectangle, 8, 8, 90, 50)}, 3, 0, 0, 0, 50),
         {QRect(86, 46, 8, 8), QRect(68, 48, 4, 4), QRect(59, 49, 2, 2)}},
        {"off draws one untransformed copy",
         [] {
             ShapeContent c = repeated({kSquareAt70}, 5, 10, 0, 0, 100);
             c.repeaterEnabled = false;
             return c;
         }(),
         {QRect(68, 48, 4, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = readBack(shape(c.content, 100, 100, 0, 0));
        ASSERT_FALSE(image.isNull());
        // Every listed square must be fully opaque, and the total painted count must equal the sum
        // of their areas. So nothing is painted outside them, provided the squares do not overlap.
        int expected = 0;
        for (const QRect& r : c.squares) {
            expected += r.width() * r.height();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) ASSERT_EQ(alphaAt(image, x, y), 255) << x << ", " << y;
        }
        EXPECT_EQ(countPainted(image), expected);
    }
}

TEST(RasterRepeater, LaterCopiesAreDrawnOverEarlierOnes) {
    // Two overlapping copies of a red square stroked in blue: the second copy's fill covers the
    // first copy's stroke where they overlap.
    ShapeContent content = repeated({boxItem(ShapeItemKind::rectangle, 20, 20, 40, 50)}, 2, 10, 0, 0, 100);
    // filled gives a blue stroke colour, so enabling the stroke outlines each red copy in blue.
    // The squares span x 30–50 and 40–60.
    content.strokeEnabled = true;
    content.strokeWidth = k(2);
    const QImage image = readBack(shape(content, 100, 100, 0, 0));
    EXPECT_TRUE(pixelIs(image, 50, 50, {255, 0, 0, 255}));  // the first copy's right edge, under the second
    EXPECT_TRUE(pixelIs(image, 30, 50, {0, 0, 255, 255}));  // the first copy's left edge
}

TEST(RasterRepeater, CopiesWithTransformsThatAreNotFiniteAreSkipped) {
    struct Case {
        std::string name;
        ShapeContent content;
    };
    // With a 1e300 scale percentage, copy n is scaled by 1e298 to the power n. Copy 2 already
    // overflows to infinity.
    const std::vector<Case> cases = {
        {"NaN rotation", repeated({kSquareAt70}, 3, 0, 0, kNaN, 100)},
        {"infinite offset", repeated({kSquareAt70}, 3, kInf, 0, 0, 100)},
        {"scale overflowing after a few copies", repeated({kSquareAt70}, 40, 0, 0, 0, 1e300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = readBack(shape(c.content, 100, 100, 0, 0));
        ASSERT_FALSE(image.isNull());
        // Only copy 0's square (x 68–71, y 48–51) is checked. Skipping a broken copy must not stop
        // the rest of the draw.
        for (int y = 48; y < 52; ++y)
            for (int x = 68; x < 72; ++x) EXPECT_EQ(alphaAt(image, x, y), 255);  // copy 0 stays
    }
}

}  // namespace repeater_tests
}  // namespace kavren::Raster
