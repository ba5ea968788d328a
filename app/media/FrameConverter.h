#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <QSize>

#include "app/media/MovieCodec.h"

struct AVFrame;

namespace kavren::media {

// Turns 8-bit premultiplied sRGB BGRA frames into a codec's input pictures through swscale:
// BT.709 limited range, bicubic chroma with accurate rounding. Codecs that keep alpha get straight
// alpha; a frame smaller than the coded picture (`codedSize`) repeats its last column and row into
// the extra pixels.
//
// Rows are split among `threads` swscale workers (0: one per core), as the ffmpeg tool's scaler
// splits them. With `threads` 1 it runs swscale's plain one-call conversion on the calling thread:
// the reference the split conversion must match byte for byte. Not thread-safe.
class FrameConverter {
public:
    // Throws MovieWriteError (frameBufferUnavailable) when swscale refuses the sizes or format.
    FrameConverter(MovieCodec codec, int width, int height, int threads);
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // Converts width × height pixels, rows `bytesPerLine` apart, into `picture`, whose writable
    // buffers have the coded size and the codec's pixel format. Returns false when swscale fails.
    bool convert(const std::uint8_t* bgra, std::ptrdiff_t bytesPerLine, AVFrame& picture);
    // The same into fresh planes, each row cut to the bytes the picture shows (for comparisons);
    // empty when the conversion fails.
    std::vector<std::vector<std::uint8_t>> convertToPlanes(const std::uint8_t* bgra, std::ptrdiff_t bytesPerLine);

    QSize codedSize() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace kavren::media
