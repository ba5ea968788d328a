/*
 * Checks that FrameConverter turns premultiplied BGRA frames into a codec's planes. Splitting the
 * rows over any number of threads must give planes byte for byte equal to a one-thread run,
 * including on a second call with the same converter. The test also checks that codedSize reports
 * each codec's padded or minimum size. awkwardFrame supplies frames with transparent borders, a
 * partly transparent ring and row padding, across sizes from 1×1 upward.
 */
#include "app/media/FrameConverter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kavren::media {
namespace frame_converter_tests {

// Premultiplied BGRA with a fully transparent border, a ring of partly transparent pixels inside
// it and hard-edged colours within, so that chroma filters straddle every kind of edge.
std::vector<std::uint8_t> awkwardFrame(int width, int height, std::ptrdiff_t stride) {
    // The whole buffer starts as 0xAB, so the padding bytes past each row's pixels, which are
    // never written, hold values unlike the pixel data.
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0xAB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = frame.data() + y * stride + x * 4;
            // Distance to the nearest border. In a 7×5 frame, pixel (1, 2) has edge min(1, 5, 2,
            // 2) = 1, so it gets alpha 97.
            const int edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
            const int alpha = edge == 0 ? 0 : edge == 1 ? 97 : 255;
            // Green jumps between 0 and 255 every three columns, giving hard vertical edges, while
            // red and blue vary with position.
            const int r = (x * 37 + y * 11) % 256, g = ((x / 3) % 2) * 255, b = (x * y * 7) % 256;
            // Colours are scaled by alpha / 255 with integer division before storing, as
            // premultiplied data needs. Red 200 under alpha 97 is stored as 76.
            p[0] = static_cast<std::uint8_t>(b * alpha / 255);
            p[1] = static_cast<std::uint8_t>(g * alpha / 255);
            p[2] = static_cast<std::uint8_t>(r * alpha / 255);
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    return frame;
}

TEST(FrameConverter, SplitRowsMatchTheOneThreadConversionExactly) {
    struct Size {
        int width, height;
    };
    // Odd sides are padded by one pixel for 4:2:x; HEVC raises small pictures to 16 pixels.
    const std::vector<Size> sizes = {{1, 1}, {12, 12}, {7, 5}, {33, 18}, {161, 97}, {640, 361}};
    const std::vector<std::pair<const char*, MovieCodec>> codecs = {{"ProRes 422", MovieCodec::prores422},
                                                                    {"ProRes 422 HQ", MovieCodec::prores422HQ},
                                                                    {"ProRes 4444", MovieCodec::prores4444},
                                                                    {"H.264", MovieCodec::h264},
                                                                    {"HEVC", MovieCodec::hevc}};
    for (const auto& [name, codec] : codecs)
        for (const Size& size : sizes) {
            SCOPED_TRACE(testing::Message() << name << " " << size.width << "×" << size.height);
            // Rows padded beyond the pixels, as a caller's buffer may be.
            const std::ptrdiff_t stride = std::ptrdiff_t(size.width) * 4 + 12;
            const std::vector<std::uint8_t> frame = awkwardFrame(size.width, size.height, stride);
            FrameConverter plain(codec, size.width, size.height, 1);
            // The one-thread result is the reference that every split converter must match.
            const auto expected = plain.convertToPlanes(frame.data(), stride);
            ASSERT_FALSE(expected.empty());
            // Thread counts 0, 3 and 8 are each compared with the one-thread run above.
            for (const int threads : {0, 3, 8}) {
                FrameConverter split(codec, size.width, size.height, threads);
                // The coded size must not depend on how many threads are used.
                EXPECT_EQ(split.codedSize(), plain.codedSize());
                // Twice: the second conversion reuses the scaler.
                for (int pass = 0; pass < 2; ++pass) {
                    const auto planes = split.convertToPlanes(frame.data(), stride);
                    ASSERT_EQ(planes.size(), expected.size()) << threads << " threads";
                    for (std::size_t p = 0; p < planes.size(); ++p)
                        EXPECT_TRUE(planes[p] == expected[p]) << "plane " << p << ", " << threads << " threads";
                }
            }
        }
}

// Worked example at 7×5: H.264 pads both odd sides to 8×6, and ProRes 422 pads only the width, to
// 8×5. ProRes 4444 stays 7×5, and HEVC's result is raised to 16×16.
TEST(FrameConverter, CodedSizeIsTheEncodedSizeRaisedToTheCodecsMinimum) {
    EXPECT_EQ(FrameConverter(MovieCodec::h264, 7, 5, 1).codedSize(), QSize(8, 6));
    EXPECT_EQ(FrameConverter(MovieCodec::prores422, 7, 5, 1).codedSize(), QSize(8, 5));
    EXPECT_EQ(FrameConverter(MovieCodec::prores4444, 7, 5, 1).codedSize(), QSize(7, 5));
    EXPECT_EQ(FrameConverter(MovieCodec::hevc, 7, 5, 1).codedSize(), QSize(16, 16));
}

}  // namespace frame_converter_tests
}  // namespace kavren::media
