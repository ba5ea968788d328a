/*
 * Builds one swscale context per converter, from BGRA at the coded size to the codec's pixel
 * format. When alpha must be made straight or the coded size exceeds the frame, each frame is
 * first copied by copyFramePadded into a scratch buffer, and the scaler reads that instead. A
 * threaded converter wraps its source in a borrowed AVFrame for sws_scale_frame, while a
 * single-thread one calls sws_scale directly. convertToPlanes runs convert into a fresh picture
 * and copies out each plane.
 */
#include "app/media/FrameConverter.h"

#include "app/media/ExportMessages.h"
#include "app/media/FfmpegSupport.h"
#include "app/media/PixelConversion.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace kavren::media {

struct FrameConverter::State {
    int width = 0;
    int height = 0;
    QSize coded;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    bool straightAlpha = false;
    bool threaded = false;
    ff::ScaleContextPtr scaler;
    ff::FramePtr source;                // the BGRA handed to the threaded scaler, borrowed
    std::vector<std::uint8_t> scratch;  // padded or unpremultiplied BGRA, when needed
    std::ptrdiff_t scratchStride = 0;

    SwsContext* openScaler(int threads) const;
};

SwsContext* FrameConverter::State::openScaler(int threads) const {
    constexpr int flags = SWS_BICUBIC | SWS_ACCURATE_RND;
    // Source and destination sizes are equal, so the scaler only converts the pixel format and
    // never resizes.
    const int w = coded.width(), h = coded.height();
    // sws_getContext gives null on failure, as the branch below does.
    if (threads == 1) return sws_getContext(w, h, AV_PIX_FMT_BGRA, w, h, format, flags, nullptr, nullptr, nullptr);
    // Threads are an option only; sws_getContext sets the same fields and nothing else.
    SwsContext* c = sws_alloc_context();
    if (!c) return nullptr;
    // Any option that is refused, or a failed initialisation, frees the half-built context and
    // yields null, which the constructor turns into frameBufferUnavailable.
    if (av_opt_set_int(c, "srcw", w, 0) < 0 || av_opt_set_int(c, "srch", h, 0) < 0 ||
        av_opt_set_int(c, "dstw", w, 0) < 0 || av_opt_set_int(c, "dsth", h, 0) < 0 ||
        av_opt_set_pixel_fmt(c, "src_format", AV_PIX_FMT_BGRA, 0) < 0 ||
        av_opt_set_pixel_fmt(c, "dst_format", format, 0) < 0 || av_opt_set_int(c, "sws_flags", flags, 0) < 0 ||
        av_opt_set_int(c, "threads", threads, 0) < 0 || sws_init_context(c, nullptr, nullptr) < 0) {
        sws_freeContext(c);
        return nullptr;
    }
    return c;
}

FrameConverter::FrameConverter(MovieCodec codec, int width, int height, int threads) : d_(std::make_unique<State>()) {
    State& s = *d_;
    const EncoderSettings settings = encoderSettings(codec, width, height);
    s.width = width;
    s.height = height;
    s.coded = media::codedSize(codec, width, height);
    // The view is copied into a string because the C call needs a null-terminated name; an unknown
    // name gives AV_PIX_FMT_NONE, which is checked below.
    s.format = av_get_pix_fmt(std::string(settings.pixelFormat).c_str());
    s.straightAlpha = settings.straightAlpha;
    s.threaded = threads != 1;
    if (width < 1 || height < 1 || s.format == AV_PIX_FMT_NONE)
        throw MovieWriteError(exportMessage::frameBufferUnavailable);
    s.scaler.reset(s.openScaler(threads));
    if (s.threaded) s.source.reset(av_frame_alloc());
    if (!s.scaler || (s.threaded && !s.source)) throw MovieWriteError(exportMessage::frameBufferUnavailable);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // BT.709 is used on both sides: source range 1 is full range and destination range 0 is
    // limited, with default brightness, contrast and saturation (1 << 16 is 1.0 in 16.16 fixed
    // point).
    sws_setColorspaceDetails(s.scaler.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    // A scratch buffer exists only when the incoming frame cannot be fed as is; convert tests
    // whether it is empty to choose its path.
    if (s.straightAlpha || s.coded != QSize(width, height)) {
        s.scratchStride = static_cast<std::ptrdiff_t>(s.coded.width()) * 4;
        s.scratch.resize(static_cast<std::size_t>(s.scratchStride) * static_cast<std::size_t>(s.coded.height()));
    }
}

FrameConverter::~FrameConverter() = default;

QSize FrameConverter::codedSize() const { return d_->coded; }

bool FrameConverter::convert(const std::uint8_t* bgra, std::ptrdiff_t bytesPerLine, AVFrame& picture) {
    State& s = *d_;
    const std::uint8_t* source = bgra;
    std::ptrdiff_t sourceStride = bytesPerLine;
    if (!s.scratch.empty()) {
        copyFramePadded(bgra, bytesPerLine, s.width, s.height, s.scratch.data(), s.scratchStride, s.coded.width(),
                        s.coded.height(), s.straightAlpha);
        source = s.scratch.data();
        sourceStride = s.scratchStride;
    }
    if (!s.threaded) {
        const std::uint8_t* planes[4] = {source, nullptr, nullptr, nullptr};
        const int strides[4] = {static_cast<int>(sourceStride), 0, 0, 0};
        // sws_scale returns the height of the slice it wrote; anything other than all coded rows
        // counts as a failure.
        return sws_scale(s.scaler.get(), planes, strides, 0, s.coded.height(), picture.data, picture.linesize) ==
               s.coded.height();
    }
    // The scaler takes a reference to its source; a buffer that frees nothing lends it ours
    // without a copy, and is dropped before this returns.
    AVFrame& in = *s.source;
    in.format = AV_PIX_FMT_BGRA;
    in.width = s.coded.width();
    in.height = s.coded.height();
    in.data[0] = const_cast<std::uint8_t*>(source);
    in.linesize[0] = static_cast<int>(sourceStride);
    // The no-op free callback keeps av_frame_unref from freeing the caller's memory, and the
    // read-only flag marks the buffer as not writable.
    in.buf[0] = av_buffer_create(
        in.data[0], static_cast<std::size_t>(sourceStride) * s.coded.height(), [](void*, std::uint8_t*) {}, nullptr,
        AV_BUFFER_FLAG_READONLY);
    // A failed av_buffer_create leaves buf[0] null and skips the scale.
    const bool done = in.buf[0] && sws_scale_frame(s.scaler.get(), &picture, &in) >= 0;
    // Unref releases the wrapper and clears the frame's fields, so the next call starts from an
    // empty frame.
    av_frame_unref(&in);
    return done;
}

std::vector<std::vector<std::uint8_t>> FrameConverter::convertToPlanes(const std::uint8_t* bgra,
                                                                       std::ptrdiff_t bytesPerLine) {
    const State& s = *d_;
    ff::FramePtr picture(av_frame_alloc());
    if (!picture) return {};
    picture->format = s.format;
    picture->width = s.coded.width();
    picture->height = s.coded.height();
    if (av_frame_get_buffer(picture.get(), 0) < 0 || !convert(bgra, bytesPerLine, *picture)) return {};
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(s.format);
    std::vector<std::vector<std::uint8_t>> planes;
    for (int p = 0; p < av_pix_fmt_count_planes(s.format); ++p) {
        const bool chroma = p == 1 || p == 2;
        // Chroma planes have fewer rows under vertical subsampling, rounded up: 1082 rows with
        // log2_chroma_h 1 give 541. Plane 3, the alpha, keeps the full height.
        const int rows = chroma ? AV_CEIL_RSHIFT(picture->height, described->log2_chroma_h) : picture->height;
        // linesize may include alignment padding; only rowBytes of each row are kept, so planes
        // compare equal across allocations.
        const int rowBytes = av_image_get_linesize(s.format, picture->width, p);
        std::vector<std::uint8_t>& plane = planes.emplace_back();
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* row = picture->data[p] + static_cast<std::ptrdiff_t>(y) * picture->linesize[p];
            plane.insert(plane.end(), row, row + rowBytes);
        }
    }
    return planes;
}

}  // namespace kavren::media
