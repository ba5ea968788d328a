#include "app/media/MovieDataEnd.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/media/FfmpegSupport.h"

namespace kavren::media {

namespace {

// Packets are read from the key frame before this long ahead of the first missing one, so that
// frames shown before it but stored after it (B-frame reordering) are seen.
constexpr int kLookBackSeconds = 1;

struct Shown {
    std::int64_t pts = 0;
    std::int64_t duration = 1;
};

// The end of the run of frames that follow each other without a gap from the first one, in stream
// ticks. A gap wider than half a frame is a frame whose data is missing.
std::int64_t endOfUnbrokenRun(std::vector<Shown> frames, std::int64_t nominalFrame) {
    std::sort(frames.begin(), frames.end(), [](const Shown& a, const Shown& b) { return a.pts < b.pts; });
    std::int64_t end = frames.front().pts + frames.front().duration;
    for (const Shown& f : frames) {
        if (f.pts > end + nominalFrame / 2) break;
        end = std::max(end, f.pts + f.duration);
    }
    return end;
}

}  // namespace

std::optional<double> movieDataEnd(const std::string& path) {
    ff::quietLibraryLogs();
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    const ff::InputContextPtr input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return std::nullopt;
    const int index = ff::chooseVideoStream(input.get());
    if (index < 0) return std::nullopt;
    AVStream* stream = input->streams[index];
    const AVRational timeBase = stream->time_base;
    if (timeBase.num <= 0 || timeBase.den <= 0 || stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return std::nullopt;

    // The first sample, in storing order, whose bytes are not all in the file.
    const std::int64_t fileSize = avio_size(input->pb);
    const int entries = avformat_index_get_entries_count(stream);
    if (fileSize <= 0 || entries <= 0) return std::nullopt;
    const AVIndexEntry* missing = nullptr;
    for (int i = 0; i < entries && !missing; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        if (entry->pos + entry->size > fileSize) missing = entry;
    }
    if (!missing) return std::nullopt;

    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const AVRational rate = av_guess_frame_rate(input.get(), stream, nullptr);
    const AVRational frame = rate.num > 0 && rate.den > 0 ? av_inv_q(rate) : AVRational{1, 30};
    const std::int64_t nominalFrame = std::max<std::int64_t>(1, av_rescale_q(1, frame, timeBase));
    const std::int64_t lookBack = av_rescale_q(kLookBackSeconds, AVRational{1, 1}, timeBase);
    const std::int64_t from = std::max(start, missing->timestamp - lookBack);

    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (static_cast<int>(i) != index) input->streams[i]->discard = AVDISCARD_ALL;
    if (av_seek_frame(input.get(), index, from, AVSEEK_FLAG_BACKWARD) < 0) return std::nullopt;
    const ff::PacketPtr packet(av_packet_alloc());
    if (!packet) return std::nullopt;
    std::vector<Shown> frames;
    // Up to where the data stops: the demuxer fails there, or hands the last sample cut short.
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        const bool cut = (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
        if (packet->stream_index == index && !cut) {
            const std::int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            // Frames shown before the key frame the reading starts at belong to the run before it.
            if (pts != AV_NOPTS_VALUE && (frames.empty() || pts >= frames.front().pts))
                frames.push_back({pts, packet->duration > 0 ? packet->duration : nominalFrame});
        }
        av_packet_unref(packet.get());
        if (cut) break;
    }
    const std::int64_t end = frames.empty() ? start : endOfUnbrokenRun(std::move(frames), nominalFrame);
    if (end >= start + stream->duration) return std::nullopt;
    return static_cast<double>(end - start) * av_q2d(timeBase);
}

}  // namespace kavren::media
