/*
 * Runs a MovieWriter on a worker thread fed through a bounded queue. The caller's `append` pushes
 * frames, and the worker pops them in order, converts each one (to planar or BGRA) and passes it
 * to the encoder. One mutex and one condition variable guard the queue, the closing and dropping
 * flags, `converting_` and the stored error. Every change is announced to both sides with
 * notify_all.
 */
#include "app/export/BackgroundMovieWriter.h"

#include <algorithm>
#include <new>
#include <utility>

#include <oneapi/tbb/task_arena.h>

#include "app/engine/Srgb.h"

namespace kavren {

BackgroundMovieWriter::BackgroundMovieWriter(const media::MovieWriterOptions& options, int queueDepth)
    : width_(options.width),
      height_(options.height),
      layout_(planarLayout(options.codec)),
      queueDepth_(std::size_t(std::max(queueDepth, 1))) {
    // The buffer before the movie: running out of memory here must not leave a temporary file.
    if (!layout_ && width_ > 0 && height_ > 0) {
        try {
            // Sized only for the BGRA path; a codec with a planar layout converts straight into
            // the encoder's own picture instead.
            bgra_.resize(std::size_t(width_) * std::size_t(height_) * 4);
        } catch (const std::bad_alloc&) {
            throw media::MovieWriteError(media::exportMessage::frameNotAllocated);
        }
    }
    writer_ = std::make_unique<media::MovieWriter>(options);
    worker_ = std::thread([this] { run(); });
}

BackgroundMovieWriter::~BackgroundMovieWriter() {
    // Passing true discards any frames still queued, so destruction does not wait for them to be
    // encoded.
    stopWorker(true);
    // An unfinished writer removes its temporary file as it goes.
    writer_.reset();
}

void BackgroundMovieWriter::stopWorker(bool dropWaiting) {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        // Dropping stays on once asked for: a later stop without dropping cannot turn it off.
        dropping_ = dropping_ || dropWaiting;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BackgroundMovieWriter::run() {
    for (;;) {
        img::Image frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !queued_.empty() || closing_; });
            // After closing, the worker leaves once the queue is empty; when dropping, it leaves
            // at once and any queued frames are discarded.
            if (queued_.empty() || dropping_) return;
            frame = std::move(queued_.front());
            queued_.pop_front();
            // Set under the same lock as the pop, so waitUntilConverted never sees an empty queue
            // while this frame is still unconverted.
            converting_ = true;
        }
        // Room for the next frame while this one is written.
        changed_.notify_all();
        try {
            write(std::move(frame));
        } catch (...) {
            std::lock_guard lock(mutex_);
            // The worker stops after its first failure; the next waitUntilConverted, append or
            // finish rethrows it.
            error_ = std::current_exception();
            changed_.notify_all();
            return;
        }
    }
}

void BackgroundMovieWriter::write(img::Image frame) {
    if (layout_) {
        writer_->appendPicture([&](const media::PicturePlanes& picture) {
            convertToPlanar(frame, width_, height_, *layout_, picture);
            // Runs inside the encoder's callback once the planes are filled, so the float frame is
            // released before encoding starts.
            converted(frame);
        });
        return;
    }
    const std::ptrdiff_t stride = std::ptrdiff_t{width_} * 4;
    img::toBgra8(frame, img::IRect{0, 0, width_, height_}, bgra_.data(), stride);
    converted(frame);
    writer_->appendFrame(bgra_.data(), stride);
}

void BackgroundMovieWriter::converted(img::Image& frame) {
    // The float frame goes back to the pool while the encoder works on its own picture.
    frame = img::Image{};
    {
        std::lock_guard lock(mutex_);
        converting_ = false;
    }
    changed_.notify_all();
}

void BackgroundMovieWriter::waitUntilConverted() {
    std::unique_lock lock(mutex_);
    // Also returns when closing, so a caller does not wait on a worker that has stopped.
    changed_.wait(lock, [&] { return error_ || closing_ || (queued_.empty() && !converting_); });
    if (error_) std::rethrow_exception(error_);
}

void BackgroundMovieWriter::append(const img::Image& frame) {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return error_ || closing_ || queued_.size() < queueDepth_; });
        if (error_) std::rethrow_exception(error_);
        if (closing_) throw media::MovieWriteError(media::exportMessage::frameNotWritten);
        queued_.push_back(frame);
    }
    changed_.notify_all();
}

bool BackgroundMovieWriter::finish(media::ExistingFile existing) {
    // Without dropping, the worker writes every queued frame before the join returns; error_ is
    // read only after that join.
    stopWorker(false);
    if (error_) std::rethrow_exception(error_);
    return writer_->finish(existing);
}

}  // namespace kavren
