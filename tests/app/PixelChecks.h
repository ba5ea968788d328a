#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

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

}  // namespace kavren::testing
