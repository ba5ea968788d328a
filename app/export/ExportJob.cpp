#include "app/export/ExportJob.h"

#include <algorithm>
#include <stdexcept>

#include "app/export/BackgroundMovieWriter.h"
#include "app/export/ExportHooks.h"
#include "app/media/ExportMessages.h"
#include "app/render/pipeline/FrameRenderer.h"

namespace kavren {

namespace {

namespace message = media::exportMessage;

// A side edited beyond the model's limits is held just outside them rather than narrowed to an
// int, so the writer's own checks name the problem (too large, or no size at all).
int frameSide(std::int64_t side) {
    return static_cast<int>(std::clamp<std::int64_t>(side, 0, Composition::maxSize + 1));
}

void requirePhase(bool ok, const char* call) {
    if (!ok) throw std::logic_error(std::string("ExportJob::") + call + " called out of order");
}

}  // namespace

ExportJob::ExportJob(const Project& project, const RenderItem& item, FrameRenderer& renderer, ExportHooks& hooks)
    : project_(project), item_(item), renderer_(renderer), hooks_(hooks) {}

ExportJob::~ExportJob() = default;

std::string ExportJob::temporaryPath() const {
    return phase_ == Phase::writing && writer_ ? writer_->temporaryPath() : std::string();
}

void ExportJob::fail(std::string_view text) {
    // Dropping an unfinished writer removes its temporary file.
    writer_.reset();
    phase_ = Phase::failed;
    throw ExportFailure(text);
}

template <typename Work>
void ExportJob::guarded(Work&& work) {
    try {
        work();
    } catch (const media::MovieWriteError& e) {
        fail(e.what());
    } catch (...) {
        writer_.reset();
        phase_ = Phase::failed;
        throw;
    }
}

void ExportJob::start() {
    requirePhase(phase_ == Phase::ready, "start");
    comp_ = project_.composition(item_.compID);
    if (!comp_) fail(message::compositionMissing);
    guarded([&] {
        range_ = ExportPipeline::frameRange(*comp_, item_.useWorkArea);
        media::MovieWriterOptions options;
        options.outputPath = item_.outputPath;
        options.codec = ExportPipeline::movieCodec(item_.codec);
        options.width = frameSide(comp_->width);
        options.height = frameSide(comp_->height);
        options.fps = range_.fps;
        writer_ = std::make_unique<BackgroundMovieWriter>(options);
    });
    phase_ = Phase::writing;
}

bool ExportJob::step() {
    requirePhase(phase_ == Phase::writing, "step");
    if (written_ >= range_.count) return false;
    if (hooks_.cancelled()) {
        // One click on Cancel must not cost an earlier movie, nor leave a movie without frames.
        if (written_ > 0) guarded([&] { writer_->finish(media::ExistingFile::keep); });
        writer_.reset();
        phase_ = Phase::cancelled;
        throw ExportFailure(message::canceled);
    }
    guarded([&] {
        // Rendered once the last frame is in the encoder's picture: one float frame alive at a time,
        // and rendering (a few ms) still finishes well before the encoder wants the next picture.
        writer_->waitUntilConverted();
        const double time = static_cast<double>(range_.first + written_) / range_.fps;
        CompStack stack;
        writer_->append(renderer_.renderComp(project_, *comp_, time, stack, true));
    });
    ++written_;
    hooks_.setProgress(static_cast<double>(written_) / static_cast<double>(range_.count));
    return written_ < range_.count;
}

void ExportJob::finish() {
    requirePhase(phase_ == Phase::writing && written_ >= range_.count, "finish");
    guarded([&] { writer_->finish(); });
    writer_.reset();
    phase_ = Phase::done;
}

}  // namespace kavren
