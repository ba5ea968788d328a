#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/engine/Image.h"
#include "app/export/PlanarConversion.h"
#include "app/media/MovieWriter.h"

namespace kavren {

// The movie writer on a thread of its own, so that the next frame renders while the last one is
// converted and encoded. `append` queues the engine image (a handle: nothing is copied); the worker
// converts the queued frames in order, straight into the encoder's picture where the codec's
// layout allows (PlanarConversion.h), otherwise through one 8-bit sRGB BGRA buffer, and hands them
// to the writer.
//
// The only waits are for the worker to take a frame or finish the movie, which the writer always
// does. A failure on the worker is kept and thrown by the next `append` or by `finish`; the movie
// is then spent. Used from one thread.
class BackgroundMovieWriter {
public:
    // Opens the movie on the calling thread (throws MovieWriteError as MovieWriter does, and with
    // "A frame couldn’t be allocated." when there is no memory for the frame buffer), then starts
    // the worker. `queueDepth` (at least 1) frames may wait while another is being written.
    explicit BackgroundMovieWriter(const media::MovieWriterOptions& options, int queueDepth = 2);
    // Stops the worker, drops waiting frames and, unless `finish` succeeded, abandons the movie
    // (its temporary file is removed).
    ~BackgroundMovieWriter();
    BackgroundMovieWriter(const BackgroundMovieWriter&) = delete;
    BackgroundMovieWriter& operator=(const BackgroundMovieWriter&) = delete;

    // Queues the pixels (0, 0, width, height) of `frame` as the next frame, first waiting while the
    // queue is full.
    void append(const img::Image& frame);
    // Writes every queued frame, then completes the movie and moves it to the target as
    // MovieWriter::finish does; returns whether the movie is there.
    bool finish(media::ExistingFile existing = media::ExistingFile::replace);

    const std::string& temporaryPath() const { return writer_->temporaryPath(); }

private:
    void run();
    void write(const img::Image& frame);
    void stopWorker(bool dropWaiting);

    std::unique_ptr<media::MovieWriter> writer_;
    int width_;
    int height_;
    std::optional<PlanarLayout> layout_;  // none: the frames go through `bgra_`
    std::vector<std::uint8_t> bgra_;      // the worker's
    std::size_t queueDepth_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_, with the three fields below.
    std::deque<img::Image> queued_;
    bool closing_ = false;  // no more frames: write the queued ones, or drop them when `dropping_`
    bool dropping_ = false;
    std::exception_ptr error_;  // the worker's failure; it stops at once
    std::thread worker_;
};

}  // namespace kavren
