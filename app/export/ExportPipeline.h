#pragma once

// Writing a render-queue entry to a movie file. `ExportJob` (ExportJob.h) does the work one frame at
// a time so the interface can drive it between events; `exportMovie` runs a job to the end.

#include <cstdint>
#include <string_view>

#include "app/media/MovieCodec.h"
#include "model/project/Composition.h"
#include "model/project/Project.h"
#include "model/project/RenderItem.h"

namespace kavren {

class ExportHooks;
class FrameRenderer;

namespace ExportPipeline {

// Shown when a composition's times (only possible in a hand-edited project file) give frame numbers
// that are not finite or too large to count.
inline constexpr std::string_view frameRangeUnusable = "The composition’s duration or work area can’t be exported.";

// The writer's codec for a render-queue codec. The container follows from it: MOV for the
// ProRes codecs, MPEG-4 for H.264 and HEVC, as `fileExtension(ExportCodec)` names them.
media::MovieCodec movieCodec(ExportCodec codec);

// The frames an export writes: composition frames first … first + count − 1, frame i of the movie
// showing composition time (first + i) / fps.
struct FrameRange {
    std::int64_t first = 0;
    std::int64_t count = 1;  // at least 1
    double fps = 1;          // the composition's rate, at least 1 (a NaN rate counts as 1)

    friend bool operator==(const FrameRange&, const FrameRange&) = default;
};

// From the whole duration, or with `useWorkArea` from the work area, neither clamped: first and
// last are start × fps and end × fps rounded half away from zero, and the frame numbered last is
// not written; an end at or before the start still writes one frame. Throws ExportFailure
// (`frameRangeUnusable`) when a frame number is not finite or beyond ±2^53, where doubles stop
// counting whole frames.
FrameRange frameRange(const Composition& comp, bool useWorkArea);

// Writes `item` to its output path start to finish, blocking the calling thread; `ExportJob` holds
// the contract. Returns normally only when the movie is complete at the path. Throws ExportFailure
// for every failure the export or the movie writer detects (cancellation included); anything else
// (out of memory) passes through, leaving no partial file either.
void exportMovie(const Project& project, const RenderItem& item, FrameRenderer& renderer, ExportHooks& hooks);

}  // namespace ExportPipeline

}  // namespace kavren
