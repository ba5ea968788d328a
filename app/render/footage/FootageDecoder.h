#pragma once

// Footage and image layers as pictures: the still or movie frame a layer shows, at the layer's
// raster size, with the placeholder wherever the source is missing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/engine/Image.h"
#include "app/media/FileStamp.h"
#include "app/media/MovieExtractorCache.h"
#include "model/core/Uuid.h"
#include "model/project/Footage.h"
#include "model/project/Layer.h"
#include "model/project/Project.h"

namespace kavren {

// Owns the decoded stills (by footage id) and the movie frame extractors (by file path) of one
// renderer, both bounded. Stills are kept decoded at full size in the engine's float format (16
// bytes a pixel), which saves converting them for every frame, within a byte budget: the least
// recently shown go first, and the still just shown is kept even when it alone is over the
// budget. Movies follow MovieExtractorCache's limits, with one round per rendered frame
// (`endFrame`). A still that fails to load is remembered with its file's stamp and not read again
// while the file stays as it was, so a broken file costs one stat a frame rather than a decode,
// and a file put in place, rewritten or made readable later is picked up by the next call; a
// still read once is not read again until it is evicted or forgotten, though an item that now
// names another path is read again. Not thread-safe: one caller at a time.
class FootageDecoder {
public:
    struct Limits {
        std::size_t stillBytes = std::size_t{2} << 30;
        media::MovieExtractorCache::Limits movies;
    };

    FootageDecoder() : FootageDecoder(Limits{}) {}
    explicit FootageDecoder(Limits limits);
    ~FootageDecoder();
    FootageDecoder(const FootageDecoder&) = delete;
    FootageDecoder& operator=(const FootageDecoder&) = delete;

    // What a footage or image layer shows at its local `time` (seconds), stretched on each axis to
    // width × height (each taken as at least 1): extent (0, 0, width, height). A picture already
    // within 1 % of that size on both axes is not resampled but cut or padded with transparency
    // to it. With the layer's frame blending on, a movie frame is mixed evenly with the frame one
    // frame period (1 ÷ the item's fps, at most 1 s) later, or shown alone when there is none.
    // The placeholder at that size when the layer names no footage, the project has no item with
    // that id, or its file or frame cannot be had; nothing only when even the placeholder cannot
    // be drawn. `exact` asks movies for the frame at exactly `time` rather than one within the
    // extractor's tolerance; stills ignore it.
    std::optional<img::Image> footageImage(const Layer& layer, const Project& project, double time, bool exact,
                                           int width, int height);

    // The movie frame of `item` shown at `time` (seconds; below 0 or not a number counts as 0) at
    // the movie's displayed size, turned by its display matrix: extent (0, 0, w, h). Nothing past
    // the last frame, or when the file cannot be read or the frame decoded. The extractor for the
    // item's path is opened on the first request and kept within the movie limits.
    std::optional<img::Image> videoFrame(const FootageItem& item, double time, bool exact);

    // Drops what was read from `path` (stills of every item naming it, its movie extractor), so
    // that the next frame reads the file again.
    void forget(const std::string& path);
    // Drops every still and closes every movie.
    void forgetAll();
    // Ends one rendered frame: movies idle too long, or beyond the open limit and not shown in
    // this frame, are closed.
    void endFrame();

    // What the caches hold, for tests.
    std::size_t cachedStillCount() const { return stills_.size(); }
    // Still files decoded (or tried) so far.
    std::uint64_t stillReads() const { return stillReads_; }
    std::size_t cachedStillBytes() const { return stillBytes_; }
    std::size_t movieExtractorCount() const { return movies_.size(); }
    std::size_t openMovieCount() const { return movies_.openCount(); }

private:
    struct Still {
        std::string path;  // the file it was read from
        img::Image picture;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };

    // A still that could not be read, and how its file looked just before the attempt.
    struct FailedStill {
        std::string path;
        media::FileStamp stamp;
    };

    std::optional<img::Image> still(const FootageItem& item);
    void rememberFailure(const FootageItem& item, const media::FileStamp& stamp);
    std::optional<img::Image> movieFrame(const Layer& layer, const FootageItem& item, double time, bool exact);

    void keepStillsWithinBudget(const Uuid& newest);

    Limits limits_;
    std::unordered_map<Uuid, Still> stills_;
    std::size_t stillBytes_ = 0;
    std::uint64_t stillUses_ = 0;
    std::unordered_map<Uuid, FailedStill> failedStills_;
    std::uint64_t stillReads_ = 0;
    media::MovieExtractorCache movies_;
};

}  // namespace kavren
