/*
 * Checks encoderSettings for each codec at 1920×1080, the lower bound on average bit rates for
 * very small frames, and encodedSize's padding of odd sides. encodedSize pads only where chroma is
 * subsampled: both sides for 4:2:0, width only for 4:2:2 and neither for 4:4:4.
 */
#include "app/media/MovieCodec.h"

#include <vector>

#include <gtest/gtest.h>

namespace kavren::media {
namespace movie_codec_tests {

TEST(MovieCodec, SettingsForEachCodecAtFullHd) {
    struct Row {
        const char* name;
        MovieCodec codec;
        EncoderSettings expected;
    };
    // Only the HEVC row sets a tenth value, 16; the other rows leave that field at its default.
    const std::vector<Row> rows = {
        {"ProRes 422", MovieCodec::prores422, {"prores_ks", "mov", "yuv422p10le", "standard", 0, 0, false, 2, 1}},
        {"ProRes 422 HQ", MovieCodec::prores422HQ, {"prores_ks", "mov", "yuv422p10le", "hq", 0, 0, false, 2, 1}},
        {"ProRes 4444", MovieCodec::prores4444, {"prores_ks", "mov", "yuva444p10le", "4444", 0, 0, true, 1, 1}},
        {"H.264", MovieCodec::h264, {"libx264", "mp4", "yuv420p", "high", 12441600, 30, false, 2, 2}},
        {"HEVC", MovieCodec::hevc, {"libx265", "mp4", "yuv420p", "", 8294400, 0, false, 2, 2, 16}},
    };
    // A codec added to allMovieCodecs without a row in this table fails here.
    ASSERT_EQ(rows.size(), allMovieCodecs.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(encoderSettings(row.codec, 1920, 1080), row.expected);
    }
}

// Tiny frames get the floor rate, at which the encoders open; larger ones their share.
TEST(MovieCodec, AverageRatesNeverFallBelowTheFloor) {
    // Each row gives the averageBitRate expected at one size, which is either minimumBitRate or a
    // per-pixel share above it.
    struct Row {
        const char* name;
        MovieCodec codec;
        int width, height;
        std::int64_t expected;
    };
    // Worked: H.264 at 60×45 is 2700 pixels × 6 = 16200, and HEVC at 64×64 is 4096 × 4 = 16384,
    // both above the floor. H.264 12×12 would give 144 × 6 = 864 and HEVC 16×16 would give 256 × 4
    // = 1024, both of which are raised to minimumBitRate. ProRes keeps 0.
    const std::vector<Row> rows = {
        {"H.264 1x1", MovieCodec::h264, 1, 1, minimumBitRate},
        {"H.264 12x12", MovieCodec::h264, 12, 12, minimumBitRate},
        {"H.264 just above the floor", MovieCodec::h264, 60, 45, 16200},
        {"HEVC 1x1", MovieCodec::hevc, 1, 1, minimumBitRate},
        {"HEVC 16x16", MovieCodec::hevc, 16, 16, minimumBitRate},
        {"HEVC 64x64", MovieCodec::hevc, 64, 64, 16384},
        {"ProRes leaves it to the profile", MovieCodec::prores422, 1, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(encoderSettings(row.codec, row.width, row.height).averageBitRate, row.expected);
    }
}

TEST(MovieCodec, OddSizesGrowOnlyWhereChromaIsSubsampled) {
    struct Row {
        const char* name;
        MovieCodec codec;
        int width, height;
        QSize expected;
    };
    // Worked: 65×49 gives 66×50 for H.264, 66×49 for ProRes 422 and 65×49 for ProRes 4444. 64×49
    // HEVC pads the height only.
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

}  // namespace movie_codec_tests
}  // namespace kavren::media
