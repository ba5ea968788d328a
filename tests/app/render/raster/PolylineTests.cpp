/*
 * Tests path sampling and trimming. samplePath turns a Path into a Polyline with a fixed number of
 * points per element kind: one for a move or line, 10 for a cubic, 8 for a quadratic, and a copy
 * of the start point for close. The rectangle, ellipse, rounded-rectangle and bezier builders are
 * checked through the points or elements they produce. trimPolyline cuts a polyline by percentages
 * of its arc length, with an offset, wrapping through the start. polylinesNear compares two
 * polylines point by point within a tolerance and prints both on failure.
 */
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/raster/Path.h"
#include "app/render/raster/Polyline.h"
#include "tests/support/NonFinite.h"

namespace kavren::Raster {
namespace polyline_tests {

std::string describe(const Polyline& line) {
    std::ostringstream s;
    for (const QPointF& p : line) s << "(" << p.x() << ", " << p.y() << ") ";
    return s.str();
}

::testing::AssertionResult polylinesNear(const Polyline& got, const Polyline& want, double tolerance = 1e-9) {
    // Polylines of different lengths fail without comparing any points.
    bool ok = got.size() == want.size();
    for (std::size_t i = 0; ok && i < got.size(); ++i)
        ok = std::fabs(got[i].x() - want[i].x()) <= tolerance && std::fabs(got[i].y() - want[i].y()) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(got) << "\nwant " << describe(want);
}

TEST(RasterPathSampling, EachKindOfElementAddsItsOwnNumberOfPoints) {
    Path cubic;
    cubic.moveTo({0, 0});
    cubic.cubicTo({10, 0}, {20, 10}, {30, 10});
    // One point for the move and 10 for the cubic.
    EXPECT_EQ(samplePath(cubic).size(), 11u);

    Path quad;
    quad.moveTo({0, 0});
    quad.quadTo({10, 0}, {10, 10});
    const Polyline q = samplePath(quad);
    // One point for the move and 8 for the quadratic.
    ASSERT_EQ(q.size(), 9u);
    // q[4] is the fourth of eight steps, t = 0.5: 0.25·(0,0) + 0.5·(10,0) + 0.25·(10,10) = (7.5,
    // 2.5).
    EXPECT_TRUE(polylinesNear({q[4]}, {QPointF(7.5, 2.5)}));  // t = 0.5
    EXPECT_TRUE(polylinesNear({q.back()}, {QPointF(10, 10)}));

    // A rectangle's four corners and the first corner again.
    EXPECT_TRUE(
        polylinesNear(samplePath(rectanglePath(QRectF(1, 2, 10, 20))), {{1, 2}, {11, 2}, {11, 22}, {1, 22}, {1, 2}}));
}

TEST(RasterPathSampling, CurvesStartFromTheLastPointOrTheirFirstControlPoint) {
    Path loose;  // no move: the first control point stands in for the start
    // All control points coincide, so every sample lands on (10, 0), and with no move there are
    // only the cubic's 10 points.
    loose.cubicTo({10, 0}, {10, 0}, {10, 0});
    const Polyline line = samplePath(loose);
    ASSERT_EQ(line.size(), 10u);
    for (const QPointF& p : line) EXPECT_TRUE(polylinesNear({p}, {QPointF(10, 0)}));

    Path closeOnly;
    closeOnly.close();
    // A close with nothing before it has no start point to return to, so it adds nothing.
    EXPECT_TRUE(samplePath(closeOnly).empty());
}

TEST(RasterPathSampling, EllipseStartsAtThreeOClockAndRunsClockwiseOnTheCanvas) {
    const Polyline line = samplePath(ellipsePath(QRectF(0, 0, 100, 60)));
    // The start point, 40 sampled points around the ellipse, and the closing copy of the start.
    ASSERT_EQ(line.size(), 1u + 40u + 1u);
    EXPECT_TRUE(polylinesNear({line.front()}, {QPointF(100, 30)}));
    // Every tenth point of forty is a quarter turn; with y down, (50, 60) is the bottom of the
    // canvas.
    EXPECT_TRUE(polylinesNear({line[10], line[20], line[30], line[40]},
                              {{50, 60}, {0, 30}, {50, 0}, {100, 30}}));  // bottom, left, top, back
    EXPECT_GT(line[1].y(), 30);                                           // y down: the first step goes down the canvas
}

TEST(RasterPathSampling, RoundedRectangleKeepsItsCornersInsideTheBox) {
    struct Case {
        std::string name;
        double radius;
        std::size_t points;
    };
    const std::vector<Case> cases = {
        {"plain when not above 0", 0, 5},
        {"plain for a negative radius", -4, 5},
        {"plain for NaN", kNaN, 5},
        {"rounded", 3, 1 + 4 + 4 * 10 + 1},  // move, 4 sides, 4 corners, close
        {"held to half the smaller side", 1000, 1 + 4 + 4 * 10 + 1},
    };
    const QRectF box(10, 20, 40, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Polyline line = samplePath(roundedRectanglePath(box, c.radius));
        EXPECT_EQ(line.size(), c.points);
        // Every sample of every case must stay within the box, up to 1e-9 of rounding.
        for (const QPointF& p : line) {
            EXPECT_GE(p.x(), box.left() - 1e-9);
            EXPECT_LE(p.x(), box.right() + 1e-9);
            EXPECT_GE(p.y(), box.top() - 1e-9);
            EXPECT_LE(p.y(), box.bottom() + 1e-9);
        }
    }
}

TEST(RasterPathSampling, BezierPathsFollowTheHandles) {
    MaskPoint a, b;
    // Handles are offsets from their point: a's out handle sits at (10, 0) and b's in handle at 20
    // − 10 = 10.
    a.x = 0, a.y = 0, a.outX = 10;
    b.x = 20, b.y = 0, b.inX = -10;
    const Path open = bezierPath({a, b}, false);
    // A move to a and one cubic to b.
    ASSERT_EQ(open.elements().size(), 2u);
    EXPECT_EQ(open.elements()[1], (PathElement{PathElement::Kind::cubic, {10, 0}, {10, 0}, {20, 0}}));
    const Path closed = bezierPath({a, b}, true);
    // Closing adds a cubic from b back to a and a close element.
    ASSERT_EQ(closed.elements().size(), 4u);
    // Back from b's out handle (none) to a's in handle (none).
    EXPECT_EQ(closed.elements()[2], (PathElement{PathElement::Kind::cubic, {20, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(closed.elements()[3].kind, PathElement::Kind::close);
    // No points give an empty path, even when closing is asked for.
    EXPECT_TRUE(bezierPath({}, true).isEmpty());
}

// A square of side 100 walked from its top-left corner: length 400, each side 25 %.
const Polyline kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};

TEST(RasterTrim, CutsByArcLengthWithWrapAroundAndOffsets) {
    struct Case {
        std::string name;
        double start, end, offset;
        Polyline want;
    };
    const std::vector<Case> cases = {
        {"middle half", 25, 75, 0, {{100, 0}, {100, 100}, {0, 100}}},
        {"the other half wraps through the start", 75, 25, 0, {{0, 100}, {0, 0}, {0, 0}, {100, 0}}},
        {"offset moves both ends", 0, 50, 75, {{0, 100}, {0, 0}, {0, 0}, {100, 0}}},
        {"end of 100 wraps to the start",
         10,
         100,
         0,
         {{40, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {0, 0}, {0, 0}}},
        {"negative offset wraps backwards", 0, 25, -25, {{0, 100}, {0, 0}, {0, 0}, {0, 0}}},
        {"equal ends give two equal points", 30, 30, 0, {{100, 20}, {100, 20}}},
        {"inside one side", 5, 20, 0, {{20, 0}, {80, 0}}},
        {"huge offsets wrap exactly", 0, 50, 1e9 + 25, {{100, 0}, {100, 100}, {0, 100}}},
        {"NaN start counts as 0", kNaN, 50, 0, {{0, 0}, {100, 0}, {100, 100}}},
        {"NaN offset counts as 0", 25, 75, kNaN, {{100, 0}, {100, 100}, {0, 100}}},
        {"NaN end counts as 100: the whole outline", 0, kNaN, 30, kSquare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(polylinesNear(trimPolyline(kSquare, c.start, c.end, c.offset), c.want));
    }
}

TEST(RasterTrim, ASpanOfAHundredPercentOrMoreIsTheWholeOutline) {
    struct Case {
        std::string name;
        double start, end, offset;
    };
    const std::vector<Case> cases = {
        {"untrimmed", 0, 100, 0},
        {"full span with an offset", 0, 100, 37},
        {"full span shifted", 20, 120, 0},
        {"more than full", -20, 90, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(polylinesNear(trimPolyline(kSquare, c.start, c.end, c.offset), kSquare));
    }
}

TEST(RasterTrim, ShortOrZeroLengthPolylinesAreReturnedUnchanged) {
    // No points, one point, and three points whose total length is only 0.0001.
    const std::vector<Polyline> cases = {{}, {{3, 4}}, {{3, 4}, {3, 4}, {3.0001, 4}}};
    for (const Polyline& line : cases) {
        SCOPED_TRACE(describe(line));
        // A tolerance of 0: these must come back exactly as given.
        EXPECT_TRUE(polylinesNear(trimPolyline(line, 25, 75, 10), line, 0));
    }
}

}  // namespace polyline_tests
}  // namespace kavren::Raster
