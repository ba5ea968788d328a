/*
 * Checks how shape content is drawn: where rectangles, ellipses and paths sit, the non-zero fill
 * rule, the corner radius limit, miter joins and cap styles, when fill and stroke are drawn,
 * colour clamping and channel seeds, trimming of the outline, and that absurd values still give an
 * image. Most cases go through drawn, which renders a 40 × 40 canvas at time 0 and seed 0 and
 * reads it back. A few paint through a QPainter with draw, to check that drawShape, strokePath and
 * strokePolyline honour the painter's transform and cap styles.
 */
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QPainter>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/Paint.h"
#include "app/render/raster/Path.h"
#include "app/render/raster/Shape.h"
#include "model/animation/Evaluate.h"
#include "tests/app/render/raster/RasterTestSupport.h"
#include "tests/app/render/raster/ShapeTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kavren::Raster {
namespace shape_tests {

using namespace test;

// These are the read-back colours of a kRed fill, a kBlue stroke and an untouched pixel, for use
// with pixelIs.
const Rgba8 kOpaqueRed{255, 0, 0, 255};
const Rgba8 kOpaqueBlue{0, 0, 255, 255};
const Rgba8 kClear{0, 0, 0, 0};

// The canvas centre is (20, 20) at the default size.
QImage drawn(const ShapeContent& content, int w = 40, int h = 40) { return readBack(shape(content, w, h, 0, 0)); }

TEST(RasterShape, BoxesSitOnTheirOriginOrTheCanvasCentre) {
    struct Case {
        std::string name;
        ShapeItem item;
        QRect want;
    };
    // With no origin, a box is centred on (20, 20): a 20 × 10 rectangle spans 10–30 by 15–25. With
    // origin (10, 8), an 8 × 6 box starts at (6, 5). Negative sizes use their absolute values.
    const std::vector<Case> cases = {
        {"rectangle on the canvas centre", boxItem(ShapeItemKind::rectangle, 20, 10), QRect(10, 15, 20, 10)},
        {"rectangle on its origin", boxItem(ShapeItemKind::rectangle, 8, 6, 10, 8), QRect(6, 5, 8, 6)},
        {"negative sizes are the same box", boxItem(ShapeItemKind::rectangle, -8, -6, 10, 8), QRect(6, 5, 8, 6)},
        {"ellipse inscribed in the box", boxItem(ShapeItemKind::ellipse, 20, 30), QRect(10, 5, 20, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawn(filled({c.item}));
        EXPECT_EQ(paintedBounds(image, 1), c.want);
        // The centre pixel must be opaque red, so the box is filled and not just outlined.
        EXPECT_TRUE(pixelIs(image, c.want.center().x(), c.want.center().y(), kOpaqueRed));
    }
}

TEST(RasterShape, DrawShapeDrawsUnderThePaintersTransform) {
    const ShapeContent content = filled({boxItem(ShapeItemKind::rectangle, 20, 10)});
    const std::optional<QImage> image = draw(40, 40, [&](QPainter& p) {
        p.translate(5, -3);
        drawShape(content, p, 40, 40, 0, 0);
    });
    ASSERT_TRUE(image);
    // The translation (5, −3) moves the centred box from (10, 15) to (15, 12).
    EXPECT_EQ(paintedBounds(*image, 1), QRect(15, 12, 20, 10));
}

TEST(RasterShape, LaterItemsAreDrawnOverEarlierOnes) {
    // A 20 × 20 square is drawn first, then a 10 × 10 ellipse. With the stroke on, both get a
    // 2-pixel blue outline, and the ellipse's right edge lies at x 25.
    ShapeContent content = filled({boxItem(ShapeItemKind::rectangle, 20, 20), boxItem(ShapeItemKind::ellipse, 10, 10)});
    content.strokeEnabled = true;
    content.strokeWidth = k(2);
    const QImage image = drawn(content);
    EXPECT_TRUE(pixelIs(image, 20, 20, kOpaqueRed));  // the ellipse's fill inside
    // The ellipse's stroke over the square's fill; its curved edge lets a little red through.
    EXPECT_TRUE(pixelIs(image, 25, 20, kOpaqueBlue, 16));
}

TEST(RasterShape, EllipseLeavesTheCornersOfItsBox) {
    // The circle spans 10–30, so (10, 10) and (29, 29) lie in the box corners outside the curve.
    // (20, 11) lies just inside its top.
    const QImage image = drawn(filled({boxItem(ShapeItemKind::ellipse, 20, 20)}));
    EXPECT_TRUE(pixelIs(image, 10, 10, kClear));
    EXPECT_TRUE(pixelIs(image, 29, 29, kClear));
    EXPECT_TRUE(pixelIs(image, 20, 11, kOpaqueRed));
}

TEST(RasterShape, FillUsesTheNonZeroWindingRule) {
    // The pentagram has radius 18 about the canvas centre, so (20, 20) lies inside its inner
    // pentagon.
    const QImage image = drawn(filled({pentagram(20, 20, 18)}));
    EXPECT_TRUE(pixelIs(image, 20, 20, kOpaqueRed));  // winding number 2
}

// For a 20 × 10 rectangle, half the smaller side is 5.
TEST(RasterShape, CornerRadiusIsHeldToHalfTheSmallerSide) {
    const QImage plain = drawn(filled({boxItem(ShapeItemKind::rectangle, 20, 10, std::nullopt, std::nullopt, 0)}));
    const QImage stadium = drawn(filled({boxItem(ShapeItemKind::rectangle, 20, 10, std::nullopt, std::nullopt, 5)}));
    struct Case {
        std::string name;
        double radius;
        const QImage& want;
    };
    // A negative or NaN radius draws square corners. Any radius above 5, even 5.0001, is held to
    // 5, which turns the ends into semicircles.
    const std::vector<Case> cases = {
        {"negative radius is square", -3, plain},
        {"NaN radius is square", kNaN, plain},
        {"too large a radius gives the stadium", 100, stadium},
        {"just over half the smaller side", 5.0001, stadium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole images are compared, so a clamped radius must match the reference pixel for pixel.
        EXPECT_EQ(drawn(filled({boxItem(ShapeItemKind::rectangle, 20, 10, std::nullopt, std::nullopt, c.radius)})),
                  c.want);
    }
    // The box spans 10–30 by 15–25, so (10, 15) is its top-left corner.
    EXPECT_TRUE(pixelIs(stadium, 10, 15, kClear));      // the rounded corner
    EXPECT_TRUE(pixelIs(stadium, 20, 15, kOpaqueRed));  // the straight top edge
    EXPECT_TRUE(pixelIs(plain, 10, 15, kOpaqueRed));
}

TEST(RasterShape, PathItemsAreClosedAndNotMovedByTheOrigin) {
    ShapeItem triangle = pathItem({{5, 5}, {35, 5}, {5, 35}});
    // An origin is set so that drawing the path where its points say shows the origin is not
    // applied to paths.
    triangle.originX = 0, triangle.originY = 0;
    const QImage image = drawn(stroked({triangle}, 2));
    EXPECT_GT(alphaAt(image, 20, 20), 100);  // on the edge from (35, 5) to (5, 35)
    EXPECT_GT(alphaAt(image, 5, 20), 100);   // on the closing edge from (5, 35) back to (5, 5)
    // An empty path and a single point both leave the canvas clear.
    EXPECT_TRUE(isTransparent(drawn(filled({pathItem({})}))));
    EXPECT_TRUE(isTransparent(drawn(filled({pathItem({{20, 20}})}))));  // a closed curve from the point to itself
}

TEST(RasterShape, StrokesHaveMiterJoinsThatBevelPastARatioOfTen) {
    // The outer corner of a 10-pixel stroke round a rectangle is square.
    const QImage box = drawn(stroked({boxItem(ShapeItemKind::rectangle, 20, 20)}, 10));
    // The rectangle spans 10–30. A 10-pixel stroke reaches out to 5, and a miter join fills that
    // corner right up to (5, 5). The centre stays clear because only the outline is stroked.
    EXPECT_TRUE(pixelIs(box, 5, 5, kOpaqueBlue));
    EXPECT_TRUE(pixelIs(box, 20, 20, kClear));

    // Thin triangles with the sharp tip at (60, 50): at 15° the miter (ratio 7.7) reaches to x ≈ 75; at
    // 9° (ratio 12.7) it is bevelled at the tip.
    auto tip = [](double halfHeight) {
        return readBack(
            shape(stroked({pathItem({{10, 50 - halfHeight}, {60, 50}, {10, 50 + halfHeight}})}, 4), 100, 100, 0, 0));
    };
    // Half the tip angle has a tangent of halfHeight / 50. atan(6.5827 / 50) ≈ 7.5° gives a ratio
    // of 1 / sin 7.5° ≈ 7.7, and atan(3.9353 / 50) ≈ 4.5° gives 1 / sin 4.5° ≈ 12.7.
    const QImage sharp15 = tip(6.5827), sharp9 = tip(3.9353);
    EXPECT_GT(alphaAt(sharp15, 70, 49), 100);
    // A bevel ends at the tip, so nothing is painted 3 pixels past x 60.
    EXPECT_EQ(alphaAt(sharp9, 63, 49), 0);
    EXPECT_EQ(alphaAt(sharp9, 63, 50), 0);
}

TEST(RasterShape, NoStrokeAtWidthZeroAndNothingWhenBothAreOff) {
    // A stroke of width zero or below draws nothing, and so does turning both fill and stroke off,
    // or having no items.
    EXPECT_TRUE(isTransparent(drawn(stroked({boxItem(ShapeItemKind::rectangle, 20, 20)}, 0))));
    EXPECT_TRUE(isTransparent(drawn(stroked({boxItem(ShapeItemKind::rectangle, 20, 20)}, -3))));
    ShapeContent off = filled({boxItem(ShapeItemKind::rectangle, 20, 20)});
    off.fillEnabled = false;
    EXPECT_TRUE(isTransparent(drawn(off)));
    EXPECT_TRUE(isTransparent(drawn(filled({}))));
}

TEST(RasterShape, FillColourIsClamped) {
    ShapeContent content = filled({boxItem(ShapeItemKind::rectangle, 20, 20)});
    // Red 1.5 is held to 1, blue −1 to 0 and alpha 3 to 1, which gives opaque red.
    content.fill = AnimColor(RGBA{1.5, -1, 0, 3});
    EXPECT_TRUE(pixelIs(drawn(content), 20, 20, kOpaqueRed));
}

TEST(RasterShape, ColoursReadTheirChannelSeeds) {
    // A wiggling red channel shows which seed it was read with: the fill's seed + 0.1, the
    // stroke's seed + 5.1.
    const double time = 0.37, seed = 1234;
    AnimProp1 red = k(0.5);
    red.expression = "wiggle(3, 0.4)";
    ShapeContent content = filled({boxItem(ShapeItemKind::rectangle, 20, 20)});
    content.strokeEnabled = true;
    content.strokeWidth = k(4);
    content.fill = AnimColor(red, k(0), k(0), k(1));
    content.stroke = AnimColor(red, k(0), k(0), k(1));
    // The expected reds go through the same evaluateProp and toQColor steps as the renderer, so
    // only the seed differs between them.
    const int fillRed = toQColor({evaluateProp(red, time, seed + 0.1), 0, 0, 1}).red();
    const int strokeRed = toQColor({evaluateProp(red, time, seed + 5.1), 0, 0, 1}).red();
    // This guards against two seeds that happen to give near-equal reds, which would let a swapped
    // seed pass unnoticed.
    ASSERT_GT(std::abs(fillRed - strokeRed), 4) << "the seeds should make a visible difference";
    const QImage image = readBack(shape(content, 40, 40, time, seed));
    EXPECT_TRUE(pixelIs(image, 20, 20, {fillRed, 0, 0, 255}));
    // (10, 20) is on the rectangle's left edge, under the 4-pixel stroke.
    EXPECT_TRUE(pixelIs(image, 10, 20, {strokeRed, 0, 0, 255}));
}

TEST(RasterShape, SmallTrimValuesCountAsUntrimmed) {
    ShapeContent content = filled({boxItem(ShapeItemKind::rectangle, 20, 20)});
    content.strokeEnabled = true;
    content.strokeWidth = k(4);
    // Trim values are percentages of the outline. A start of 0.3, an end of 99.7 and an offset of
    // −0.3 are all treated as no trim.
    content.trimStart = k(0.3), content.trimEnd = k(99.7), content.trimOffset = k(-0.3);
    const QImage image = drawn(content);
    EXPECT_TRUE(pixelIs(image, 20, 20, kOpaqueRed));  // the fill is drawn
    EXPECT_TRUE(pixelIs(image, 8, 8, kOpaqueBlue));   // square corners: flat caps and miter joins
}

TEST(RasterShape, ActiveTrimDropsTheFillAndStrokesAtLeastOnePixel) {
    ShapeContent content = filled({boxItem(ShapeItemKind::rectangle, 20, 20)});
    content.strokeEnabled = true;
    content.strokeWidth = k(0);
    // A start of 0.4 is enough to count as an active trim.
    content.trimStart = k(0.4);
    const QImage image = drawn(content);
    EXPECT_TRUE(pixelIs(image, 20, 20, kClear));
    EXPECT_GT(alphaAt(image, 30, 20), 0);  // the right edge, 1 pixel wide

    // With the trim active the fill is already dropped, so turning the stroke off leaves nothing.
    content.strokeEnabled = false;
    EXPECT_TRUE(isTransparent(drawn(content)));
}

TEST(RasterShape, NonFiniteTrimValuesCountAsUntrimmed) {
    ShapeContent content = filled({boxItem(ShapeItemKind::rectangle, 20, 20)});
    content.trimStart = k(kNaN), content.trimEnd = k(kNaN), content.trimOffset = k(kNaN);
    EXPECT_TRUE(pixelIs(drawn(content), 20, 20, kOpaqueRed));
}

// The rectangle (10, 10)–(30, 30) runs top-left, top-right, bottom-right, bottom-left: its sides
// are the top, right, bottom and left quarters of the outline.
struct Sides {
    // Each flag says whether any paint lies at the midpoint of that side of the rectangle.
    bool top, right, bottom, left;
    friend bool operator==(const Sides&, const Sides&) = default;
};

// Strokes the centred 20 × 20 square 2 pixels wide, trims it with percentage values, and samples
// the middle of each side.
Sides sidesDrawn(double start, double end, double offset) {
    ShapeContent content = stroked({boxItem(ShapeItemKind::rectangle, 20, 20)}, 2);
    content.trimStart = k(start), content.trimEnd = k(end), content.trimOffset = k(offset);
    const QImage image = drawn(content);
    return {alphaAt(image, 20, 10) > 0, alphaAt(image, 30, 20) > 0, alphaAt(image, 20, 30) > 0,
            alphaAt(image, 10, 20) > 0};
}

TEST(RasterShape, TrimCutsTheOutlineWithWrapAroundAndOffsets) {
    struct Case {
        std::string name;
        double start, end, offset;
        Sides want;
    };
    // Worked examples. Offset 50 moves 0–25 to 50–75, which is the bottom side. Offset 75 moves
    // 0–50 to 75–125, which wraps into 75–100 (left) and 0–25 (top). A reversed 75–25 runs through
    // 100 to cover the same two sides. The range −10–95 spans more than 100 and draws everything.
    const std::vector<Case> cases = {
        {"first quarter", 0, 25, 0, {true, false, false, false}},
        {"middle half", 25, 75, 0, {false, true, true, false}},
        {"reversed wraps through the start", 75, 25, 0, {true, false, false, true}},
        {"offset half past", 0, 25, 50, {false, false, true, false}},
        {"offset wraps", 0, 50, 75, {true, false, false, true}},
        {"to the end", 10, 100, 0, {true, true, true, true}},
        {"full span with an offset draws everything", 0, 100, 30, {true, true, true, true}},
        {"more than full", -10, 95, 12, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sidesDrawn(c.start, c.end, c.offset), c.want);
    }
}

TEST(RasterShape, TrimmedStrokesHaveRoundCaps) {
    // The top side alone, 6 pixels wide: a round cap reaches 3 pixels past (10, 10).
    ShapeContent content = stroked({boxItem(ShapeItemKind::rectangle, 20, 20)}, 6);
    // The first 25% is the top side, from (10, 10) to (30, 10), with round caps of radius 3.
    content.trimEnd = k(25);
    const QImage image = drawn(content);
    EXPECT_GT(alphaAt(image, 8, 10), 128);
    EXPECT_EQ(alphaAt(image, 6, 10), 0);
    // (8, 6) is about 4.5 from the cap's centre, outside its radius of 3.
    EXPECT_EQ(alphaAt(image, 8, 6), 0);  // beyond the cap's round

    // Equal ends: a round dot.
    content.trimStart = k(50), content.trimEnd = k(50);
    const QImage dot = drawn(content);
    EXPECT_EQ(paintedBounds(dot, 128), QRect(27, 27, 6, 6));  // 6 across, on the bottom-right corner (30, 30)
}

TEST(RasterShape, EllipseTrimStartsAtThreeOClockGoingDown) {
    // The circle has radius 15 about (20, 20), so 25% runs from 3 o'clock round to 6 o'clock.
    ShapeContent content = stroked({boxItem(ShapeItemKind::ellipse, 30, 30)}, 2);
    content.trimEnd = k(25);
    const QImage image = drawn(content);
    EXPECT_GT(alphaAt(image, 30, 30), 0);  // lower right: 45° below 3 o'clock, (20 + 10.6, 20 + 10.6)
    EXPECT_EQ(alphaAt(image, 30, 9), 0);   // upper right
    EXPECT_EQ(alphaAt(image, 9, 30), 0);   // lower left
}

TEST(RasterShape, StrokeEndsOfOpenPathsAreFlatAndPolylinesRound) {
    Path line;
    line.moveTo({10, 10});
    line.lineTo({30, 10});
    const std::optional<QImage> flat = draw(40, 20, [&](QPainter& p) { strokePath(p, line, test::kBlue, 6); });
    const std::optional<QImage> round = draw(40, 20, [&](QPainter& p) {
        strokePolyline(p, {{10, 10}, {30, 10}}, test::kBlue, 6);
    });
    ASSERT_TRUE(flat && round);
    // strokePath uses flat ends, so paint stops exactly at x 10 and 30. strokePolyline's round
    // caps add 3 to each end: 7–33, which is 26 across.
    EXPECT_EQ(paintedBounds(*flat, 128), QRect(10, 7, 20, 6));
    EXPECT_EQ(paintedBounds(*round, 128), QRect(7, 7, 26, 6));
}

TEST(RasterShape, AbsurdValuesDrawSafely) {
    struct Case {
        std::string name;
        ShapeContent content;
    };
    ShapeContent hugeStroke = stroked({boxItem(ShapeItemKind::rectangle, 20, 20)}, 1e300);
    ShapeContent nanBox = filled({boxItem(ShapeItemKind::rectangle, kNaN, 20)});
    ShapeContent hugeBox = filled({boxItem(ShapeItemKind::ellipse, 1e300, 1e300)});
    const double inf = std::numeric_limits<double>::infinity();
    ShapeContent infOrigin = filled({boxItem(ShapeItemKind::rectangle, 20, 20, inf)});
    ShapeContent trimmedHuge = stroked({boxItem(ShapeItemKind::rectangle, 1e200, 1e200)}, 3);
    trimmedHuge.trimEnd = k(50);
    // Each case must still produce an image.
    for (const auto& [name, content] : std::vector<Case>{{"huge stroke", hugeStroke},
                                                         {"NaN box", nanBox},
                                                         {"huge box", hugeBox},
                                                         {"infinite origin", infOrigin},
                                                         {"trimmed huge box", trimmedHuge}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(drawn(content).isNull());
    }
    // A NaN size or an infinite origin draws nothing at all.
    EXPECT_TRUE(isTransparent(drawn(nanBox)));
    EXPECT_TRUE(isTransparent(drawn(infOrigin)));
    // A canvas wider than kMaxCanvasSide yields no image.
    EXPECT_FALSE(shape(filled({}), kMaxCanvasSide + 1, 10, 0, 0).has_value());
}

}  // namespace shape_tests
}  // namespace kavren::Raster
