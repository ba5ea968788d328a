/*
 * Maps render-queue codecs to writer codecs, turns a composition's times into the frames to
 * export, and runs an ExportJob from start through its steps to finish on the calling thread.
 */
#include "app/export/ExportPipeline.h"

#include <algorithm>
#include <cmath>

#include "app/export/ExportFailure.h"
#include "app/export/ExportJob.h"

namespace kavren::ExportPipeline {

media::MovieCodec movieCodec(ExportCodec codec) {
    switch (codec) {
    case ExportCodec::prores422: return media::MovieCodec::prores422;
    case ExportCodec::prores422HQ: return media::MovieCodec::prores422HQ;
    case ExportCodec::prores4444: return media::MovieCodec::prores4444;
    case ExportCodec::h264: return media::MovieCodec::h264;
    case ExportCodec::hevc: return media::MovieCodec::hevc;
    }
    // Only a value outside the enumeration gets here; the most widely playable codec stands in.
    return media::MovieCodec::h264;
}

FrameRange frameRange(const Composition& comp, bool useWorkArea) {
    // A rate below 1, or NaN (the comparison is false), counts as 1 frame per second.
    const double fps = comp.fps >= 1 ? comp.fps : 1;
    const double from = useWorkArea ? comp.workAreaStart : 0;
    const double to = useWorkArea ? comp.workAreaEnd : comp.duration;
    const double first = std::round(from * fps);
    const double last = std::round(to * fps);
    // Within 2^53 every frame number is a whole double, and last − first + 1 cannot overflow.
    constexpr double limit = 9007199254740992.0;
    // Written as negated comparisons so a NaN frame number fails too, not only one beyond 2^53.
    if (!(std::abs(first) <= limit) || !(std::abs(last) <= limit)) throw ExportFailure(frameRangeUnusable);
    const auto firstFrame = static_cast<std::int64_t>(first);
    const auto lastFrame = static_cast<std::int64_t>(last);
    // Count is last − first, but at least 1: first 10, last 25 gives 15 frames (frame 25 not
    // written); first 10, last 8 gives 1.
    return {firstFrame, std::max(firstFrame + 1, lastFrame) - firstFrame, fps};
}

void exportMovie(const Project& project, const RenderItem& item, FrameRenderer& renderer, ExportHooks& hooks) {
    ExportJob job(project, item, renderer, hooks);
    job.start();
    // Each step renders one frame; the loop ends when none remain, and any failure or cancel
    // leaves by exception.
    while (job.step()) {
    }
    job.finish();
}

}  // namespace kavren::ExportPipeline
