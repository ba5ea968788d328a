/*
 * Tests the mark's shapes at side 100, where coordinates read as hundredths of the side. It also
 * tests the mark's pixels when painted, against a gradient the test computes on its own.
 */
#include <algorithm>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "app/controls/KavrenMark.h"
#include "app/controls/Theme.h"

namespace kavren::testing {
namespace kavren_mark_tests {

TEST(KavrenMark, Geometry) {
    EXPECT_EQ(KavrenMark::boltPolygon(100), (QPolygonF{{58, 5}, {28, 50}, {48, 50}, {20, 96}, {80, 40}, {56, 40}}));
    const QPolygonF spark = KavrenMark::sparkPolygon(100);
    ASSERT_EQ(spark.size(), 4);
    EXPECT_DOUBLE_EQ(spark[0].x(), 80);
    EXPECT_DOUBLE_EQ(spark[0].y(), 9);
    EXPECT_DOUBLE_EQ(spark[1].x(), 81.8);
    EXPECT_DOUBLE_EQ(spark[2].y(), 23);
    EXPECT_DOUBLE_EQ(spark[3].x(), 78.2);
    KavrenMark mark(64);
    EXPECT_EQ(mark.size(), 64);
    EXPECT_EQ(mark.width(), 64);
    EXPECT_EQ(mark.height(), 64);
}

// The bolt's gradient at a point: warm white at (30, 5), the accent at (70, 95), for side 100.
QColor boltColour(double x, double y) {
    // t projects the point onto the line from (30, 5) to (70, 95), whose direction (40, 90) has
    // squared length 9700. For example, (45.5, 45.5) gives (620 + 3645) / 9700, about 0.44; points
    // beyond either end clamp to 0 or 1.
    const double t = std::clamp(((x - 30) * 40 + (y - 5) * 90) / (40.0 * 40 + 90.0 * 90), 0.0, 1.0);
    const QColor a = QColor::fromRgbF(1.0f, 0.96f, 0.86f), b = Theme::accent();
    auto mix = [t](double u, double v) { return float(u + (v - u) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

// Pixels of the mark drawn at 100 points on a transparent canvas.
TEST(KavrenMark, Pixels) {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        KavrenMark::paint(p, 100);
    }
    struct Case {
        const char* name;
        int x, y;
        QColor expected;
        int tolerance;
    };
    // Expected bolt colours are taken at pixel centres, x + 0.5 and y + 0.5, and the transparent
    // points must have exactly zero alpha.
    const std::vector<Case> cases{
        {"corner stays transparent", 2, 2, QColor(0, 0, 0, 0), 0},
        {"beside the bolt stays transparent", 80, 80, QColor(0, 0, 0, 0), 0},
        {"top of the bolt", 56, 12, boltColour(56.5, 12.5), 3},
        {"middle of the bolt", 45, 45, boltColour(45.5, 45.5), 3},
        {"foot of the bolt", 28, 85, boltColour(28.5, 85.5), 3},
        {"spark centre, white at 92%", 80, 16, QColor::fromRgbF(1, 1, 1, 0.92f), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor actual = image.pixelColor(c.x, c.y);
        EXPECT_NEAR(actual.red(), c.expected.red(), c.tolerance);
        EXPECT_NEAR(actual.green(), c.expected.green(), c.tolerance);
        EXPECT_NEAR(actual.blue(), c.expected.blue(), c.tolerance);
        EXPECT_NEAR(actual.alpha(), c.expected.alpha(), c.tolerance);
    }
}

}  // namespace kavren_mark_tests
}  // namespace kavren::testing
