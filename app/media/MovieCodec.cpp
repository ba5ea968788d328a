/*
 * Maps each codec to its FFmpeg encoder, muxer, pixel format and rate settings, and derives from
 * these the sizes a frame is encoded and coded at; encodedSize and codedSize each call
 * encoderSettings for the subsampling multiples and the minimum side.
 */
#include "app/media/MovieCodec.h"

#include <algorithm>

namespace kavren::media {

EncoderSettings encoderSettings(MovieCodec codec, int width, int height) {
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    EncoderSettings s;
    switch (codec) {
    case MovieCodec::prores422:
    case MovieCodec::prores422HQ:
        s.encoder = "prores_ks";
        s.muxer = "mov";
        s.pixelFormat = "yuv422p10le";
        s.profile = codec == MovieCodec::prores422 ? "standard" : "hq";
        s.widthMultiple = 2;
        break;
    case MovieCodec::prores4444:
        s.encoder = "prores_ks";
        s.muxer = "mov";
        s.pixelFormat = "yuva444p10le";
        s.profile = "4444";
        s.straightAlpha = true;
        break;
    case MovieCodec::h264:
        s.encoder = "libx264";
        s.muxer = "mp4";
        s.pixelFormat = "yuv420p";
        s.profile = "high";
        // For example, 1920 × 1080 gives 12441600 bits per second, while 2 × 2 gives 24, which is
        // raised to 16000.
        s.averageBitRate = std::max(pixels * 6, minimumBitRate);
        s.maxKeyFrameInterval = 30;
        s.widthMultiple = 2;
        s.heightMultiple = 2;
        break;
    case MovieCodec::hevc:
        s.encoder = "libx265";
        s.muxer = "mp4";
        s.pixelFormat = "yuv420p";
        s.averageBitRate = std::max(pixels * 4, minimumBitRate);
        s.widthMultiple = 2;
        s.heightMultiple = 2;
        s.minimumCodedSide = 16;
        break;
    }
    return s;
}

QSize encodedSize(MovieCodec codec, int width, int height) {
    const EncoderSettings s = encoderSettings(codec, width, height);
    auto roundUp = [](int v, int multiple) {
        // Rounds up to the multiple, e.g. 1921 with multiple 2 gives 1922; a result past INT32_MAX
        // keeps the original value rather than overflowing.
        const std::int64_t up = (static_cast<std::int64_t>(v) + multiple - 1) / multiple * multiple;
        return up > INT32_MAX ? v : static_cast<int>(up);
    };
    return {roundUp(width, s.widthMultiple), roundUp(height, s.heightMultiple)};
}

QSize codedSize(MovieCodec codec, int width, int height) {
    const int least = encoderSettings(codec, width, height).minimumCodedSide;
    // expandedTo raises each side separately: a 9 × 7 HEVC movie is encoded at 10 × 8, then coded
    // at 16 × 16.
    return encodedSize(codec, width, height).expandedTo(QSize(least, least));
}

}  // namespace kavren::media
