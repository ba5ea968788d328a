/*
 * Checks rendering one mask as white on transparent. Rectangle and ellipse masks use their stored
 * box, moved out on each side by the expansion. Pen masks draw nothing with no points, a small dot
 * for one point, and otherwise a filled outline that is closed even when marked open; they are
 * grown or shrunk through expanded about their centroid. drawn renders a 60 × 60 canvas at time
 * and seed 0 and reads it back, while one test reads the engine image directly, whose rows run
 * upward.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/raster/SingleMask.h"
#include "tests/app/render/raster/RasterTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kavren::Raster {
namespace single_mask_tests {

using namespace test;

const Rgba8 kWhite{255, 255, 255, 255};

// Builds a mask of the given kind with constant box and expansion values.
Mask boxMask(MaskKind kind, double x, double y, double w, double h, double expansion = 0) {
    Mask m;
    m.kind = kind;
    m.x = k(x), m.y = k(y), m.width = k(w), m.height = k(h);
    m.expansion = k(expansion);
    return m;
}

MaskPoint point(double x, double y) {
    MaskPoint p;
    // Each point gets a random id, so tests can check that expanded keeps ids.
    p.id = Uuid::random();
    p.x = x, p.y = y;
    return p;
}

Mask penMask(std::vector<MaskPoint> points, bool closed, double expansion = 0) {
    Mask m;
    m.kind = MaskKind::pen;
    m.points = std::move(points);
    m.closed = closed;
    m.expansion = k(expansion);
    return m;
}

QImage drawn(const Mask& mask) { return readBack(singleMask(mask, 60, 60, 0, 0)); }

TEST(RasterSingleMask, RectangleIsGrownOrShrunkByItsExpansion) {
    struct Case {
        std::string name;
        Mask mask;
        QRect want;  // empty: nothing drawn
    };
    // Each edge moves out by the expansion. For (10, 20, 30, 10), expansion 5 gives (5, 15, 40,
    // 20) and −3 gives (13, 23, 24, 4). At −6 the height becomes 10 − 12 < 0, so nothing is drawn.
    // Width −30 from x 40 spans 10–40.
    const std::vector<Case> cases = {
        {"as stored", boxMask(MaskKind::rectangle, 10, 20, 30, 10), QRect(10, 20, 30, 10)},
        {"expansion 5 adds 10 each way", boxMask(MaskKind::rectangle, 10, 20, 30, 10, 5), QRect(5, 15, 40, 20)},
        {"expansion -3 takes 6 each way", boxMask(MaskKind::rectangle, 10, 20, 30, 10, -3), QRect(13, 23, 24, 4)},
        {"negative size is the same box", boxMask(MaskKind::rectangle, 40, 30, -30, -10), QRect(10, 20, 30, 10)},
        {"shrunk past its height leaves nothing", boxMask(MaskKind::rectangle, 10, 20, 30, 10, -6), QRect()},
        {"NaN size leaves nothing", boxMask(MaskKind::rectangle, 10, 20, kNaN, 10), QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawn(c.mask);
        EXPECT_EQ(paintedBounds(image, 1), c.want);
        if (!c.want.isEmpty()) {
            // The painted count equals the area, so the edges are whole pixels with no partial
            // fringe outside.
            EXPECT_EQ(countPainted(image), c.want.width() * c.want.height());
            EXPECT_TRUE(pixelIs(image, c.want.left(), c.want.top(), kWhite));
        }
    }
}

TEST(RasterSingleMask, EllipseIsInscribedInTheExpandedBox) {
    const QImage image = drawn(boxMask(MaskKind::ellipse, 10, 10, 30, 30, 5));
    // The 30 × 30 box at (10, 10), grown by 5, gives (5, 5, 40, 40). (6, 6) lies in its corner,
    // outside the circle.
    EXPECT_EQ(paintedBounds(image, 1), QRect(5, 5, 40, 40));
    EXPECT_TRUE(pixelIs(image, 25, 25, kWhite));
    EXPECT_EQ(alphaAt(image, 6, 6), 0);
}

TEST(RasterSingleMask, EngineImageIsUprightWhite) {
    const std::optional<img::Image> image = singleMask(boxMask(MaskKind::rectangle, 0, 0, 10, 5), 20, 10, 0, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->extent(), img::Rect::xywh(0, 0, 20, 10));
    // Row 9 is the top row as drawn, so engine rows count upward. Row 0, the bottom, lies below
    // the 10 × 5 box.
    EXPECT_EQ(image->at(0, 9), (img::Pixel{1, 1, 1, 1}));  // the top-left corner as drawn
    EXPECT_EQ(image->at(0, 0), img::Pixel{});
}

TEST(RasterSingleMask, PenMasksByNumberOfPoints) {
    EXPECT_TRUE(isTransparent(drawn(penMask({}, true))));

    const QImage dot = drawn(penMask({point(30, 30)}, true));
    // One point gives a disc 4 across, centred on it: 28–32.
    EXPECT_EQ(paintedBounds(dot, 1), QRect(28, 28, 4, 4));
    EXPECT_TRUE(pixelIs(dot, 29, 29, kWhite));  // wholly inside the circle 4 across

    const std::vector<MaskPoint> square = {point(10, 10), point(50, 10), point(50, 50), point(10, 50)};
    const QImage closed = drawn(penMask(square, true));
    EXPECT_EQ(paintedBounds(closed, 1), QRect(10, 10, 40, 40));
    EXPECT_EQ(countPainted(closed), 1600);

    // An open outline is filled as though a straight line joined its ends.
    const QImage open = drawn(penMask(square, false));
    EXPECT_EQ(countPainted(open), 1600);
    // The closing line from (50, 50) back to (10, 10) keeps the filled triangle in the upper
    // right.
    const QImage openTriangle = drawn(penMask({point(10, 10), point(50, 10), point(50, 50)}, false));
    EXPECT_TRUE(pixelIs(openTriangle, 45, 15, kWhite));
    EXPECT_EQ(alphaAt(openTriangle, 15, 45), 0);
}

TEST(RasterSingleMask, PenMaskIsExpandedAboutItsCentroid) {
    const std::vector<MaskPoint> square = {point(10, 10), point(50, 10), point(50, 50), point(10, 50)};
    // The corners lie 20√2 from the centre; expansion 20√2 doubles the square.
    const QImage grown = drawn(penMask(square, true, 20 * std::sqrt(2.0)));
    EXPECT_EQ(paintedBounds(grown, 1), QRect(0, 0, 60, 60));
    const QImage shrunk = drawn(penMask(square, true, -10 * std::sqrt(2.0)));
    EXPECT_EQ(paintedBounds(shrunk, 1), QRect(20, 20, 20, 20));
}

TEST(RasterExpanded, MovesTheFarthestPointByTheAmount) {
    MaskPoint a = point(0, 0), b = point(100, 0), c = point(100, 100), d = point(0, 100);
    a.inX = 3, a.outY = -4;
    const std::vector<MaskPoint> square = {a, b, c, d};
    // Every corner is farthest from the centroid (50, 50), so each moves 10 along its diagonal,
    // which is 10/√2 on each axis.
    const std::vector<MaskPoint> out = expanded(square, 10);
    ASSERT_EQ(out.size(), 4u);
    const double step = 10 / std::sqrt(2.0);
    const double want[4][2] = {{-step, -step}, {100 + step, -step}, {100 + step, 100 + step}, {-step, 100 + step}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[i].x, want[i][0], 1e-9);
        EXPECT_NEAR(out[i].y, want[i][1], 1e-9);
        // Ids and handle values are copied unchanged, and only x and y move.
        EXPECT_EQ(out[i].id, square[i].id);
        EXPECT_EQ(out[i].inX, square[i].inX);
        EXPECT_EQ(out[i].outY, square[i].outY);
    }
}

TEST(RasterExpanded, LeavesPointsAloneWhenThereIsNothingToDo) {
    const std::vector<MaskPoint> square = {point(0, 0), point(100, 0), point(100, 100), point(0, 100)};
    const std::vector<MaskPoint> same = {point(5, 5), point(5, 5), point(5, 5)};
    struct Case {
        std::string name;
        std::vector<MaskPoint> points;
        double amount;
    };
    // Amounts of 0.01 or less in size, NaN, infinity, an empty list, or points all on their
    // centroid give nothing to scale, so the input comes back unchanged.
    const std::vector<Case> cases = {
        {"0.01 is not above 0.01", square, 0.01},
        {"-0.01 likewise", square, -0.01},
        {"NaN", square, kNaN},
        {"infinite", square, std::numeric_limits<double>::infinity()},
        {"empty list", {}, 10},
        {"coincident points stay put", same, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expanded(c.points, c.amount), c.points);
    }
}

TEST(RasterExpanded, AShrinkPastTheCentroidStopsThere) {
    const std::vector<MaskPoint> square = {point(0, 0), point(100, 0), point(100, 100), point(0, 100)};
    // A shrink of 1000 passes the corners' distance of 50√2, so every point stops at the centroid.
    for (const MaskPoint& p : expanded(square, -1000)) {
        EXPECT_DOUBLE_EQ(p.x, 50);
        EXPECT_DOUBLE_EQ(p.y, 50);
    }
}

}  // namespace single_mask_tests
}  // namespace kavren::Raster
