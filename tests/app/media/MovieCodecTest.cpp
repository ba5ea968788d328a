/*
 * Checks the EncoderSettings that encoderSettings returns for each codec at 1920×1080, and checks
 * that encodedSize pads an odd side by one only along axes where the codec subsamples chroma.
 */
#include "app/media/MovieCodec.h"

#include <vector>

#include <gtest/gtest.h>

namespace kavren::media {
namespace {

TEST(MovieCodec, SettingsForEachCodecAtFullHd) {
    struct Row {
        const char* name;
        MovieCodec codec;
        EncoderSettings expected;
    };
    // The H.264 rate 12441600 is 6 × the 2073600 pixels of 1920×1080, and HEVC's 8294400 is 4 ×
    // that count. The ProRes rows have 0 in those fields.
    const std::vector<Row> rows = {
        {"ProRes 422",
         MovieCodec::prores422,
         {"prores_ks", "mov", "yuv422p10le", "standard", 0, 0, false, 2, 1}},
        {"ProRes 422 HQ",
         MovieCodec::prores422HQ,
         {"prores_ks", "mov", "yuv422p10le", "hq", 0, 0, false, 2, 1}},
        {"ProRes 4444",
         MovieCodec::prores4444,
         {"prores_ks", "mov", "yuva444p10le", "4444", 0, 0, true, 1, 1}},
        {"H.264",
         MovieCodec::h264,
         {"libx264", "mp4", "yuv420p", "high", 12441600, 30, false, 2, 2}},
        {"HEVC", MovieCodec::hevc, {"libx265", "mp4", "yuv420p", "", 8294400, 0, false, 2, 2}},
    };
    // The table must have one row per entry of allMovieCodecs, so a codec added there fails here
    // until it gets a row.
    ASSERT_EQ(rows.size(), allMovieCodecs.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(encoderSettings(row.codec, 1920, 1080), row.expected);
    }
}

TEST(MovieCodec, OddSizesGrowOnlyWhereChromaIsSubsampled) {
    struct Row {
        const char* name;
        MovieCodec codec;
        int width, height;
        QSize expected;
    };
    // Worked: H.264 at 65×49 becomes 66×50, while ProRes 422 at 65×49 becomes 66×49. HQ at 1×1
    // becomes 2×1, and 4444 keeps every size.
    const std::vector<Row> rows = {
        {"even stays", MovieCodec::h264, 64, 48, {64, 48}},
        {"4:2:0 pads both", MovieCodec::h264, 65, 49, {66, 50}},
        {"4:2:0 pads height", MovieCodec::hevc, 64, 49, {64, 50}},
        {"4:2:2 pads width only", MovieCodec::prores422, 65, 49, {66, 49}},
        {"4:2:2 HQ pads width only", MovieCodec::prores422HQ, 1, 1, {2, 1}},
        {"4:4:4 never pads", MovieCodec::prores4444, 65, 49, {65, 49}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(encodedSize(row.codec, row.width, row.height), row.expected);
    }
}

}  // namespace
}  // namespace kavren::media
