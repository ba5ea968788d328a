/*
 * Keeps one drawn picture per layer and returns it while the requested frame equals the kept one;
 * otherwise it redraws through the callback. picture stamps entries with the current frame count,
 * endFrame advances that count and drops idle entries, and drop keeps bytes_ equal to the sum of
 * the kept sizes.
 */
#include "app/render/pipeline/ShapeRasterCache.h"

#include <algorithm>
#include <utility>

namespace kavren {

std::optional<img::Image> ShapeRasterCache::picture(const Uuid& layer, Raster::ShapeFrame frame, const Draw& draw) {
    const auto it = kept_.find(layer);
    if (it != kept_.end()) {
        if (it->second.frame == frame) {
            it->second.used = frame_;
            return it->second.image;
        }
        drop(it);
    }
    std::optional<img::Image> image = draw(frame);
    if (!image) return image;
    const std::size_t bytes = image->isConstant() ? 0 : std::size_t(image->window().area()) * sizeof(img::Pixel);
    // A picture larger than the whole budget is returned without being kept. Otherwise the loop
    // below stops at the latest once the map is empty, so min_element always finds an entry.
    if (bytes > budget_) return image;
    while (bytes_ + bytes > budget_) {
        const auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                             [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        drop(oldest);
    }
    kept_.emplace(layer, Kept{std::move(frame), *image, bytes, frame_});
    bytes_ += bytes;
    return image;
}

void ShapeRasterCache::endFrame() {
    ++frame_;
    for (auto it = kept_.begin(); it != kept_.end();) {
        const auto next = std::next(it);
        // E.g. used 3 and frame_ 12: 9 > 8, so the entry is dropped.
        if (frame_ - it->second.used > kIdleFrames) drop(it);
        it = next;
    }
}

void ShapeRasterCache::clear() {
    kept_.clear();
    bytes_ = 0;
}

void ShapeRasterCache::drop(std::map<Uuid, Kept>::iterator it) {
    bytes_ -= it->second.bytes;
    kept_.erase(it);
}

}  // namespace kavren
