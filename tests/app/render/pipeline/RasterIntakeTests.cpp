#include "app/render/pipeline/RasterIntake.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>

#include "app/engine/Srgb.h"
#include "tests/support/TestImages.h"

namespace kavren::pipeline {
namespace {

// A picture with a few drawn pixels in a transparent field, top row first.
QImage sparse(QImage::Format format, int w, int h, const std::vector<std::array<int, 2>>& points) {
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
        EXPECT_TRUE(img::test::imagesNear(got, want, {0, 0, 10, 8}, 0));
    }
}

TEST(RasterIntake, OtherFormatsAndNull) {
    EXPECT_TRUE(rasterImage(QImage()).isEmpty());
    QImage opaque(5, 4, QImage::Format_RGB32);
    opaque.fill(QColor(10, 120, 250));
    const img::Image got = rasterImage(opaque);
    EXPECT_EQ(got.extent(), img::Rect::xywh(0, 0, 5, 4));
    EXPECT_TRUE(img::test::imagesNear(got, img::fromQImage(opaque), {0, 0, 5, 4}, 0));
}

}  // namespace
}  // namespace kavren::pipeline
