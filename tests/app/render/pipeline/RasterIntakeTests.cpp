/*
 * Checks that rasterImage turns a QImage into an engine image with exactly the pixels
 * img::fromQImage gives, while its data window shrinks to the pixels actually drawn. Other tests
 * compare the chunked row scan with its plain reference and read the touched rectangle rasterImage
 * reports. The last test checks that Raster::drawAndTake, which draws and hands the canvas to a
 * take callback, matches a fresh canvas from Raster::draw. Engine rectangles count rows from the
 * bottom; QRect ones count them from the top.
 */
#include "app/render/pipeline/RasterIntake.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "app/engine/Srgb.h"
#include "app/render/raster/Canvas.h"
#include "tests/support/TestImages.h"

namespace kavren::pipeline {
namespace raster_intake_tests {

// A picture with a few drawn pixels in a transparent field, top row first.
QImage sparse(QImage::Format format, int w, int h, const std::vector<std::array<int, 2>>& points) {
    // Points are set on an ARGB32 picture and then converted, so every format gets the same
    // drawing. Point k gets its own colour and an alpha of 60 + 60k, never 0.
    QImage q(w, h, QImage::Format_ARGB32);
    q.fill(Qt::transparent);
    int k = 0;
    for (const auto& p : points) q.setPixelColor(p[0], p[1], QColor(40 * k + 20, 200 - 30 * k, 90, 60 + 60 * k)), ++k;
    return q.convertToFormat(format);
}

TEST(RasterIntake, SamePixelsAsTheEngineWithTheWindowCutToTheDrawing) {
    struct Row {
        std::string name;
        QImage::Format format;
        std::vector<std::array<int, 2>> points;  // (column, row from the top)
        img::IRect window;                       // engine rows, counted from the bottom
    };
    // Windows are engine rectangles x0, y0, x1, y1 with rows from the bottom. In the 10 × 8
    // picture, point (3, 1) lies on engine row 8 − 1 − 1 = 6, giving {3, 6, 4, 7}. The spread
    // covers columns 2 to 6 and top rows 0 to 5, so engine rows 2 up to 8.
    const std::vector<Row> rows{
        {"premultiplied, one pixel", QImage::Format_ARGB32_Premultiplied, {{3, 1}}, {3, 6, 4, 7}},
        {"premultiplied, a spread", QImage::Format_ARGB32_Premultiplied, {{2, 0}, {6, 5}, {4, 2}}, {2, 2, 7, 8}},
        {"straight alpha", QImage::Format_ARGB32, {{0, 7}, {9, 0}}, {0, 0, 10, 8}},
        {"byte order rgba", QImage::Format_RGBA8888_Premultiplied, {{5, 3}, {7, 4}}, {5, 3, 8, 5}},
        {"byte order rgba, straight", QImage::Format_RGBA8888, {{1, 6}}, {1, 1, 2, 2}},
        {"nothing drawn", QImage::Format_ARGB32_Premultiplied, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage q = sparse(row.format, 10, 8, row.points);
        const img::Image got = rasterImage(q), want = img::fromQImage(q);
        EXPECT_EQ(got.extent(), img::Rect::xywh(0, 0, 10, 8));
        EXPECT_EQ(got.dataRect(), row.window);
        // With a tolerance of 0, every pixel of the full area must match, inside the window and
        // outside it.
        EXPECT_TRUE(img::test::imagesNear(got, want, {0, 0, 10, 8}, 0));
    }
}

TEST(RasterIntake, OtherFormatsAndNull) {
    // A null picture gives an empty image. RGB32, outside the formats above, still matches the
    // engine's own conversion.
    EXPECT_TRUE(rasterImage(QImage()).isEmpty());
    QImage opaque(5, 4, QImage::Format_RGB32);
    opaque.fill(QColor(10, 120, 250));
    const img::Image got = rasterImage(opaque);
    EXPECT_EQ(got.extent(), img::Rect::xywh(0, 0, 5, 4));
    EXPECT_TRUE(img::test::imagesNear(got, img::fromQImage(opaque), {0, 0, 5, 4}, 0));
}

TEST(RasterIntake, ChunkedRowScanMatchesThePlainOne) {
    struct Row {
        std::string name;
        int width;
        std::vector<std::array<int, 2>> words;  // (column, which bytes: 1 colour only, 2 alpha only, 3 both)
    };
    // The rows cover the narrowest row, marks in the first and last column, marks either side of
    // columns 15/16 and 47/48, and colour-only bytes. The chunked scan must treat each as the
    // plain scan does.
    const std::vector<Row> rows{
        {"1 pixel, empty", 1, {}},
        {"1 pixel, drawn", 1, {{0, 3}}},
        {"alpha only in the last column", 37, {{36, 2}}},
        {"alpha only in the first column", 37, {{0, 2}}},
        {"chunk edges", 64, {{15, 3}, {16, 3}, {47, 1}, {48, 2}}},
        {"colour without alpha at both ends", 50, {{0, 1}, {20, 3}, {49, 1}}},
        {"colour without alpha only", 33, {{5, 1}, {30, 1}}},
        {"empty ends, odd width", 101, {{40, 3}, {41, 2}, {77, 3}}},
        {"a full row",
         19,
         {{0, 3},
          {1, 3},
          {2, 3},
          {3, 3},
          {4, 3},
          {5, 3},
          {6, 3},
          {7, 3},
          {8, 3},
          {9, 3},
          {10, 3},
          {11, 3},
          {12, 3},
          {13, 3},
          {14, 3},
          {15, 3},
          {16, 3},
          {17, 3},
          {18, 3}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One pixel more than the row, drawn, which the scan must not see.
        std::vector<std::uint8_t> bytes(std::size_t(row.width + 1) * 4, 0);
        // The extra pixel has alpha 255, so a scan that read one pixel past the width would not
        // match.
        bytes[std::size_t(row.width) * 4 + 3] = 255;
        for (const auto& w : row.words) {
            std::uint8_t* p = bytes.data() + std::size_t(w[0]) * 4;
            // Bit 1 sets byte 1, a colour byte, and bit 2 sets byte 3, the alpha byte, of the
            // pixel at that column.
            if (w[1] & 1) p[1] = 7;
            if (w[1] & 2) p[3] = 1;
        }
        EXPECT_EQ(scanRow(bytes.data(), row.width), scanRowReference(bytes.data(), row.width));
    }
}

TEST(RasterIntake, AwkwardPicturesAndTheTouchedRectangle) {
    struct Row {
        std::string name;
        QImage::Format format;
        int w, h;
        std::vector<std::array<int, 2>> points;
        QRect touched;
    };
    // Touched is a QRect of x, y, width and height with rows from the top. Points (17, 3) and (40,
    // 5) give columns 17 to 40, width 24, and rows 3 to 5, height 3.
    const std::vector<Row> rows{
        {"1 × 1", QImage::Format_ARGB32_Premultiplied, 1, 1, {{0, 0}}, {0, 0, 1, 1}},
        {"1 × 1, empty", QImage::Format_ARGB32_Premultiplied, 1, 1, {}, {}},
        {"only the last column", QImage::Format_ARGB32_Premultiplied, 33, 5, {{32, 0}, {32, 4}}, {32, 0, 1, 5}},
        {"odd width, empty rows at both ends", QImage::Format_ARGB32, 51, 9, {{17, 3}, {40, 5}}, {17, 3, 24, 3}},
        {"straight, rgba", QImage::Format_RGBA8888, 23, 4, {{0, 1}, {22, 2}}, {0, 1, 23, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage q = sparse(row.format, row.w, row.h, row.points);
        // Starting from a non-empty rectangle shows rasterImage writes it even when nothing is
        // drawn.
        QRect touched(-1, -1, 1, 1);
        const img::Image got = rasterImage(q, &touched), want = img::fromQImage(q);
        EXPECT_EQ(touched, row.touched);
        EXPECT_TRUE(img::test::imagesNear(got, want, {0, 0, row.w, row.h}, 0));
    }
    // Colour under zero alpha is not drawn, but it is touched.
    QImage q(8, 3, QImage::Format_ARGB32_Premultiplied);
    q.fill(Qt::transparent);
    // Sets one byte of pixel 5 on row 1 while that pixel's alpha stays 0.
    q.bits()[q.bytesPerLine() + 5 * 4] = 9;
    QRect touched;
    EXPECT_TRUE(rasterImage(q, &touched).dataRect().isEmpty());
    EXPECT_EQ(touched, QRect(5, 1, 1, 1));
}

TEST(RasterIntake, DrawingsOnTheThreadsKeptCanvasMatchFreshCanvases) {
    const auto take = [](const QImage& canvas, QRect& touched) { return rasterImage(canvas, &touched); };
    const auto disc = [](QRectF r, QColor c) {
        return Raster::DrawStep([r, c](QPainter& p) {
            p.setBrush(c);
            p.drawEllipse(r);
        });
    };
    struct Row {
        std::string name;
        int w, h;
        Raster::DrawStep step;
    };
    // The rows run in order, so each drawing follows the one before it: the small disc after the
    // large one, a change of size and back, and a nullptr step that draws nothing.
    const std::vector<Row> rows{
        {"large disc", 61, 40, disc({2, 3, 55, 30}, QColor(200, 80, 30, 180))},
        {"small disc: nothing of the large one stays", 61, 40, disc({40, 20, 6, 5}, QColor(20, 180, 90))},
        {"nothing drawn", 61, 40, nullptr},
        {"another size", 17, 9, disc({-3, -2, 30, 8}, QColor(90, 90, 250, 90))},
        {"the first size again", 61, 40, disc({10, 10, 3, 3}, Qt::white)},
        {"1 × 1", 1, 1, disc({-1, -1, 3, 3}, Qt::red)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<img::Image> got = Raster::drawAndTake(row.w, row.h, row.step, take);
        const std::optional<QImage> fresh = Raster::draw(row.w, row.h, row.step);
        ASSERT_TRUE(got && fresh);
        EXPECT_TRUE(img::test::imagesNear(*got, img::fromQImage(*fresh), {0, 0, row.w, row.h}, 0));
    }

    // A take that keeps the canvas keeps it unchanged; a drawing inside a drawing gets its own canvas.
    QImage kept;
    const auto keep = [&](const QImage& canvas, QRect& touched) {
        kept = canvas;
        return rasterImage(canvas, &touched);
    };
    ASSERT_TRUE(Raster::drawAndTake(61, 40, disc({0, 0, 61, 40}, Qt::blue), keep));
    // A deep copy taken now; the later drawings must leave the kept picture equal to it.
    const QImage copy = kept.copy();
    std::optional<img::Image> inner;
    // The inner call runs inside the outer step. If both shared one canvas, the inner disc would
    // show in the outer result or the yellow square in the inner one.
    const std::optional<img::Image> outer = Raster::drawAndTake(
        61, 40,
        [&](QPainter& p) {
            inner = Raster::drawAndTake(61, 40, disc({5, 5, 9, 9}, Qt::green), take);
            p.setBrush(Qt::yellow);
            p.drawRect(QRectF(30, 2, 8, 8));
        },
        take);
    EXPECT_EQ(kept, copy);
    ASSERT_TRUE(inner && outer);
    // The disc spans columns 5 to 14 and top rows 5 to 14, engine rows 26 up to 35. The square
    // spans columns 30 to 38 and top rows 2 to 10.
    EXPECT_EQ(inner->dataRect(), (img::IRect{5, 40 - 14, 14, 40 - 5}));
    EXPECT_EQ(outer->dataRect(), (img::IRect{30, 40 - 10, 38, 40 - 2}));
}

}  // namespace raster_intake_tests
}  // namespace kavren::pipeline
