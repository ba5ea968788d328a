#include "app/render/footage/FootageDecoder.h"

#include <algorithm>
#include <cmath>

#include <QImage>

#include "app/engine/Compositing.h"
#include "app/engine/Geometry.h"
#include "app/engine/Srgb.h"
#include "app/render/footage/StillLoader.h"
#include "app/render/footage/Stretch.h"
#include "app/render/raster/Placeholder.h"

namespace kavren {

namespace {

// Within this share of the raster size on both axes the picture is used as it is: resampling it
// would only soften it.
constexpr double kFitTolerance = 0.01;
// An extent origin closer than this to (0, 0) counts as the origin.
constexpr double kOriginTolerance = 0.01;
// Stills that failed to load, remembered at most.
constexpr std::size_t kFailedStillLimit = 256;

const FootageItem* findItem(const Project& project, const Uuid& id) {
    const auto it = std::find_if(project.footage.begin(), project.footage.end(),
                                 [&](const FootageItem& item) { return item.id == id; });
    return it == project.footage.end() ? nullptr : &*it;
}

// One frame period of the item, for frame blending: rates below 1 (or not finite) count as 1.
double framePeriod(const FootageItem& item) { return std::isfinite(item.fps) && item.fps > 1 ? 1.0 / item.fps : 1.0; }

img::Image fitted(img::Image picture, int width, int height) {
    const img::Rect& e = picture.extent();
    if (std::fabs(e.x0) > kOriginTolerance || std::fabs(e.y0) > kOriginTolerance)
        picture = img::translate(picture, -e.x0, -e.y0);
    const double sx = width / std::max(1.0, picture.extent().width());
    const double sy = height / std::max(1.0, picture.extent().height());
    if (std::fabs(sx - 1) > kFitTolerance || std::fabs(sy - 1) > kFitTolerance)
        return img::stretchToSize(picture, width, height);
    return picture.withExtent(img::Rect{0, 0, double(width), double(height)});
}

}  // namespace

FootageDecoder::FootageDecoder(Limits limits) : limits_(limits), movies_(limits.movies) {}
FootageDecoder::~FootageDecoder() = default;

std::optional<img::Image> FootageDecoder::footageImage(const Layer& layer, const Project& project, double time,
                                                       bool exact, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const FootageItem* item = layer.footageID ? findItem(project, *layer.footageID) : nullptr;
    std::optional<img::Image> picture;
    if (item) {
        picture = item->kind == FootageKind::image ? still(*item) : movieFrame(layer, *item, time, exact);
    }
    if (!picture) return Raster::placeholder(width, height);
    return fitted(std::move(*picture), width, height);
}

std::optional<img::Image> FootageDecoder::videoFrame(const FootageItem& item, double time, bool exact) {
    const QImage frame = movies_.extractor(item.path).frameAt(time, exact);
    if (frame.isNull()) return std::nullopt;
    img::Image picture = img::fromQImage(frame);
    if (picture.isEmpty()) return std::nullopt;
    return picture;
}

std::optional<img::Image> FootageDecoder::still(const FootageItem& item) {
    // Keyed by the item, but an item that now names another file is read again.
    if (const auto it = stills_.find(item.id); it != stills_.end()) {
        if (it->second.path == item.path) {
            it->second.lastUse = ++stillUses_;
            return it->second.picture;
        }
        stillBytes_ -= it->second.bytes;
        stills_.erase(it);
    }
    if (const auto failed = failedStills_.find(item.id); failed != failedStills_.end()) {
        if (failed->second.path == item.path && media::fileStamp(item.path) == failed->second.stamp)
            return std::nullopt;
        failedStills_.erase(failed);
    }
    // Taken before reading, so that a change while the file is read is seen next time.
    const media::FileStamp stamp = media::fileStamp(item.path);
    ++stillReads_;
    const QImage decoded = footage::loadStill(item.path);
    img::Image picture = decoded.isNull() ? img::Image() : img::fromQImage(decoded);
    if (picture.isEmpty()) {
        rememberFailure(item, stamp);
        return std::nullopt;
    }
    const std::size_t bytes = picture.isConstant() ? 0 : std::size_t(picture.window().area()) * sizeof(img::Pixel);
    stills_.insert_or_assign(item.id, Still{item.path, picture, bytes, ++stillUses_});
    stillBytes_ += bytes;
    keepStillsWithinBudget(item.id);
    return picture;
}

void FootageDecoder::rememberFailure(const FootageItem& item, const media::FileStamp& stamp) {
    // Records outlive the items they name only until this many pile up; starting over then costs
    // one more read of each broken file.
    if (failedStills_.size() >= kFailedStillLimit) failedStills_.clear();
    failedStills_.insert_or_assign(item.id, FailedStill{item.path, stamp});
}

void FootageDecoder::keepStillsWithinBudget(const Uuid& newest) {
    while (stillBytes_ > limits_.stillBytes) {
        auto oldest = stills_.end();
        for (auto it = stills_.begin(); it != stills_.end(); ++it)
            if (it->first != newest && (oldest == stills_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == stills_.end()) return;
        stillBytes_ -= oldest->second.bytes;
        stills_.erase(oldest);
    }
}

void FootageDecoder::forget(const std::string& path) {
    std::erase_if(stills_, [&](const auto& entry) {
        if (entry.second.path != path) return false;
        stillBytes_ -= entry.second.bytes;
        return true;
    });
    std::erase_if(failedStills_, [&](const auto& entry) { return entry.second.path == path; });
    movies_.forget(path);
}

void FootageDecoder::forgetAll() {
    stills_.clear();
    stillBytes_ = 0;
    failedStills_.clear();
    movies_.clear();
}

void FootageDecoder::endFrame() { movies_.endRound(); }

std::optional<img::Image> FootageDecoder::movieFrame(const Layer& layer, const FootageItem& item, double time,
                                                     bool exact) {
    std::optional<img::Image> frame = videoFrame(item, time, exact);
    if (!frame || !layer.frameBlend.value_or(false)) return frame;
    // A frame time that is not a number counts as 0, as the extractor takes it.
    const double start = std::isnan(time) ? 0.0 : time;
    const std::optional<img::Image> next = videoFrame(item, start + framePeriod(item), exact);
    if (!next) return frame;
    return img::dissolve(*frame, *next, 0.5f);
}

}  // namespace kavren
