// The time column at the longest duration a composition holds, at every rate of the frame-rate
// menu and a few typed ones: the ruler's seconds, their labels, the frames under the pointer, the
// playhead a pointer puts there and the timecode at the end all stay exact.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineRuler.h"
#include "app/timeline/TimelineRules.h"
#include "model/project/Composition.h"
#include "model/scene/Lens.h"

namespace kavren::timeline {
namespace longest_duration_tests {

// A frame rate as the ratio it stands for, so that the expected frames come from integers.
struct Rate {
    std::int64_t num, den;
    double fps() const { return double(num) / double(den); }
    std::int64_t nominal() const { return (2 * num + den) / (2 * den); }
    // The frame nearest to whole second s, by exact arithmetic.
    std::int64_t frameAt(std::int64_t s) const {
        return std::int64_t((__int128(2) * s * num + den) / (__int128(2) * den));
    }
    // "hh:mm:ss:ff" of frame k, counted in frames of the rounded rate.
    std::string timecode(std::int64_t k) const {
        const std::int64_t n = nominal(), s = k / n;
        char text[64];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>((s / 60) % 60), static_cast<long long>(s % 60),
                      static_cast<long long>(k % n));
        return text;
    }
};

const std::vector<Rate> kRates{{1, 1},  {24000, 1001}, {24, 1}, {25, 1},  {30000, 1001}, {30, 1},
                               {50, 1}, {60000, 1001}, {60, 1}, {120, 1}, {1000, 1}};

TEST(LongestDuration, TheTimeColumnStaysExactAtEveryRate) {
    constexpr double kWidth = 600, kLabelWidth = 100;
    for (const Rate& rate : kRates) {
        const double fps = rate.fps();
        SCOPED_TRACE(std::to_string(rate.num) + "/" + std::to_string(rate.den));
        for (const double typed : {1e14, 1e16, 1e300}) {
            SCOPED_TRACE(typed);
            const double held = Composition::heldDuration(typed, fps);
            ASSERT_EQ(held, Composition::maxFrames / fps);
            const auto last = std::int64_t(Composition::maxFrames);

            // Scrolled to the end: the labels come a whole stride apart, each naming its second.
            const TimeAxis axis{90, held - (kWidth - 100) / 90};
            const std::vector<std::int64_t> ticks = rulerTicks(held, axis, kWidth, kLabelWidth);
            ASSERT_GE(ticks.size(), 2u);
            const std::int64_t stride = ticks[1] - ticks[0];
            EXPECT_EQ(stride, 2);  // 100 wide labels with their gap need two seconds at 90 px
            for (std::size_t i = 0; i < ticks.size(); ++i) {
                if (i > 0) {
                    EXPECT_EQ(ticks[i] - ticks[i - 1], stride);
                }
                EXPECT_EQ(ticks[i] % stride, 0);
                EXPECT_EQ(rulerLabel(double(ticks[i]), fps).toStdString(), rate.timecode(rate.frameAt(ticks[i])))
                    << "second " << ticks[i];
            }
            EXPECT_GE(double(ticks.back() + stride), held) << "the labels reach the end";

            // The last frames: each frame's time gives its frame back, in the timecode and under the
            // pointer, and no two frames share a time.
            double previous = -1;
            for (std::int64_t k = last - 1500; k <= last; ++k) {
                const double t = snapToFrame(double(k) / fps, fps);
                ASSERT_GT(t, previous) << "frame " << k;
                previous = t;
                ASSERT_EQ(timecodeString(t, fps, false, 0), rate.timecode(k)) << "frame " << k;
                const double under = snapToFrame(axis.pointerTime(axis.x(t)), fps);
                ASSERT_EQ(timecodeString(under, fps, false, 0), rate.timecode(k)) << "pointer at frame " << k;
                ASSERT_EQ(axis.playheadTime(axis.x(t), fps, held), t) << "the playhead at frame " << k;
            }
            EXPECT_EQ(axis.playheadTime(axis.x(held) + 500, fps, held), held) << "past the end, the last frame";
            // The end itself: the playhead draws at its x in the strip, the timecode names the last frame.
            EXPECT_NEAR(axis.x(held), kTimeMargin + kWidth - 100, 0.01);
            EXPECT_EQ(timecodeString(held, fps, false, 0), rate.timecode(last));
        }
    }
}

// Below the longest, a typed duration stays as typed; at one frame and below, one frame.
TEST(LongestDuration, HeldDurationsOverATable) {
    struct Case {
        double typed, fps, held;
    };
    for (const Case& c : {Case{1e10, 30, 1e10}, Case{0, 30, 1.0 / 30}, Case{-5, 25, 0.04}, Case{1e12, 1, 1e12},
                          Case{1e12, 25, Composition::maxFrames / 25}, Case{1e9, 1000, 1e9},
                          Case{2e9, 1000, Composition::maxFrames / 1000}}) {
        SCOPED_TRACE(std::to_string(c.typed) + " s at " + std::to_string(c.fps));
        EXPECT_EQ(Composition::heldDuration(c.typed, c.fps), c.held);
    }
}

}  // namespace longest_duration_tests
}  // namespace kavren::timeline
