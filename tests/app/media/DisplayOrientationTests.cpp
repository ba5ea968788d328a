/*
 * Checks that a nine-entry display matrix is read as one of eight axis-aligned orientations, with
 * other rotations snapped to the nearest one. It then checks that applyOrientation moves every
 * pixel, size, format and colour space to match. matrix() builds the integer matrices from four
 * plain coefficients. picture() and letters() encode pixels as letters, so each expected result
 * can be written as a turned grid of text. Each table row is compared against a brace-initialised
 * DisplayOrientation value, and the empty braces are the default.
 */
#include "app/media/DisplayOrientation.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <QColor>
#include <QColorSpace>

#include <gtest/gtest.h>

namespace kavren::media {
namespace display_orientation_tests {

// Puts the four coefficients into entries 0, 1, 3 and 4 of the nine. Entries 2, 5, 6 and 7 are
// zero and the last is 1 << 30, which is the layout orientationFromDisplayMatrix is handed below.
std::array<std::int32_t, 9> matrix(double a, double b, double c, double d) {
    // Each coefficient becomes 16.16 fixed point by rounding v × 65536. So 1 gives 65536, -1 gives
    // -65536, and cos 30° ≈ 0.8660 gives 56756.
    auto fx = [](double v) { return static_cast<std::int32_t>(std::lround(v * 65536.0)); };
    return {fx(a), fx(b), 0, fx(c), fx(d), 0, 0, 0, 1 << 30};
}

TEST(DisplayOrientation, ReadsTheEightAxisAlignedMatricesAndSnapsOthers) {
    // These rotations lie off the axes. The table expects 30° to read as the default and 60° as
    // the same value as a quarter turn clockwise, so a matrix is rounded to its nearer
    // axis-aligned case rather than refused.
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    struct Row {
        const char* name;
        std::array<std::int32_t, 9> m;
        DisplayOrientation expected;
    };
    // The scaled row shows that coefficients of magnitude 2 read like magnitude 1. The all-zero
    // matrix falls back to the default value.
    const std::vector<Row> rows = {
        {"identity", matrix(1, 0, 0, 1), {}},
        {"quarter turn clockwise", matrix(0, 1, -1, 0), {true, true, false}},
        {"quarter turn anticlockwise", matrix(0, -1, 1, 0), {true, false, true}},
        {"half turn", matrix(-1, 0, 0, -1), {false, true, true}},
        {"mirror left-right", matrix(-1, 0, 0, 1), {false, true, false}},
        {"mirror top-bottom", matrix(1, 0, 0, -1), {false, false, true}},
        {"transpose", matrix(0, 1, 1, 0), {true, false, false}},
        {"anti-transpose", matrix(0, -1, -1, 0), {true, true, true}},
        {"30 degrees snaps to none", matrix(c30, s30, -s30, c30), {}},
        {"60 degrees snaps to a quarter turn", matrix(c60, s60, -s60, c60), {true, true, false}},
        {"scaled quarter turn", matrix(0, 2, -2, 0), {true, true, false}},
        {"degenerate", matrix(0, 0, 0, 0), {}},
    };
    for (const Row& row : rows) {
        // All rows share one EXPECT_EQ, so the row name is attached to any failure message.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(orientationFromDisplayMatrix(row.m.data()), row.expected);
    }
}

// Letters name pixels; a picture is its rows of letters.
QImage picture(const std::vector<std::string>& rows) {
    // Each letter's character code goes into red, with green and blue zero and alpha 255, so
    // letters() can read it back unchanged. Rows must be non-empty and as wide as the first,
    // because the width comes from rows[0].
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgba(rows[y][x], 0, 0, 255));
    return image;
}

// Reverses picture() by reading each pixel's red channel back as a character, so a turned image
// compares as a list of strings.
std::vector<std::string> letters(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) row += static_cast<char>(qRed(image.pixel(x, y)));
        rows.push_back(row);
    }
    return rows;
}

TEST(DisplayOrientation, TurnsPicturesPixelForPixel) {
    // Three pixels wide and two high, so any quarter turn or transpose must come out two wide and
    // three high.
    const QImage stored = picture({"abc", "def"});
    struct Row {
        const char* name;
        DisplayOrientation o;
        std::vector<std::string> expected;
    };
    // Worked clockwise case: the bottom-left 'd' moves to the top left with 'a' beside it, giving
    // "da", "eb", "fc". The transpose swaps x and y, so the first column "ad" becomes the first
    // row.
    const std::vector<Row> rows = {
        {"identity", {}, {"abc", "def"}},
        {"clockwise", orientationFromDisplayMatrix(matrix(0, 1, -1, 0).data()), {"da", "eb", "fc"}},
        {"anticlockwise", orientationFromDisplayMatrix(matrix(0, -1, 1, 0).data()), {"cf", "be", "ad"}},
        {"half turn", orientationFromDisplayMatrix(matrix(-1, 0, 0, -1).data()), {"fed", "cba"}},
        {"mirror", orientationFromDisplayMatrix(matrix(-1, 0, 0, 1).data()), {"cba", "fed"}},
        {"transpose", orientationFromDisplayMatrix(matrix(0, 1, 1, 0).data()), {"ad", "be", "cf"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage shown = applyOrientation(stored, row.o);
        // orientedSize must predict the size of the image applyOrientation actually returns.
        EXPECT_EQ(shown.size(), orientedSize(stored.size(), row.o));
        EXPECT_EQ(shown.format(), QImage::Format_ARGB32);
        EXPECT_EQ(letters(shown), row.expected);
    }
}

// A clockwise quarter turn of a 2×1 picture puts stored pixel (0, 0) at (0, 0) and stored pixel
// (1, 0) just below it, at (0, 1).
TEST(DisplayOrientation, DeepPicturesKeepTheirFormatValuesAndColourSpace) {
    // Two stored pixels side by side; a quarter turn stacks them.
    const QRgba64 left = QRgba64::fromRgba64(30000, 12345, 65535, 40000);
    // Differs from left only in red and blue, so the closing EXPECT_NE shows the two pixels stayed
    // distinct after every conversion.
    const QRgba64 right = QRgba64::fromRgba64(30100, 12345, 60000, 40000);
    struct Row {
        const char* name;
        QImage::Format format;
        QImage::Format shownFormat;
    };
    // Every deep format keeps its format except 16-bit grey, which is expected to come out as
    // RGBX64.
    const std::vector<Row> rows = {
        {"16 bits a channel", QImage::Format_RGBA64, QImage::Format_RGBA64},
        {"16 bits premultiplied", QImage::Format_RGBA64_Premultiplied, QImage::Format_RGBA64_Premultiplied},
        {"float", QImage::Format_RGBA32FPx4, QImage::Format_RGBA32FPx4},
        {"16-bit grey", QImage::Format_Grayscale16, QImage::Format_RGBX64},
    };
    const DisplayOrientation clockwise = orientationFromDisplayMatrix(matrix(0, 1, -1, 0).data());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage stored(2, 1, QImage::Format_RGBA64);
        stored.setPixelColor(0, 0, QColor(left));
        stored.setPixelColor(1, 0, QColor(right));
        // Every row starts from the same RGBA64 values and then converts, so the expected pixels
        // are those of the converted image itself, at that format's precision.
        stored = stored.convertToFormat(row.format);
        // A colour space other than the default is set so the check below can see that it is
        // carried over.
        stored.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        const QImage shown = applyOrientation(stored, clockwise);
        ASSERT_EQ(shown.size(), QSize(1, 2));
        EXPECT_EQ(shown.format(), row.shownFormat);
        EXPECT_EQ(shown.colorSpace(), stored.colorSpace());
        EXPECT_EQ(shown.pixelColor(0, 0), stored.pixelColor(0, 0));
        EXPECT_EQ(shown.pixelColor(0, 1), stored.pixelColor(1, 0));
        EXPECT_NE(shown.pixelColor(0, 0), shown.pixelColor(0, 1));
    }
}

}  // namespace display_orientation_tests
}  // namespace kavren::media
