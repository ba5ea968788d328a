/*
 * Helpers shared by the FFmpeg users of the media code: turning an error code into text, lowering
 * the library log level once per process, and picking a video stream that is not an attached
 * picture.
 */
#include "app/media/FfmpegSupport.h"

#include <mutex>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace kavren::media::ff {

std::string errorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    // A negative return means av_strerror found no text for the code, so the bare number is given
    // instead.
    if (av_strerror(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
    return buffer;
}

void quietLibraryLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

int chooseVideoStream(AVFormatContext* input) {
    const int best = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    auto isMovingVideo = [input](int i) {
        const AVStream* s = input->streams[i];
        return s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (s->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0;
    };
    // The demuxer's pick may be cover art, so it is checked before the scan in stream order.
    if (best >= 0 && isMovingVideo(best)) return best;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (isMovingVideo(static_cast<int>(i))) return static_cast<int>(i);
    return -1;
}

}  // namespace kavren::media::ff
