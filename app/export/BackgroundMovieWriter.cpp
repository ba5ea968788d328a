#include "app/export/BackgroundMovieWriter.h"

#include <algorithm>
#include <new>
#include <utility>

#include "app/engine/Srgb.h"

namespace kavren {

BackgroundMovieWriter::BackgroundMovieWriter(const media::MovieWriterOptions& options, int queueDepth)
    : width_(options.width), height_(options.height), stride_(std::ptrdiff_t{options.width} * 4) {
    // The buffers before the movie: running out of memory here must not leave a temporary file.
    // One more than the queue holds, for the frame being written.
    if (width_ > 0 && height_ > 0) {
        try {
            for (int i = 0; i <= std::max(queueDepth, 1); ++i)
                free_.emplace_back(std::size_t(stride_) * std::size_t(height_));
        } catch (const std::bad_alloc&) {
            throw media::MovieWriteError(media::exportMessage::frameNotAllocated);
        }
    }
    writer_ = std::make_unique<media::MovieWriter>(options);
    worker_ = std::thread([this] { run(); });
}

BackgroundMovieWriter::~BackgroundMovieWriter() {
    stopWorker(true);
    // An unfinished writer removes its temporary file as it goes.
    writer_.reset();
}

void BackgroundMovieWriter::stopWorker(bool dropWaiting) {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        dropping_ = dropping_ || dropWaiting;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BackgroundMovieWriter::run() {
    for (;;) {
        Buffer frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !queued_.empty() || closing_; });
            if (queued_.empty() || dropping_) return;
            frame = std::move(queued_.front());
            queued_.pop_front();
        }
        try {
            writer_->appendFrame(frame.data(), stride_);
        } catch (...) {
            std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            changed_.notify_all();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            free_.push_back(std::move(frame));
        }
        changed_.notify_all();
    }
}

void BackgroundMovieWriter::append(const img::Image& frame) {
    Buffer buffer;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return error_ || closing_ || !free_.empty(); });
        if (error_) std::rethrow_exception(error_);
        if (closing_) throw media::MovieWriteError(media::exportMessage::frameNotWritten);
        buffer = std::move(free_.front());
        free_.pop_front();
    }
    img::toBgra8(frame, img::IRect{0, 0, width_, height_}, buffer.data(), stride_);
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(buffer));
    }
    changed_.notify_all();
}

bool BackgroundMovieWriter::finish(media::ExistingFile existing) {
    stopWorker(false);
    if (error_) std::rethrow_exception(error_);
    return writer_->finish(existing);
}

}  // namespace kavren
