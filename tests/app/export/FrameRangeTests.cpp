/*
 * Checks how ExportPipeline::frameRange turns a composition's rate, duration and work area into
 * the first frame, frame count and rate an export renders. It also checks how render-queue codecs
 * map to the writer's codecs and containers. Each table row sets four fields on a fresh
 * composition, then either compares all three range fields or expects an ExportFailure carrying
 * frameRangeUnusable.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/export/ExportFailure.h"
#include "app/export/ExportPipeline.h"

namespace kavren {
namespace frame_range_tests {

using ExportPipeline::FrameRange;

TEST(FrameRangeTest, FirstFrameCountAndRate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        double fps, duration, workStart, workEnd;
        bool useWorkArea;
        // When empty, the call must throw and the row checks only the failure message.
        std::optional<FrameRange> expected;  // none: the export fails
    };
    // Worked rows at 30 fps: a 1.25 s start gives 37.5, which rounds away from zero to 38, and the
    // end at 60 leaves 22 frames. A start of −0.05 s gives −1.5, which becomes −2, and the end at
    // 3 leaves 5 frames. A work area that ends at or before its start still yields one frame. At
    // 10 fps, a work area from 1 s to 5 s gives first 10 and count 40, even though the duration is
    // 2 s.
    const std::vector<Row> rows = {
        {"8 s at 30 fps, whole", 30, 8, 0, 8, false, FrameRange{0, 240, 30}},
        {"the work area is ignored unless asked for", 30, 8, 1, 2, false, FrameRange{0, 240, 30}},
        {"work area 1.25 s to 2 s rounds its start away from zero", 30, 8, 1.25, 2.0, true, FrameRange{38, 22, 30}},
        {"work area ending at its start", 30, 8, 2, 2, true, FrameRange{60, 1, 30}},
        {"work area ending before its start", 30, 8, 3, 1, true, FrameRange{90, 1, 30}},
        {"work area beyond the duration is not clamped", 10, 2, 1, 5, true, FrameRange{10, 40, 10}},
        {"negative start rounds away from zero", 30, 8, -0.05, 0.1, true, FrameRange{-2, 5, 30}},
        {"rate 0 renders at 1 fps", 0, 3, 0, 3, false, FrameRange{0, 3, 1}},
        {"negative rate renders at 1 fps", -24, 3, 0, 3, false, FrameRange{0, 3, 1}},
        {"rate not a number renders at 1 fps", nan, 3, 0, 3, false, FrameRange{0, 3, 1}},
        {"fractional rate", 29.97, 1, 0, 1, false, FrameRange{0, 30, 29.97}},
        {"zero duration still writes a frame", 25, 0, 0, 0, false, FrameRange{0, 1, 25}},
        {"duration not a number", 30, nan, 0, 1, false, std::nullopt},
        {"infinite duration", 30, inf, 0, 1, false, std::nullopt},
        {"duration past whole-frame counting", 30, 1e300, 0, 1, false, std::nullopt},
        {"work area start at minus infinity", 30, 8, -inf, 1, true, std::nullopt},
        {"infinite rate", inf, 8, 0, 8, false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The composition is made with valid values, and the row then overwrites only rate,
        // duration and work area.
        Composition comp = Composition::make("Range", 64, 48, 30, 8);
        comp.fps = row.fps;
        comp.duration = row.duration;
        comp.workAreaStart = row.workStart;
        comp.workAreaEnd = row.workEnd;
        if (row.expected) {
            const FrameRange got = ExportPipeline::frameRange(comp, row.useWorkArea);
            EXPECT_EQ(got.first, row.expected->first);
            EXPECT_EQ(got.count, row.expected->count);
            // The rate is compared exactly, so a fractional rate such as 29.97 must come back
            // unchanged.
            EXPECT_EQ(got.fps, row.expected->fps);
        } else {
            try {
                ExportPipeline::frameRange(comp, row.useWorkArea);
                // This is reached only if frameRange returned. Exceptions other than ExportFailure
                // are not caught here and fail the test on their own.
                ADD_FAILURE() << "no failure";
            } catch (const ExportFailure& e) {
                EXPECT_EQ(e.message, ExportPipeline::frameRangeUnusable);
            }
        }
    }
}

TEST(FrameRangeTest, EachRenderQueueCodecMapsToTheWritersCodecOfTheSameName) {
    const std::vector<std::pair<ExportCodec, media::MovieCodec>> rows = {
        {ExportCodec::prores422, media::MovieCodec::prores422},
        {ExportCodec::prores422HQ, media::MovieCodec::prores422HQ},
        {ExportCodec::prores4444, media::MovieCodec::prores4444},
        {ExportCodec::h264, media::MovieCodec::h264},
        {ExportCodec::hevc, media::MovieCodec::hevc},
    };
    for (const auto& [codec, movie] : rows) {
        SCOPED_TRACE(std::string(title(codec)));
        EXPECT_EQ(ExportPipeline::movieCodec(codec), movie);
        // The writer's container is the one the codec's file extension names.
        const auto settings = media::encoderSettings(movie, 64, 48);
        // An mp4 extension expects the mp4 muxer, and every other extension expects mov.
        EXPECT_EQ(settings.muxer, fileExtension(codec) == "mp4" ? "mp4" : "mov");
    }
}

}  // namespace frame_range_tests
}  // namespace kavren
