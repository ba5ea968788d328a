/*
 * Checks how layoutText places characters into cells and lines and how textImage draws them,
 * covering empty strings and empty lines, grapheme clusters, alignment, tracking, baseline,
 * colour, font fallback and out-of-range sizes. Each test lays out a TextContent to read cell
 * positions, line heights and line widths. It then draws the same content and compares ink bounds
 * with that layout or with a plain drawing, so the checks never depend on any one font's glyph
 * shapes.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/Text.h"
#include "tests/app/render/raster/TextTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kavren::Raster {
namespace text_layout_tests {

using namespace test;

// Canvas size used for every layout and drawing here, so the cell coordinates from layout() and
// the pixel coordinates in drawn() share one frame.
constexpr int kW = 240, kH = 160;

// Makes animator-free text; the default size of 40 is the value that empty lines and the empty
// string are expected to measure exactly.
TextContent content(std::string string, TextAlign align = TextAlign::left, double tracking = 0, double size = 40) {
    return TextContent(std::move(string), "Helvetica Neue", size, RGBA::white, align, tracking, {});
}

TextBlock layout(const TextContent& text) { return layoutText(text, nullptr, kW, kH, 0, 0); }

// The width and height default to the layout canvas; only the absurd-size test draws into a
// smaller 16×16 image.
QImage drawn(const TextContent& text, int w = kW, int h = kH) { return readBack(textImage(text, w, h, 0, 0)); }

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }
};

// An empty string still yields one line, whose height is the font size, with no cells and zero
// width.
TEST_F(TextLayout, EmptyStringIsOneEmptyLineAndDrawsNothing) {
    const TextBlock block = layout(content(""));
    EXPECT_TRUE(block.cells.empty());
    ASSERT_EQ(block.lineHeights.size(), 1u);
    EXPECT_EQ(block.lineHeights[0], 40);
    EXPECT_EQ(block.width, 0);
    EXPECT_TRUE(isTransparent(drawn(content(""))));
}

// "A\n\nB" gives three lines but only two cells, because the middle line is empty and holds no
// character.
TEST_F(TextLayout, LinesStackAndAnEmptyLineIsTheFontSizeHigh) {
    const TextBlock block = layout(content("A\n\nB"));
    ASSERT_EQ(block.lineHeights.size(), 3u);
    ASSERT_EQ(block.cells.size(), 2u);
    EXPECT_EQ(block.lineHeights[1], 40);
    // A line holding a glyph is at least the font size high, while the empty line is exactly 40.
    EXPECT_GE(block.lineHeights[0], 40);
    // The block height is the plain sum of the three line heights, with no gap added between
    // lines.
    EXPECT_DOUBLE_EQ(block.height, block.lineHeights[0] + block.lineHeights[1] + block.lineHeights[2]);
    // The block is centred on the canvas.
    EXPECT_DOUBLE_EQ(block.cells[0].y, (kH - block.height) * 0.5);
    EXPECT_DOUBLE_EQ(block.cells[0].x, (kW - block.width) * 0.5);
    // B sits two lines down: A's y, plus A's line height, plus 40 for the empty line between them.
    EXPECT_DOUBLE_EQ(block.cells[1].y, block.cells[0].y + block.lineHeights[0] + 40);
    EXPECT_EQ(block.cells[1].line, 2);
}

TEST_F(TextLayout, CharactersAreGraphemeClusters) {
    struct Row {
        std::string name;
        std::string string;
        std::vector<int> perLine;
    };
    const std::vector<Row> rows{
        {"combining accent", "e\u0301x", {2}},
        {"emoji with a skin tone", "a\U0001F44D\U0001F3FDb", {3}},
        {"flag of two regional indicators", "\U0001F1EB\U0001F1F7", {1}},
        {"per line", "ab\ncde\n", {2, 3, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TextBlock block = layout(content(row.string));
        // The counts are sized by the number of lines, so a line with no cells still shows up as a
        // 0. A trailing "\n" makes "ab\ncde\n" three lines, {2, 3, 0}.
        std::vector<int> counts(block.lineHeights.size(), 0);
        // Each cell's line indexes lineHeights, so it is always within the counts vector.
        for (const TextCell& c : block.cells) ++counts[std::size_t(c.line)];
        EXPECT_EQ(counts, row.perLine);
    }
}

TEST_F(TextLayout, AlignmentOfTwoLines) {
    struct Row {
        std::string name;
        TextAlign align;
        double share;  // of the width difference the short line starts further right
    };
    const std::vector<Row> rows{
        {"left", TextAlign::left, 0},
        {"center", TextAlign::center, 0.5},
        {"right", TextAlign::right, 1},
    };
    const TextBlock plain = layout(content("HH\nHHHHH"));
    const QImage leftImage = drawn(content("HH\nHHHHH"));
    // This is the pixel row where the short top line ends. The two bands split the image there,
    // and the +1 skips the shared row, so each line's ink is measured apart from the other's.
    const double topLineBottom = plain.cells[0].y + plain.lineHeights[0];
    const QRect topBand(0, 0, kW, int(topLineBottom)), bottomBand(0, int(topLineBottom) + 1, kW, kH);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TextBlock block = layout(content("HH\nHHHHH", row.align));
        ASSERT_EQ(block.cells.size(), 7u);
        // The long line minus the short one; aligning shifts only the short line, by this
        // difference times share.
        const double difference = block.lineWidths[1] - block.lineWidths[0];
        EXPECT_GT(difference, 0);
        // Cells 0 and 1 are the short line's "HH", so cell 2 is the first letter of the long line.
        // With center, the short line starts half the difference to the right of it.
        EXPECT_NEAR(block.cells[0].x - block.cells[2].x, difference * row.share, 1e-9);
        // The long line starts at the block's left edge, and the block itself is centred on the
        // canvas, whatever the alignment.
        EXPECT_DOUBLE_EQ(block.cells[2].x, (kW - block.width) * 0.5) << "the longest line fills the block";

        // The ink of the short line moves by the same amount; the long line's stays.
        const QImage image = drawn(content("HH\nHHHHH", row.align));
        // The 1.5-pixel allowance covers antialiasing at the ink's edge.
        EXPECT_NEAR(inkWithin(image, topBand).left() - inkWithin(leftImage, topBand).left(), difference * row.share,
                    1.5);
        // The long line's ink is the same under all three alignments.
        EXPECT_EQ(inkWithin(image, bottomBand), inkWithin(leftImage, bottomBand));
    }
}

TEST_F(TextLayout, TrackingWidensEveryCharacterAndNothingElse) {
    struct Row {
        std::string name;
        double tracking;
        double expected;  // added to each cell's width
    };
    const std::vector<Row> rows{
        {"positive", 6, 6},
        {"negative", -3, -3},
        {"NaN counts as none", kNaN, 0},
    };
    const TextBlock plain = layout(content("ab\nabcde", TextAlign::center));
    const QImage plainImage = drawn(content("ab\nabcde", TextAlign::center));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TextBlock block = layout(content("ab\nabcde", TextAlign::center, row.tracking));
        ASSERT_EQ(block.cells.size(), plain.cells.size());
        for (std::size_t i = 0; i < block.cells.size(); ++i) {
            // Tracking is added to each cell's width, so 6 makes every cell 6 wider and -3 makes
            // it 3 narrower. A NaN tracking leaves the widths as they were.
            EXPECT_NEAR(block.cells[i].width, plain.cells[i].width + row.expected, 1e-3);
            EXPECT_EQ(block.cells[i].height, plain.cells[i].height);
        }
        // "abcde" is five cells, so its line grows by five trackings; tracking 6 adds 30.
        EXPECT_NEAR(block.lineWidths[1], plain.lineWidths[1] + 5 * row.expected, 5e-3);
        // Centring stays exact after tracking, as half the new width difference.
        EXPECT_NEAR(block.cells[0].x - block.cells[2].x, (block.lineWidths[1] - block.lineWidths[0]) / 2, 1e-9);
        // The long line's ink spans four more trackings from its first letter to its last.
        const QImage image = drawn(content("ab\nabcde", TextAlign::center, row.tracking));
        const QRect band(0, int(block.cells[2].y), kW, int(block.lineHeights[1]));
        // Five letters have four gaps between them, and the last letter's trailing tracking holds
        // no ink. So tracking 6 widens the ink by about 24 pixels, within 2.
        EXPECT_NEAR(inkWithin(image, band).width() - inkWithin(plainImage, band).width(), 4 * row.expected, 2);
    }
}

TEST_F(TextLayout, BaselineSitsAtFourFifthsOfTheCell) {
    const TextBlock block = layout(content("H"));
    ASSERT_EQ(block.cells.size(), 1u);
    const TextCell& cell = block.cells[0];
    const QRect ink = paintedBounds(drawn(content("H")));
    ASSERT_FALSE(ink.isEmpty());
    // The bottom of the ink, taken one past its last row, is expected near y + 0.82·height. For
    // example, a 50-pixel cell puts it about 41 pixels below the cell's top, within 1.5.
    EXPECT_NEAR(ink.bottom() + 1, cell.y + 0.82 * cell.height, 1.5);
    EXPECT_GT(ink.top(), cell.y);
    // The ink stays within the cell horizontally, give or take one pixel for rounding.
    EXPECT_GE(ink.left(), int(cell.x) - 1);
    EXPECT_LE(ink.right(), int(cell.x + cell.width) + 1);
}

TEST_F(TextLayout, ColourAndItsAlpha) {
    TextContent red = content("H");
    red.color = AnimColor(RGBA{1, 0, 0, 1});
    const QImage image = drawn(red);
    // Full alpha in the colour yields fully opaque pixels somewhere in the drawing.
    ASSERT_EQ(maxAlpha(image), 255);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (alphaAt(image, x, y) == 255) {
                ++opaque;
                EXPECT_EQ(pixel(image, x, y), (Rgba8{255, 0, 0, 255})) << "at " << x << ", " << y;
            }
    EXPECT_GT(opaque, 0);

    // Half alpha in the colour halves the strongest pixel, 0.5·255 ≈ 128.
    red.color = AnimColor(RGBA{1, 0, 0, 0.5});
    EXPECT_NEAR(maxAlpha(drawn(red)), 128, 1);
}

TEST_F(TextLayout, MissingFontDrawsInTheSystemSansSerif) {
    TextContent missing = content("Hag");
    missing.fontName = "No Such Family 7f3e";
    TextContent sans = content("Hag");
    sans.fontName = "sans-serif";
    const QImage a = drawn(missing), b = drawn(sans);
    EXPECT_FALSE(isTransparent(a));
    // The unknown family draws exactly the pixels that "sans-serif" draws, and the check before it
    // ensures that something was drawn at all.
    EXPECT_TRUE(a == b);
}

TEST_F(TextLayout, AbsurdSizesDrawNothingOrAreBounded) {
    struct Row {
        std::string name;
        double size;
        bool drawn;
    };
    const std::vector<Row> rows{
        {"zero", 0, false},
        {"negative", -12, false},
        {"NaN", kNaN, false},
        {"infinite is held to the canvas limit", std::numeric_limits<double>::infinity(), true},
        {"a billion is held to the canvas limit", 1e9, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TextContent text = content("H", TextAlign::left, 0, row.size);
        const TextBlock block = layout(text);
        // Zero, negative and NaN sizes lay out no cell. Infinite or huge sizes keep the cell, with
        // a line at least kMaxCanvasSide high and a finite width.
        EXPECT_EQ(block.cells.size(), row.drawn ? 1u : 0u);
        if (row.drawn) {
            EXPECT_GE(block.lineHeights[0], kMaxCanvasSide);
            EXPECT_TRUE(std::isfinite(block.cells[0].width));
        }
        // A drawing still finishes, and the middle of a giant letter's stem may cover the canvas.
        EXPECT_FALSE(drawn(text, 16, 16).isNull());
    }
}

}  // namespace text_layout_tests
}  // namespace kavren::Raster
