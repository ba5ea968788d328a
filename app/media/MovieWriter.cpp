#include "app/media/MovieWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "app/media/FfmpegSupport.h"
#include "app/media/FrameConverter.h"
#include "app/media/PendingMovieFile.h"

extern "C" {
#include <libavcodec/bsf.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace kavren::media {

namespace {

constexpr AVRational kTimeBase{1, 60000};
constexpr int kLargestSide = 16384;
constexpr double kHighestRate = 1000.0;

struct OutputContextDeleter {
    void operator()(AVFormatContext* c) const {
        if (c && c->pb) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextDeleter>;

struct DictionaryDeleter {
    void operator()(AVDictionary* d) const { av_dict_free(&d); }
};

struct BitstreamFilterDeleter {
    void operator()(AVBSFContext* f) const { av_bsf_free(&f); }
};
using BitstreamFilterPtr = std::unique_ptr<AVBSFContext, BitstreamFilterDeleter>;

[[noreturn]] void fail(std::string_view message) { throw MovieWriteError(message); }

}  // namespace

struct MovieWriter::State {
    MovieWriterOptions options;
    EncoderSettings settings;
    QSize encoded;  // the movie's size
    QSize coded;    // the encoder's picture: `encoded`, or larger where the encoder needs it
    std::optional<PendingMovieFile> file;
    OutputContextPtr output;
    ff::CodecContextPtr encoder;
    // Pictures for the encoder. One it still holds (a frame-threaded encoder keeps a reference to
    // what it was sent) is not overwritten; a free one is reused or another one made.
    std::vector<ff::FramePtr> pictures;
    ff::PacketPtr packet;
    std::optional<FrameConverter> converter;
    BitstreamFilterPtr cropper;  // crops `coded` to `encoded` in the stream's header, when they differ
    AVStream* stream = nullptr;
    // Each frame's duration by its time stamp, for packets the encoder leaves without one.
    std::map<std::int64_t, std::int64_t> durations;
    std::int64_t written = 0;
    std::int64_t packetsOut = 0;
    int reorderDepth = 0;  // frames a packet may come out ahead of its display order
    bool spent = false;

    std::int64_t ticksOf(std::int64_t index) const {
        return std::llround(static_cast<long double>(index) * kTimeBase.den / options.fps);
    }
    void openEncoder();
    void startMovie();
    AVFrame* newPicture();
    AVFrame* freePicture();
    // Fills a free picture (`fill` writes every pixel) and sends it to the encoder; any failure
    // abandons the movie.
    void append(const std::function<void(AVFrame&)>& fill);
    void openCropper();
    void drain(bool flushing, std::string_view message);
    void writePacket(std::string_view message);
    std::string_view writeFailure(int code, std::string_view fallback) const;
    void abandon();
};

void MovieWriter::State::openEncoder() {
    const AVCodec* codec = avcodec_find_encoder_by_name(std::string(settings.encoder).c_str());
    const AVPixelFormat pixelFormat = av_get_pix_fmt(std::string(settings.pixelFormat).c_str());
    if (!codec || pixelFormat == AV_PIX_FMT_NONE) fail(exportMessage::codecUnavailable);

    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, std::string(settings.muxer).c_str(), nullptr) < 0 || !raw)
        fail(exportMessage::couldNotStart);
    output.reset(raw);

    encoder.reset(avcodec_alloc_context3(codec));
    if (!encoder) fail(exportMessage::codecUnavailable);
    AVCodecContext& c = *encoder;
    c.width = coded.width();
    c.height = coded.height();
    c.pix_fmt = pixelFormat;
    c.time_base = kTimeBase;
    c.framerate = av_d2q(options.fps, 60000);
    c.sample_aspect_ratio = AVRational{1, 1};
    // Every core: the export is meant to be limited by the encoder, not held to one thread of it.
    c.thread_count = 0;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_range = AVCOL_RANGE_MPEG;
    if (settings.averageBitRate > 0) c.bit_rate = settings.averageBitRate;
    if (settings.maxKeyFrameInterval > 0) c.gop_size = settings.maxKeyFrameInterval;
    if (output->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Players of MPEG-4 files widely expect HEVC tagged "hvc1" (parameter sets in the header).
    if (codec->id == AV_CODEC_ID_HEVC) c.codec_tag = MKTAG('h', 'v', 'c', '1');

    AVDictionary* rawOptions = nullptr;
    if (!settings.profile.empty()) av_dict_set(&rawOptions, "profile", std::string(settings.profile).c_str(), 0);
    // libx265 neither reports its reorder depth nor gives usable decode times for short movies, so
    // its B-frame structure is pinned to one whose depth is known: four B-frames as a pyramid
    // reorder by at most two frames.
    if (codec->id == AV_CODEC_ID_HEVC)
        av_dict_set(&rawOptions, "x265-params", "log-level=error:bframes=4:b-pyramid=1", 0);
    const int opened = avcodec_open2(encoder.get(), codec, &rawOptions);
    std::unique_ptr<AVDictionary, DictionaryDeleter> leftover(rawOptions);
    // An option the encoder did not recognise means it would not write what was asked for.
    if (opened < 0 || av_dict_count(leftover.get()) > 0) fail(exportMessage::codecUnavailable);
    reorderDepth = codec->id == AV_CODEC_ID_HEVC ? std::max(c.has_b_frames, 2) : c.has_b_frames;
    c.has_b_frames = reorderDepth;

    packet.reset(av_packet_alloc());
    if (!packet || !newPicture()) fail(exportMessage::frameBufferUnavailable);
    // Every core for the conversion as well: on one thread it would hold back the encoder.
    converter.emplace(options.codec, options.width, options.height, 0);
    if (coded != encoded) openCropper();
}

// Only HEVC has a minimum picture size, and its parameter sets carry a conformance window that
// every decoder applies: the picture is encoded padded and cropped back to the movie's size.
void MovieWriter::State::openCropper() {
    const AVBitStreamFilter* filter = av_bsf_get_by_name("hevc_metadata");
    AVBSFContext* raw = nullptr;
    if (!filter || av_bsf_alloc(filter, &raw) < 0) fail(exportMessage::codecUnavailable);
    cropper.reset(raw);
    if (avcodec_parameters_from_context(cropper->par_in, encoder.get()) < 0) fail(exportMessage::codecUnavailable);
    cropper->time_base_in = encoder->time_base;
    if (av_opt_set_int(cropper->priv_data, "crop_right", coded.width() - encoded.width(), 0) < 0 ||
        av_opt_set_int(cropper->priv_data, "crop_bottom", coded.height() - encoded.height(), 0) < 0 ||
        av_bsf_init(cropper.get()) < 0)
        fail(exportMessage::codecUnavailable);
}

void MovieWriter::State::startMovie() {
    file.emplace(options.outputPath);
    stream = avformat_new_stream(output.get(), nullptr);
    if (!stream) fail(exportMessage::couldNotStart);
    // The cropper's parameters carry its rewritten parameter sets.
    const int described = cropper ? avcodec_parameters_copy(stream->codecpar, cropper->par_out)
                                  : avcodec_parameters_from_context(stream->codecpar, encoder.get());
    if (described < 0) fail(exportMessage::couldNotStart);
    stream->codecpar->width = encoded.width();
    stream->codecpar->height = encoded.height();
    stream->time_base = kTimeBase;
    stream->avg_frame_rate = encoder->framerate;
    if (avio_open(&output->pb, file->temporaryPath().c_str(), AVIO_FLAG_WRITE) < 0) fail(exportMessage::couldNotStart);
    if (const int started = avformat_write_header(output.get(), nullptr); started < 0)
        fail(writeFailure(started, exportMessage::couldNotStart));
}

// A picture of the encoder's size and format with buffers of its own; null when there is no memory.
AVFrame* MovieWriter::State::newPicture() {
    ff::FramePtr made(av_frame_alloc());
    if (!made) return nullptr;
    made->format = encoder->pix_fmt;
    made->width = encoder->width;
    made->height = encoder->height;
    made->color_primaries = encoder->color_primaries;
    made->color_trc = encoder->color_trc;
    made->colorspace = encoder->colorspace;
    made->color_range = encoder->color_range;
    if (av_frame_get_buffer(made.get(), 0) < 0) return nullptr;
    return pictures.emplace_back(std::move(made)).get();
}

// Every pixel of the picture is written next, so one the encoder still holds is never copied
// (as av_frame_make_writable would): another picture takes its place.
AVFrame* MovieWriter::State::freePicture() {
    for (const ff::FramePtr& picture : pictures)
        if (av_frame_is_writable(picture.get())) return picture.get();
    AVFrame* made = newPicture();
    if (!made) fail(exportMessage::frameNotAllocated);
    return made;
}

// Moves every packet the encoder has ready into the file.
void MovieWriter::State::drain(bool flushing, std::string_view message) {
    for (;;) {
        const int received = avcodec_receive_packet(encoder.get(), packet.get());
        if (received == AVERROR(EAGAIN) && !flushing) return;
        if (received == AVERROR_EOF) return;
        if (received < 0) fail(message);
        if (packet->duration <= 0) {
            const auto it = durations.find(packet->pts);
            if (it != durations.end()) packet->duration = it->second;
        }
        durations.erase(packet->pts);
        // Decode times are derived here rather than trusted: libx265 gives garbage ones for movies
        // shorter than its B-frame delay, which the muxer then refuses. Packet k decodes at the
        // display time of frame k − d, d being the reorder depth, which rises with k and, within
        // that depth, never passes the packet's own display time.
        packet->dts = ticksOf(packetsOut - reorderDepth);
        ++packetsOut;
        if (packet->pts != AV_NOPTS_VALUE && packet->dts > packet->pts) fail(message);
        writePacket(message);
    }
}

// Writes the packet the encoder just gave (through the cropper, which passes it on unchanged but
// for the parameter sets) and leaves `packet` empty.
void MovieWriter::State::writePacket(std::string_view message) {
    if (cropper) {
        const int sent = av_bsf_send_packet(cropper.get(), packet.get());
        av_packet_unref(packet.get());
        if (sent < 0) fail(message);
        const int received = av_bsf_receive_packet(cropper.get(), packet.get());
        if (received < 0) fail(message);
    }
    av_packet_rescale_ts(packet.get(), kTimeBase, stream->time_base);
    packet->stream_index = stream->index;
    const int wrote = av_interleaved_write_frame(output.get(), packet.get());
    av_packet_unref(packet.get());
    if (wrote < 0) fail(writeFailure(wrote, message));
}

// The muxer may report a failed write as some other failure, keeping the system's error in its file.
std::string_view MovieWriter::State::writeFailure(int code, std::string_view fallback) const {
    const int kept = output && output->pb ? output->pb->error : 0;
    const std::string_view said = exportMessage::writeFailure(-code, fallback);
    return said != fallback ? said : exportMessage::writeFailure(-kept, fallback);
}

void MovieWriter::State::abandon() {
    spent = true;
    // Close the file before removing it; the movie is not finished and never will be.
    output.reset();
    if (file) file->discard();
}

MovieWriter::MovieWriter(const MovieWriterOptions& options) : d_(std::make_unique<State>()) {
    State& s = *d_;
    s.options = options;
    PendingMovieFile::checkTarget(options.outputPath);
    if (options.width < 1 || options.height < 1) fail(exportMessage::sizeUnusable);
    if (options.width > kLargestSide || options.height > kLargestSide) fail(exportMessage::compositionTooLarge);
    if (std::isnan(options.fps) || options.fps <= 0) fail(exportMessage::frameRateUnusable);
    if (options.fps > kHighestRate) fail(exportMessage::frameRateTooHigh);
    ff::quietLibraryLogs();
    s.settings = encoderSettings(options.codec, options.width, options.height);
    s.encoded = media::encodedSize(options.codec, options.width, options.height);
    s.coded = media::codedSize(options.codec, options.width, options.height);
    try {
        s.openEncoder();
        s.startMovie();
    } catch (...) {
        s.abandon();
        throw;
    }
}

MovieWriter::~MovieWriter() {
    if (!d_->spent) d_->abandon();
}

void MovieWriter::appendFrame(const std::uint8_t* bgra, std::ptrdiff_t bytesPerLine) {
    State& s = *d_;
    if (!bgra || bytesPerLine < static_cast<std::ptrdiff_t>(s.options.width) * 4) {
        s.abandon();
        fail(exportMessage::frameNotWritten);
    }
    s.append([&](AVFrame& picture) {
        if (!s.converter->convert(bgra, bytesPerLine, picture)) fail(exportMessage::frameNotWritten);
    });
}

void MovieWriter::appendPicture(const std::function<void(const PicturePlanes&)>& fill) {
    d_->append([&](AVFrame& picture) {
        PicturePlanes planes;
        for (int p = 0; p < 4; ++p) {
            planes.data[p] = picture.data[p];
            planes.stride[p] = picture.linesize[p];
        }
        planes.width = picture.width;
        planes.height = picture.height;
        fill(planes);
    });
}

void MovieWriter::State::append(const std::function<void(AVFrame&)>& fill) {
    if (spent) {
        abandon();
        fail(exportMessage::frameNotWritten);
    }
    try {
        AVFrame* picture = freePicture();
        fill(*picture);
        const std::int64_t pts = ticksOf(written);
        picture->pts = pts;
        durations[pts] = ticksOf(written + 1) - pts;
        if (avcodec_send_frame(encoder.get(), picture) < 0) fail(exportMessage::frameNotWritten);
        drain(false, exportMessage::frameNotWritten);
        ++written;
    } catch (...) {
        abandon();
        throw;
    }
}

void MovieWriter::appendFrame(const QImage& frame) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 words are BGRA bytes only on little-endian");
    if (frame.width() != d_->options.width || frame.height() != d_->options.height) {
        d_->abandon();
        fail(exportMessage::frameNotWritten);
    }
    if (frame.format() == QImage::Format_ARGB32_Premultiplied) {
        appendFrame(frame.constBits(), frame.bytesPerLine());
        return;
    }
    const QImage converted = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    appendFrame(converted.constBits(), converted.bytesPerLine());
}

bool MovieWriter::finish(ExistingFile existing) {
    State& s = *d_;
    if (s.spent) fail(exportMessage::failed);
    // A movie that would be discarded anyway is not worth completing, and one without a frame
    // would have no video track at all.
    if (s.written == 0 || (existing == ExistingFile::keep && s.file->targetExists())) {
        s.abandon();
        return false;
    }
    try {
        if (avcodec_send_frame(s.encoder.get(), nullptr) < 0) fail(exportMessage::failed);
        s.drain(true, exportMessage::failed);
        if (const int ended = av_write_trailer(s.output.get()); ended < 0)
            fail(s.writeFailure(ended, exportMessage::failed));
        if (const int closed = avio_closep(&s.output->pb); closed < 0)
            fail(s.writeFailure(closed, exportMessage::failed));
        const bool placed = s.file->commit(existing);
        s.spent = true;
        s.output.reset();
        return placed;
    } catch (...) {
        s.abandon();
        throw;
    }
}

std::int64_t MovieWriter::framesWritten() const { return d_->written; }
QSize MovieWriter::encodedSize() const { return d_->encoded; }

const std::string& MovieWriter::temporaryPath() const {
    static const std::string none;
    return d_->file ? d_->file->temporaryPath() : none;
}

}  // namespace kavren::media
