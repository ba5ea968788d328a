#pragma once

#include <cstdlib>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

namespace kavren::testing {

// Colours on screen are 8-bit; a theme colour may differ from its exact value by one step.
inline void expectColour(const QImage& image, QPoint at, const QColor& expected, int tolerance, const char* what) {
    SCOPED_TRACE(what);
    const QColor actual = image.pixelColor(at);
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << at.x() << "," << at.y();
}

// How many pixels inside the rectangle lie within `tolerance` of the colour on every channel: text
// of a colour shows as some such pixels whatever its font renders like.
inline int countNear(const QImage& image, const QRect& rect, const QColor& colour, int tolerance) {
    int n = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

}  // namespace kavren::testing
