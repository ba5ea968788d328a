#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QImage>
#include <QSize>

#include "app/media/ExportMessages.h"
#include "app/media/MovieCodec.h"
#include "app/media/PendingMovieFile.h"

namespace kavren::media {

struct MovieWriterOptions {
    std::string outputPath;  // the movie's final path; its extension does not choose the container
    MovieCodec codec = MovieCodec::h264;
    int width = 0;  // the size of every frame handed in, 1 to 16384
    int height = 0;
    double fps = 30;  // frames per second, above 0 and at most 1000
};

// The encoder's picture, to be written in place: `width` × `height` (the coded size) in the codec's
// pixel format (`EncoderSettings::pixelFormat`), planes as FFmpeg lays them out, rows `stride`
// bytes apart, top row first.
struct PicturePlanes {
    std::uint8_t* data[4] = {};
    std::ptrdiff_t stride[4] = {};
    int width = 0;
    int height = 0;
};

// Writes a movie one frame at a time, for the export to drive between frames (it checks its
// cancel flag and reports progress from `framesWritten()`).
//
// The movie goes into a temporary file beside the target, which it replaces only when `finish`
// succeeds. A cancelled export may call `finish` too, to leave a playable movie of the frames
// written so far. Any failure, or destroying the writer before `finish`, removes the temporary
// file and leaves an earlier file at the target as it was.
//
// Frame i is stamped i / fps seconds on a 1/60000 s time base. Colours are tagged BT.709
// (primaries, transfer and matrix, limited range). Nothing here waits on anything but the encoder
// itself, which always returns.
class MovieWriter {
public:
    // Checks the target and the settings, opens the encoder, and only then creates the output
    // folder and the temporary file and starts the movie. Throws MovieWriteError; when the target
    // is empty or a folder, or the settings or the codec fail, nothing on disk is touched. A size
    // beyond 16384 or a rate beyond 1000 has a sentence of its own, as have a size below 1 and a
    // rate that is not a positive number; "This computer can’t write that codec." means the
    // encoder is missing or refused to open.
    explicit MovieWriter(const MovieWriterOptions& options);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Appends the next frame: `options.width` × `options.height` pixels of 8-bit sRGB BGRA (bytes
    // in memory order blue, green, red, alpha) with premultiplied alpha, rows `bytesPerLine` apart.
    // Codecs without alpha keep the premultiplied colours (the frame as seen over black); ProRes
    // 4444 stores straight alpha. Throws MovieWriteError ("The disk is full." or the sentence for a
    // file grown past the file system's limit, when the system says so); the writer is then spent.
    void appendFrame(const std::uint8_t* bgra, std::ptrdiff_t bytesPerLine);
    // Appends the next frame as `fill` writes it straight into the encoder's picture, every pixel
    // of it (the columns and rows past the frame's size repeat its last ones, as above). A throw
    // from `fill` passes through and the writer is then spent, as on any failure.
    void appendPicture(const std::function<void(const PicturePlanes&)>& fill);
    // The same from an image of the options' size, converted to premultiplied ARGB32 when needed.
    void appendFrame(const QImage& frame);

    // Drains the encoder, completes the movie and moves it to the target. With `keep` a file
    // already at the target stays and the movie is discarded (without completing it, when the
    // file is there before). Without a frame written nothing is written either: the temporary
    // file goes, the target stays as it was, and it returns false for the caller to report.
    // Returns whether the movie is at the target; the writer is spent either way. Throws
    // MovieWriteError ("The disk is full." or "The movie is larger than the disk’s file system
    // allows." when the system says so); the temporary file is then removed and the target left
    // as it was.
    bool finish(ExistingFile existing = ExistingFile::replace);

    std::int64_t framesWritten() const;
    // The movie's size: the frame size, or one pixel more where chroma subsampling needs it. (An
    // encoder with a minimum picture size may code a larger picture, cropped in the stream.)
    QSize encodedSize() const;
    const std::string& temporaryPath() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace kavren::media
