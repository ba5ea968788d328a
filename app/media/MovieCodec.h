#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <QSize>

namespace kavren::media {

// The movie codecs of the render queue, in the order of the project file's codec field (the
// export maps that field onto this one to one).
enum class MovieCodec { prores422, prores422HQ, prores4444, h264, hevc };

inline constexpr std::array<MovieCodec, 5> allMovieCodecs = {
    MovieCodec::prores422, MovieCodec::prores422HQ, MovieCodec::prores4444, MovieCodec::h264, MovieCodec::hevc};

// How a codec is written with FFmpeg. The container follows the codec, never the output path's
// extension: MOV for ProRes, MPEG-4 for H.264 and HEVC.
struct EncoderSettings {
    std::string_view encoder;         // FFmpeg encoder name
    std::string_view muxer;           // FFmpeg muxer name: "mov" or "mp4"
    std::string_view pixelFormat;     // the encoder's input format, e.g. "yuv422p10le"
    std::string_view profile;         // value of the encoder's "profile" option; empty for none
    std::int64_t averageBitRate = 0;  // bits per second; 0 leaves the rate to the encoder
    int maxKeyFrameInterval = 0;      // frames; 0 leaves the spacing to the encoder
    bool straightAlpha = false;       // the movie keeps alpha, unpremultiplied
    // Chroma subsampling: the encoded width (height) must be a multiple of this.
    int widthMultiple = 1;
    int heightMultiple = 1;
    // The encoder refuses pictures with a side below this; smaller movies are encoded this large
    // and cropped back to their size in the stream's header.
    int minimumCodedSide = 1;

    bool operator==(const EncoderSettings&) const = default;
};

// Below this average rate the encoders refuse to open (x264 takes whole kbit/s and reads less than
// one as no rate at all), so tiny frames get this rate instead of their share.
inline constexpr std::int64_t minimumBitRate = 16000;

// The settings for a frame size: H.264 averages width × height × 6 bits per second with a key
// frame at least every 30 frames, HEVC width × height × 4, neither below `minimumBitRate`; ProRes
// leaves the rate to its profile.
EncoderSettings encoderSettings(MovieCodec codec, int width, int height);

// The size the movie is encoded at: a width or height that the codec's chroma subsampling cannot
// take (odd, for 4:2:0 and 4:2:2) grows by one pixel, which repeats the frame's last column or
// row. Rejecting such compositions would make every odd-sized one unexportable to four of the
// five codecs; one repeated edge pixel is the smaller harm.
QSize encodedSize(MovieCodec codec, int width, int height);

// The picture the encoder codes: the encoded size, raised to the codec's minimum coded side.
QSize codedSize(MovieCodec codec, int width, int height);

}  // namespace kavren::media
