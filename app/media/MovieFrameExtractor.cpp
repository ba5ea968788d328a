#include "app/media/MovieFrameExtractor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "app/media/DisplayOrientation.h"
#include "app/media/FfmpegSupport.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

namespace kavren::media {

namespace {

// Requests are clamped to this many seconds so that the conversion to stream ticks cannot overflow.
constexpr double kLatestRequest = 1.0e9;

// Without a key-frame index, a request this far beyond the decoded position seeks rather than
// decoding every frame in between.
constexpr double kFarAheadSeconds = 2.0;

// A seek costs a decoder flush and, with B-frames, refilling the reorder delay; for a key frame
// fewer frames ahead than this, decoding on is as cheap, and playback never seeks.
constexpr std::int64_t kForwardSeekFrames = 8;

// A seek that lands after the target is retried this much earlier, then from the stream's start.
constexpr double kSeekBackoffSeconds = 1.0;

// A time that comes out this close below a whole tick counts as that tick: frame times computed as
// n / rate land a hair either side of the exact value.
constexpr long double kTickSlack = 1e-4L;

// QImage::Format_ARGB32 is one native-endian 32-bit word per pixel.
constexpr AVPixelFormat kImagePixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;

std::int64_t frameDurationOf(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(58, 2, 100)
    return frame->duration;
#else
    return frame->pkt_duration;
#endif
}

// The YUV matrix a frame was encoded with; untagged footage follows the usual convention of its
// size (BT.709 for HD and larger, BT.601 below).
int yuvCoefficientsFor(const AVFrame* frame) {
    switch (frame->colorspace) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    default: return frame->height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

bool isFullRangeYuv(const AVFrame* frame) {
    if (frame->color_range == AVCOL_RANGE_JPEG) return true;
    switch (frame->format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P: return true;
    default: return false;
    }
}

// FFmpeg's own VP8 and VP9 decoders drop the alpha that WebM keeps beside the picture (and flags
// with the "alpha_mode" tag); libvpx's decoders read it. Without them the movie plays opaque.
const AVCodec* decoderFor(const AVFormatContext* input, const AVStream* stream) {
    const AVCodecID id = stream->codecpar->codec_id;
    const char* alphaDecoder = id == AV_CODEC_ID_VP9 ? "libvpx-vp9" : id == AV_CODEC_ID_VP8 ? "libvpx" : nullptr;
    const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "alpha_mode", nullptr, 0);
    if (!tag) tag = av_dict_get(input->metadata, "alpha_mode", nullptr, 0);
    if (alphaDecoder && tag && std::string_view(tag->value) == "1")
        if (const AVCodec* codec = avcodec_find_decoder_by_name(alphaDecoder)) return codec;
    return avcodec_find_decoder(id);
}

}  // namespace

struct MovieFrameExtractor::State {
    // A decoded frame held by the extractor, converted to an image on first use.
    struct Held {
        ff::FramePtr frame;
        std::int64_t pts = 0;       // stream ticks
        std::int64_t duration = 1;  // stream ticks, at least 1
        bool first = false;         // the stream's first frame
        QImage image;
    };

    std::string path;
    std::string error;
    MovieInfo info;
    Counters counters;

    ff::InputContextPtr input;
    ff::CodecContextPtr decoder;
    ff::PacketPtr packet;
    ff::ScaleContextPtr scaler;
    int streamIndex = -1;
    AVRational timeBase{1, 1};
    std::int64_t startTicks = 0;
    std::int64_t nominalFrameTicks = 1;
    // How far a frame's decode time may lie before its display time (B-frame reordering). Key-frame
    // indexes and seeks go by decode time, so seeks aim this much earlier.
    std::int64_t reorderTicks = 0;
    DisplayOrientation orientation;

    std::optional<Held> current;
    std::optional<Held> ahead;
    std::int64_t positionHint = 0;        // where decoding resumes when no frame is held
    std::optional<std::int64_t> lastPts;  // of the last frame decoded since the last seek
    bool nextIsFirst = true;
    bool demuxerDrained = false;
    bool decoderDrained = false;
    // Cleared by the first failed seek: from then on forward requests decode on, and backward ones
    // start again from the beginning.
    bool seekable = true;

    bool open();
    bool reopen();
    // The tick that holds a time: seconds in [tick, tick + 1) give the tick.
    std::int64_t ticksAtOrBefore(double seconds) const;
    // The nearest tick, for lengths of time.
    std::int64_t ticksNear(double seconds) const;
    double secondsFor(std::int64_t ticks) const;
    bool decodeOne(Held& out);
    bool needsSeek(std::int64_t target, std::int64_t tolerance) const;
    bool seekTo(std::int64_t target);
    QImage imageOf(Held& held);
};

bool MovieFrameExtractor::State::open() {
    std::error_code ec;
    const std::filesystem::path file(path);
    // A path that cannot be looked at (a folder on the way may not be entered) is left for the
    // open below to name.
    const bool present = std::filesystem::exists(file, ec);
    if (path.empty() || (!present && !ec)) {
        error = "The file doesn’t exist.";
        return false;
    }
    if (std::filesystem::is_directory(file, ec)) {
        error = "The path is a folder, not a movie file.";
        return false;
    }
    ff::quietLibraryLogs();

    AVFormatContext* raw = nullptr;
    if (const int opened = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); opened < 0) {
        error = opened == AVERROR(EACCES) || opened == AVERROR(EPERM)
                    ? "The file can’t be opened for reading: permission denied."
                    : "The file isn’t a movie that can be read.";
        return false;
    }
    input.reset(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        error = "The file isn’t a movie that can be read.";
        return false;
    }
    streamIndex = ff::chooseVideoStream(input.get());
    if (streamIndex < 0) {
        error = "The movie has no video track.";
        return false;
    }
    AVStream* stream = input->streams[streamIndex];
    const AVCodec* codec = decoderFor(input.get(), stream);
    decoder.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    packet.reset(av_packet_alloc());
    if (!codec || !decoder || !packet || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
        error = "The movie’s video format can’t be decoded.";
        return false;
    }
    // Several movies may be open at once; a few threads each is plenty for one frame at a time.
    decoder->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    decoder->pkt_timebase = stream->time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        error = "The movie’s video format can’t be decoded.";
        return false;
    }
    // Only the chosen stream's packets are needed.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex) input->streams[i]->discard = AVDISCARD_ALL;

    timeBase = stream->time_base;
    if (timeBase.num <= 0 || timeBase.den <= 0) timeBase = AVRational{1, 90000};
    startTicks = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    positionHint = startTicks;

    const AVRational rate = av_guess_frame_rate(input.get(), stream, nullptr);
    if (rate.num > 0 && rate.den > 0) info.frameRate = av_q2d(rate);
    nominalFrameTicks =
        std::max<std::int64_t>(1, info.frameRate > 0 ? ticksNear(1.0 / info.frameRate) : ticksNear(1.0 / 30.0));
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info.duration = secondsFor(stream->duration);
    else if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        info.duration = static_cast<double>(input->duration) / AV_TIME_BASE;

    size_t sideDataSize = 0;
#if LIBAVFORMAT_VERSION_MAJOR >= 61
    const AVPacketSideData* side = av_packet_side_data_get(
        stream->codecpar->coded_side_data, stream->codecpar->nb_coded_side_data, AV_PKT_DATA_DISPLAYMATRIX);
    const uint8_t* matrix = side ? side->data : nullptr;
    if (side) sideDataSize = side->size;
#else
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &sideDataSize);
#endif
    if (matrix && sideDataSize >= 9 * sizeof(std::int32_t))
        orientation = orientationFromDisplayMatrix(reinterpret_cast<const std::int32_t*>(matrix));
    info.size = orientedSize(QSize(stream->codecpar->width, stream->codecpar->height), orientation);
    info.hasVideo = true;

    reorderTicks = std::max<std::int64_t>(0, stream->codecpar->video_delay) * nominalFrameTicks;
    if (avformat_index_get_entries_count(stream) > 0)
        reorderTicks = std::max(reorderTicks, startTicks - avformat_index_get_entry(stream, 0)->timestamp);
    // The probe's packets stay buffered, so reading starts at the beginning without a seek.
    return true;
}

// Starts again from the file as at construction. Used when a seek fails, which leaves the
// demuxer and decoder in no known state (raw elementary streams cannot seek at all).
bool MovieFrameExtractor::State::reopen() {
    current.reset();
    ahead.reset();
    scaler.reset();
    decoder.reset();
    input.reset();
    lastPts.reset();
    nextIsFirst = true;
    demuxerDrained = false;
    decoderDrained = false;
    info = MovieInfo{};
    if (open()) return true;
    decoder.reset();
    input.reset();
    info = MovieInfo{};
    return false;
}

std::int64_t MovieFrameExtractor::State::ticksAtOrBefore(double seconds) const {
    const long double ticks = static_cast<long double>(seconds) * timeBase.den / timeBase.num;
    return static_cast<std::int64_t>(std::floor(ticks + kTickSlack));
}

std::int64_t MovieFrameExtractor::State::ticksNear(double seconds) const {
    return std::llround(static_cast<long double>(seconds) * timeBase.den / timeBase.num);
}

double MovieFrameExtractor::State::secondsFor(std::int64_t ticks) const {
    return static_cast<double>(static_cast<long double>(ticks) * timeBase.num / timeBase.den);
}

// The next frame in presentation order. False at the end of the stream or when the decoder fails;
// every pass of the loop reads a packet or ends, so it finishes with the file.
bool MovieFrameExtractor::State::decodeOne(Held& out) {
    ff::FramePtr frame(av_frame_alloc());
    if (!frame) return false;
    for (;;) {
        if (decoderDrained) return false;
        const int received = avcodec_receive_frame(decoder.get(), frame.get());
        if (received == 0) {
            std::int64_t pts = frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE) pts = frame->pts;
            if (pts == AV_NOPTS_VALUE) pts = lastPts ? *lastPts + nominalFrameTicks : startTicks;
            // Frames must move forward for the display intervals to make sense; a damaged stream
            // that repeats a time loses the repeat.
            if (lastPts && pts <= *lastPts) {
                av_frame_unref(frame.get());
                continue;
            }
            ++counters.framesDecoded;
            const std::int64_t duration = frameDurationOf(frame.get());
            out.pts = pts;
            out.duration = duration > 0 ? duration : nominalFrameTicks;
            out.first = nextIsFirst;
            out.image = QImage();
            out.frame = std::move(frame);
            nextIsFirst = false;
            lastPts = pts;
            return true;
        }
        if (received != AVERROR(EAGAIN) || demuxerDrained) {
            decoderDrained = true;
            return false;
        }
        if (av_read_frame(input.get(), packet.get()) < 0) {
            demuxerDrained = true;
            avcodec_send_packet(decoder.get(), nullptr);
            continue;
        }
        if (packet->stream_index == streamIndex) {
            // A damaged packet is dropped; decoding goes on with the next one.
            avcodec_send_packet(decoder.get(), packet.get());
        }
        av_packet_unref(packet.get());
    }
}

bool MovieFrameExtractor::State::needsSeek(std::int64_t target, std::int64_t tolerance) const {
    const std::int64_t position = ahead ? ahead->pts : (current ? current->pts : positionHint);
    const std::int64_t held = current ? current->pts : positionHint;
    if (target + tolerance < held) {
        // Before everything held: seek back, unless what is held is the stream's first frame.
        if (current) return !current->first;
        return !nextIsFirst;
    }
    if (target <= position || !seekable) return false;
    AVStream* stream = input->streams[streamIndex];
    if (avformat_index_get_entries_count(stream) > 0) {
        const AVIndexEntry* key =
            avformat_index_get_entry_from_timestamp(stream, target - reorderTicks, AVSEEK_FLAG_BACKWARD);
        return key && key->timestamp > position + kForwardSeekFrames * nominalFrameTicks;
    }
    return target - position > ticksNear(kFarAheadSeconds);
}

bool MovieFrameExtractor::State::seekTo(std::int64_t target) {
    ++counters.seeks;
    const bool toStart = target - reorderTicks <= startTicks;
    std::int64_t aim = target - reorderTicks;
    if (toStart) {
        AVStream* stream = input->streams[streamIndex];
        aim = avformat_index_get_entries_count(stream) > 0
                  ? std::min(startTicks, avformat_index_get_entry(stream, 0)->timestamp)
                  : startTicks;
        target = startTicks;
    }
    int result = seekable ? av_seek_frame(input.get(), streamIndex, aim, AVSEEK_FLAG_BACKWARD) : -1;
    if (result < 0 && seekable) result = avformat_seek_file(input.get(), streamIndex, INT64_MIN, aim, aim, 0);
    if (result < 0) {
        // A failed seek leaves the demuxer anywhere: start from the beginning and decode forward.
        seekable = false;
        if (!reopen()) return false;
        positionHint = startTicks;
        return true;
    }
    avcodec_flush_buffers(decoder.get());
    current.reset();
    ahead.reset();
    demuxerDrained = false;
    decoderDrained = false;
    nextIsFirst = toStart;
    lastPts.reset();
    positionHint = target;
    return true;
}

QImage MovieFrameExtractor::State::imageOf(Held& held) {
    if (!held.image.isNull()) return held.image;
    const AVFrame* f = held.frame.get();
    if (f->width <= 0 || f->height <= 0) return {};
    SwsContext* scale = sws_getCachedContext(
        scaler.release(), f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width, f->height,
        kImagePixelFormat, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    scaler.reset(scale);
    if (!scale) return {};
    const int* coefficients = sws_getCoefficients(yuvCoefficientsFor(f));
    sws_setColorspaceDetails(scale, coefficients, isFullRangeYuv(f) ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                             1 << 16, 1 << 16);
    QImage image(f->width, f->height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scale, f->data, f->linesize, 0, f->height, planes, strides) != f->height) return {};
    held.image = applyOrientation(image, orientation);
    return held.image;
}

MovieFrameExtractor::MovieFrameExtractor(std::string path) : d_(std::make_unique<State>()) {
    d_->path = std::move(path);
    if (!d_->open()) {
        d_->input.reset();
        d_->decoder.reset();
        d_->info = MovieInfo{};
    }
}

MovieFrameExtractor::~MovieFrameExtractor() = default;

const std::string& MovieFrameExtractor::path() const { return d_->path; }
bool MovieFrameExtractor::isReadable() const { return d_->info.hasVideo; }
const std::string& MovieFrameExtractor::error() const { return d_->error; }
const MovieInfo& MovieFrameExtractor::info() const { return d_->info; }
MovieFrameExtractor::Counters MovieFrameExtractor::counters() const { return d_->counters; }

QImage MovieFrameExtractor::frameAt(double seconds, bool exact) {
    State& s = *d_;
    if (!isReadable()) return {};
    const double t = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, kLatestRequest);
    const std::int64_t target = s.startTicks + s.ticksAtOrBefore(t);
    // Rounded down, so that a coarse time base never widens it to a whole frame.
    const std::int64_t tolerance = exact ? 0 : s.ticksAtOrBefore(toleranceSeconds);

    if (s.needsSeek(target, tolerance) && !s.seekTo(target)) return {};
    // A seek that lands after the target is retried earlier, then from the start; from the start
    // the first frame answers any earlier request, so the loop ends.
    int retries = 0;
    for (;;) {
        if (!s.current) {
            State::Held next;
            if (!s.decodeOne(next)) return {};
            s.current = std::move(next);
        }
        State::Held& held = *s.current;
        if (!exact && std::llabs(held.pts - target) <= tolerance) return s.imageOf(held);
        if (target < held.pts) {
            if (held.first) return s.imageOf(held);
            ++retries;
            const std::int64_t earlier = retries == 1 ? target - s.ticksNear(kSeekBackoffSeconds) : s.startTicks;
            if (retries > 2 || !s.seekTo(earlier)) return {};
            continue;
        }
        if (!s.ahead) {
            State::Held next;
            if (s.decodeOne(next)) s.ahead = std::move(next);
        }
        const std::int64_t end = s.ahead ? s.ahead->pts : held.pts + held.duration;
        if (target < end) return s.imageOf(held);
        if (!s.ahead) return {};
        s.current = std::move(s.ahead);
        s.ahead.reset();
    }
}

}  // namespace kavren::media
