#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "app/engine/Image.h"
#include "model/core/Uuid.h"

namespace kavren {

// The last picture drawn for each layer of one drawn kind (shape, text), kept while the layer goes
// on drawing equal frames: content that holds still is drawn once however long it plays, while its
// layer may move, turn or fade. `Frame` is everything the drawing depends on at one moment, its
// animated values evaluated, so that equal frames draw equal pixels; a frame that differs in
// anything (an animated value, an edit, another canvas size) is drawn anew and replaces the
// layer's picture.
//
// Bounded: a layer not drawn for `kIdleFrames` rendered frames is dropped, and the pictures kept
// stay within a byte budget (`kBudgetBytes` unless told; the least recently used go first). Not
// thread-safe, as its renderer.
template <class Frame>
class LayerRasterCache {
public:
    static constexpr std::uint64_t kIdleFrames = 8;
    static constexpr std::size_t kBudgetBytes = std::size_t{256} << 20;

    using Draw = std::function<std::optional<img::Image>(const Frame&)>;

    explicit LayerRasterCache(std::size_t budgetBytes = kBudgetBytes) : budget_(budgetBytes) {}

    // The layer's picture of `frame`: the kept one when it was drawn from an equal frame, otherwise
    // what `draw` gives (kept unless absent: a canvas that could not be made is tried again).
    std::optional<img::Image> picture(const Uuid& layer, Frame frame, const Draw& draw) {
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
        if (bytes > budget_) return image;
        while (bytes_ + bytes > budget_) {
            const auto oldest = std::min_element(
                kept_.begin(), kept_.end(), [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
            drop(oldest);
        }
        kept_.emplace(layer, Kept{std::move(frame), *image, bytes, frame_});
        bytes_ += bytes;
        return image;
    }

    // Ends one rendered frame: layers idle for too long are dropped.
    void endFrame() {
        ++frame_;
        for (auto it = kept_.begin(); it != kept_.end();) {
            const auto next = std::next(it);
            if (frame_ - it->second.used > kIdleFrames) drop(it);
            it = next;
        }
    }

    void clear() {
        kept_.clear();
        bytes_ = 0;
    }

    std::size_t layerCount() const { return kept_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Kept {
        Frame frame;
        img::Image image;
        std::size_t bytes;
        std::uint64_t used;  // the frame it was last asked for in
    };
    void drop(typename std::map<Uuid, Kept>::iterator it) {
        bytes_ -= it->second.bytes;
        kept_.erase(it);
    }

    std::map<Uuid, Kept> kept_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace kavren
