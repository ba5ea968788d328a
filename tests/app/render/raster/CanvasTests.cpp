/*
 * Tests the canvas helpers that every raster drawing goes through. canvasSize and canvasSide turn
 * requested sizes into pixel sizes, flooring small values and refusing ones that cannot be made.
 * draw and drawImage hand a QPainter to a callback on a fresh transparent canvas; drawImage also
 * returns the result as a y-up engine image. readBack flips that image back to the top-row-first
 * sRGB bytes it was painted as. toQColor clamps out-of-range and NaN channels before they reach
 * Qt.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QColorSpace>
#include <QPainter>

#include "app/engine/Srgb.h"
#include "app/render/raster/Canvas.h"
#include "app/render/raster/Paint.h"
#include "tests/app/render/raster/RasterTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kavren::Raster {
namespace canvas_tests {

using test::pixelIs;
using test::readBack;
using test::Rgba8;

TEST(RasterCanvas, SizesAreFlooredAtOneAndAbsurdSizesAreRefused) {
    struct Case {
        std::string name;
        int width, height;
        std::optional<QSize> want;
    };
    const std::vector<Case> cases = {
        {"ordinary", 5, 3, QSize(5, 3)},
        {"zero floors to one", 0, 0, QSize(1, 1)},
        {"negative floors to one", -4, 7, QSize(1, 7)},
        {"largest side", kMaxCanvasSide, 1, QSize(kMaxCanvasSide, 1)},
        {"side too large", kMaxCanvasSide + 1, 1, std::nullopt},
        {"area too large", 20000, 20000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvasSize(c.width, c.height), c.want);
        // A null callback still yields a canvas whenever the size is accepted.
        const std::optional<QImage> canvas = draw(c.width, c.height, nullptr);
        // draw must refuse exactly the sizes canvasSize refuses.
        ASSERT_EQ(canvas.has_value(), c.want.has_value());
        if (canvas) {
            EXPECT_EQ(canvas->size(), *c.want);
        }
    }
}

TEST(RasterCanvas, SidesFromSizesRoundHalfAwayFromZeroAndRefuseWhatCannotBeMade) {
    struct Case {
        std::string name;
        double size;
        int minimum;
        std::optional<int> want;
    };
    const std::vector<Case> cases = {
        {"half rounds up", 2.5, 1, 3},
        {"below half rounds down", 2.49, 1, 2},
        {"negative floors", -2.5, 1, 1},
        {"small floors", 0.4, 1, 1},
        {"floor of two", 0.3, 2, 2},
        {"largest side", 32768.4, 1, kMaxCanvasSide},
        {"just past the largest side", 32768.5, 1, std::nullopt},
        {"huge", 1e300, 1, std::nullopt},
        {"NaN", kNaN, 1, std::nullopt},
        {"infinite", kInf, 1, std::nullopt},
        {"negative infinite", -kInf, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvasSide(c.size, c.minimum), c.want);
    }
}

TEST(RasterCanvas, StartsTransparentInPremultipliedSrgbWithAntialiasing) {
    bool antialiased = false;
    const std::optional<QImage> canvas =
        draw(4, 3, [&](QPainter& p) { antialiased = p.testRenderHint(QPainter::Antialiasing); });
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(antialiased);
    EXPECT_EQ(canvas->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(canvas->colorSpace() == QColorSpace(QColorSpace::SRgb));
    // Every pixel of a canvas nothing has painted has alpha 0.
    EXPECT_TRUE(test::isTransparent(*canvas));
}

TEST(RasterCanvas, EngineImageIsTheCanvasFlippedToYUp) {
    const std::optional<img::Image> image = drawImage(3, 2, [](QPainter& p) {
        p.fillRect(QRect(0, 0, 1, 1), QColor(255, 0, 0));  // top-left as drawn
    });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->extent(), img::Rect::xywh(0, 0, 3, 2));
    // Painting on a 2-row canvas puts the top-left pixel at engine y = 1.
    EXPECT_EQ(image->at(0, 1), (img::Pixel{1, 0, 0, 1}));  // the top row is y = H − 1
    EXPECT_EQ(image->at(0, 0), img::Pixel{});
    // readBack flips the image back, so the same pixel is again at the top left.
    EXPECT_TRUE(pixelIs(readBack(image), 0, 0, {255, 0, 0, 255}));
}

TEST(RasterCanvas, ColoursAreClampedIntoUnitRangeBeforePainting) {
    struct Case {
        std::string name;
        RGBA color;
        Rgba8 want;
    };
    const std::vector<Case> cases = {
        {"over one and below zero", {1.5, -0.2, 1, 3}, {255, 0, 255, 255}},
        {"NaN channels count as zero", {kNaN, 1, kNaN, 1}, {0, 255, 0, 255}},
        {"NaN alpha is transparent", {1, 1, 1, kNaN}, {0, 0, 0, 0}},
        {"negative alpha is transparent", {1, 1, 1, -1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QImage> canvas =
            draw(2, 2, [&](QPainter& p) { p.fillRect(QRect(0, 0, 2, 2), toQColor(c.color)); });
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(pixelIs(*canvas, 1, 1, c.want));
    }
}

TEST(RasterCanvas, EightBitColoursSurviveTheTripThroughTheEngine) {
    // All 256 levels are tried on each channel; green and blue run opposite to red and at half its
    // rate, so the channels never match.
    for (int v = 0; v < 256; ++v) {
        const std::optional<img::Image> image =
            drawImage(1, 1, [&](QPainter& p) { p.fillRect(QRect(0, 0, 1, 1), QColor(v, 255 - v, v / 2)); });
        ASSERT_TRUE(image);
        const img::Pixel px = image->at(0, 0);
        // The engine holds the linear value of the painted sRGB byte.
        EXPECT_FLOAT_EQ(px.r, img::srgbToLinear(v / 255.0f)) << v;
        // Converting back must give exactly the painted bytes, with no rounding drift.
        EXPECT_TRUE(pixelIs(readBack(image), 0, 0, {v, 255 - v, v / 2, 255})) << v;
    }
}

}  // namespace canvas_tests
}  // namespace kavren::Raster
