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

    // Waits until every frame appended so far is converted into the encoder's picture, so that the
    // writer holds no engine image; throws the worker's failure, if any. A caller that renders
    // faster than the encoder encodes and waits here before each frame keeps one float frame (33
    // MB at 1080p) alive at a time, while the encoder still always has the next picture at hand.
    void waitUntilConverted();
    // Queues the pixels (0, 0, width, height) of `frame` as the next frame, first waiting while the
    // queue is full. The worker lets go of the frame once it is converted for the encoder.
    void append(const img::Image& frame);
    // Writes every queued frame, then completes the movie and moves it to the target as
    // MovieWriter::finish does; returns whether the movie is there.
    bool finish(media::ExistingFile existing = media::ExistingFile::replace);

    const std::string& temporaryPath() const { return writer_->temporaryPath(); }

private:
    void run();
    void write(img::Image frame);
    void converted(img::Image& frame);
    void stopWorker(bool dropWaiting);

    std::unique_ptr<media::MovieWriter> writer_;
    int width_;
    int height_;
    std::optional<PlanarLayout> layout_;  // none: the frames go through `bgra_`
    std::vector<std::uint8_t> bgra_;      // the worker's
    std::size_t queueDepth_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_, with the four fields below.
    std::deque<img::Image> queued_;
    bool closing_ = false;  // no more frames: write the queued ones, or drop them when `dropping_`
    bool dropping_ = false;
    bool converting_ = false;   // the worker holds a frame it has not converted yet
    std::exception_ptr error_;  // the worker's failure; it stops at once
    std::thread worker_;
};

}  // namespace kavren
