/*
 * Checks the byte-level helpers that turn premultiplied BGRA frames into straight colour. The
 * scalar unpremultipliedChannel is the reference: the bulk unpremultiplyBgra must match it for
 * every colour and alpha pair, both into a separate buffer and in place. copyFramePadded must fill
 * a larger frame by repeating the last column and row, and can unpremultiply as it copies.
 */
#include "app/media/PixelConversion.h"

#include <vector>

#include <gtest/gtest.h>

namespace kavren::media {
namespace pixel_conversion_tests {

TEST(PixelConversion, UnpremultipliedChannelRoundsAndClamps) {
    struct Row {
        int colour, alpha, expected;
    };
    // Worked rows: alpha 0 always gives 0; 64·255/128 = 127.5 rounds up to 128, as do 127/254 and
    // 1/2; 1·255/3 = 85 exactly; 200·255/100 = 510 clamps to 255.
    const std::vector<Row> rows = {
        {0, 0, 0},       {200, 0, 0},     {128, 128, 255}, {64, 128, 128}, {1, 255, 1},
        {255, 255, 255}, {127, 254, 128}, {1, 2, 128},     {1, 3, 85},     {200, 100, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.colour << "/" << row.alpha);
        EXPECT_EQ(unpremultipliedChannel(static_cast<std::uint8_t>(row.colour), static_cast<std::uint8_t>(row.alpha)),
                  row.expected);
    }
}

TEST(PixelConversion, FastUnpremultiplyMatchesThePlainArithmeticEverywhere) {
    std::vector<std::uint8_t> pixels;
    // Builds all 65,536 (alpha, colour) pairs, one per pixel; green takes 255 − c so that two
    // different colour values go through each call.
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const auto colour = static_cast<std::uint8_t>(c);
            pixels.insert(pixels.end(),
                          {colour, static_cast<std::uint8_t>(255 - c), colour, static_cast<std::uint8_t>(a)});
        }
    std::vector<std::uint8_t> out(pixels.size());
    unpremultiplyBgra(pixels.data(), out.data(), pixels.size() / 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const std::uint8_t a = pixels[i + 3];
        ASSERT_EQ(out[i], unpremultipliedChannel(pixels[i], a)) << "pixel " << i / 4;
        ASSERT_EQ(out[i + 1], unpremultipliedChannel(pixels[i + 1], a)) << "pixel " << i / 4;
        ASSERT_EQ(out[i + 2], unpremultipliedChannel(pixels[i + 2], a)) << "pixel " << i / 4;
        // Alpha must pass through unchanged.
        ASSERT_EQ(out[i + 3], a);
    }
    // In place gives the same.
    unpremultiplyBgra(pixels.data(), pixels.data(), pixels.size() / 4);
    EXPECT_EQ(pixels, out);
}

TEST(PixelConversion, PaddingRepeatsTheLastColumnAndRow) {
    // 3 × 2 frame, pixel value = 10·row + column in every channel but alpha.
    std::vector<std::uint8_t> frame;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const auto v = static_cast<std::uint8_t>(10 * y + x);
            frame.insert(frame.end(), {v, v, v, 255});
        }
    const int paddedWidth = 4, paddedHeight = 3;
    // Filling with 99 makes any destination pixel the copy leaves unwritten show up as a wrong
    // value.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(paddedWidth * paddedHeight * 4), 99);
    // Strides are in bytes (width × 4), separate from widths in pixels; the last argument turns
    // unpremultiplying off here.
    copyFramePadded(frame.data(), 3 * 4, 3, 2, out.data(), paddedWidth * 4, paddedWidth, paddedHeight, false);
    // Column 3 repeats column 2, and row 2 repeats row 1.
    const int expected[3][4] = {{0, 1, 2, 2}, {10, 11, 12, 12}, {10, 11, 12, 12}};
    for (int y = 0; y < paddedHeight; ++y)
        for (int x = 0; x < paddedWidth; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(out[static_cast<std::size_t>((y * paddedWidth + x) * 4)], expected[y][x]);
            EXPECT_EQ(out[static_cast<std::size_t>((y * paddedWidth + x) * 4 + 3)], 255);
        }
}

TEST(PixelConversion, PaddingCanUnpremultiplyOnTheWay) {
    const std::vector<std::uint8_t> frame = {32, 64, 100, 128};  // one premultiplied pixel
    std::vector<std::uint8_t> out(2 * 4);
    copyFramePadded(frame.data(), 4, 1, 1, out.data(), 8, 2, 1, true);
    // 32·255/128 = 63.75 → 64, 64·255/128 = 127.5 → 128, 100·255/128 ≈ 199.2 → 199; alpha 128
    // stays, and the padded second pixel repeats the first.
    const std::vector<std::uint8_t> expected = {64, 128, 199, 128, 64, 128, 199, 128};
    EXPECT_EQ(out, expected);
}

}  // namespace pixel_conversion_tests
}  // namespace kavren::media
