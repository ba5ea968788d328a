#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QImage>
#include <QSize>

namespace kavren::media {

// What a movie file offers, as probed when it is opened.
struct MovieInfo {
    double duration = 0;   // seconds; 0 when the file does not say
    double frameRate = 0;  // nominal frames per second; 0 when the file does not say
    QSize size;            // the displayed pixel size, after the stream's display matrix
    bool hasVideo = false;
};

// Pulls frames out of one movie file, one extractor per path. Sequential requests decode forward
// from the last frame; it seeks only for a request before the frames it holds or for one beyond a
// later key frame. Where the file cannot seek (raw elementary streams), or a seek fails, it opens
// the file again and decodes forward from the start. Not thread-safe: one caller at a time (the
// renderer uses it from one thread).
//
// Times are seconds from the video stream's first frame. Frame i is shown over [t_i, t_{i+1}),
// where t_{i+1} is the next frame's time; the last frame is shown for its own duration (or one
// nominal frame when the file gives none). A time is taken to the stream tick that holds it
// (rounded down), so a time base as coarse as one tick a frame still gives the frame shown.
class MovieFrameExtractor {
public:
    // Any frame whose time is within this many seconds of the request is good enough when
    // `exact` is false; counted in whole stream ticks, rounded down.
    static constexpr double toleranceSeconds = 0.03;

    // Opens and probes the file. Never throws: an unreadable file gives an extractor with
    // `isReadable()` false and a reason in `error()`, whose every frame request gives nothing.
    explicit MovieFrameExtractor(std::string path);
    ~MovieFrameExtractor();
    MovieFrameExtractor(const MovieFrameExtractor&) = delete;
    MovieFrameExtractor& operator=(const MovieFrameExtractor&) = delete;

    const std::string& path() const;
    bool isReadable() const;
    // One sentence for the user; empty when readable.
    const std::string& error() const;
    const MovieInfo& info() const;

    // The displayed frame at `seconds`, in QImage::Format_ARGB32: 8-bit sRGB-encoded values with
    // straight (not premultiplied) alpha, opaque unless the movie carries alpha; turned by the
    // stream's display matrix. With `exact` it is the frame whose interval holds the time; without,
    // possibly any frame within `toleranceSeconds` of it, which saves decoding. A time below 0 or
    // not a number counts as 0. Null past the last frame's interval, for an unreadable file, or
    // when decoding fails; the caller draws its placeholder.
    QImage frameAt(double seconds, bool exact);

    // Work done so far, for tests and benchmarks.
    struct Counters {
        std::int64_t seeks = 0;
        std::int64_t framesDecoded = 0;
    };
    Counters counters() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace kavren::media
