#pragma once

// Small RAII owners and helpers around the FFmpeg C structures. Internal to the media library: no
// public header includes this file, so callers never see FFmpeg types.

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace kavren::media::ff {

struct InputContextDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleContextDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ScaleContextPtr = std::unique_ptr<SwsContext, ScaleContextDeleter>;

// FFmpeg's own text for an error code, e.g. "Invalid data found when processing input".
std::string errorText(int code);

// The libraries print progress, banners and every damaged packet to standard error by default. The
// system keeps no log and reports failures through its own messages, so only fatal errors are
// printed. Idempotent and cheap.
void quietLibraryLogs();

// The video stream to show: the demuxer's best choice unless that is cover art, else the first
// real video stream. Negative when there is none.
int chooseVideoStream(AVFormatContext* input);

}  // namespace kavren::media::ff
