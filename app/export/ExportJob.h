#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/export/ExportFailure.h"
#include "app/export/ExportPipeline.h"
#include "model/project/Project.h"
#include "model/project/RenderItem.h"

namespace kavren {

class BackgroundMovieWriter;
class ExportHooks;
class FrameRenderer;

// One export of a render-queue entry, driven a step at a time so the thread that owns the renderer
// stays responsive between frames. Frames are rendered on the calling thread, one at a time; the
// encoder takes them on a thread of its own (BackgroundMovieWriter), so a frame renders while the
// one before it is encoded:
//
//     job.start();
//     while (job.step()) { /* let the interface run; it may set hooks.cancelled */ }
//     job.finish();
//
// `start` checks everything it can before any file is touched: the composition, its frame range,
// the output path (empty, or naming a folder) and the encoder's acceptance of the settings. The
// movie grows in a temporary file beside the output path and replaces whatever is there only when
// it is complete; a failure at any point removes the temporary file and leaves an earlier movie at
// the path as it was. A cancelled export (hooks.cancelled seen before a frame) never replaces
// anything: where nothing is at the output path it completes a playable movie of the frames
// written so far (none written: no file), where a file is there it keeps that file and discards
// the movie; then it throws "Export canceled.".
//
// Failures are thrown as ExportFailure with the sentence for the user: one of ExportMessages.h,
// the writer's own about the output folder, or `frameRangeUnusable`. Other exceptions (out of
// memory) pass through. After any exception the job is over: the temporary file is gone (or, after
// a cancel, the movie may be in place) and further calls throw std::logic_error, as does a call
// out of order. Destroying a job that is not done abandons its movie the same way.
//
// The renderer and the hooks must outlive the job; the project is copied, so later edits do not
// reach a running export. Not thread-safe, like the renderer.
class ExportJob {
public:
    enum class Phase { ready, writing, done, cancelled, failed };

    ExportJob(const Project& project, const RenderItem& item, FrameRenderer& renderer, ExportHooks& hooks);
    ~ExportJob();
    ExportJob(const ExportJob&) = delete;
    ExportJob& operator=(const ExportJob&) = delete;

    // Finds the composition, works out the frames and opens the movie.
    void start();
    // Renders the next frame and hands it to the encoder, unless the hooks ask to cancel (see
    // above), and sets the progress; returns whether frames remain. With none left it does nothing
    // and returns false. A frame the encoder fails on is reported by a later step or by `finish`.
    bool step();
    // Once every frame is handed over: waits for the encoder, completes the movie and moves it to
    // the output path.
    void finish();

    Phase phase() const { return phase_; }
    // Known after `start`.
    const ExportPipeline::FrameRange& range() const { return range_; }
    // Frames handed to the encoder so far.
    std::int64_t framesWritten() const { return written_; }
    // Where the movie grows while writing; empty otherwise.
    std::string temporaryPath() const;

private:
    [[noreturn]] void fail(std::string_view message);
    // Runs `work` on the writer; turns its failures into ExportFailure and ends the job on any.
    template <typename Work>
    void guarded(Work&& work);

    Project project_;
    RenderItem item_;
    FrameRenderer& renderer_;
    ExportHooks& hooks_;
    const Composition* comp_ = nullptr;  // inside project_
    ExportPipeline::FrameRange range_;
    std::unique_ptr<BackgroundMovieWriter> writer_;
    std::int64_t written_ = 0;
    Phase phase_ = Phase::ready;
};

}  // namespace kavren
