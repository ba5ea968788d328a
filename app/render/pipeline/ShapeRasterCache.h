#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "app/engine/Image.h"
#include "app/render/raster/Shape.h"
#include "model/core/Uuid.h"

namespace kavren {

// The last picture drawn for each shape layer, kept while the layer goes on drawing equal frames:
// a shape whose items, style and repeater hold still is drawn once however long it plays, while
// its layer may move, turn or fade. A frame that differs in anything (an animated value, an edit,
// another canvas size) is drawn anew and replaces the layer's picture.
//
// Bounded: a layer not drawn for `kIdleFrames` rendered frames is dropped, and the pictures kept
// stay within a byte budget (`kBudgetBytes` unless told) (the least recently used go first). Not thread-safe, as its renderer.
class ShapeRasterCache {
public:
    static constexpr std::uint64_t kIdleFrames = 8;
    static constexpr std::size_t kBudgetBytes = std::size_t{512} << 20;

    using Draw = std::function<std::optional<img::Image>(const Raster::ShapeFrame&)>;

    explicit ShapeRasterCache(std::size_t budgetBytes = kBudgetBytes) : budget_(budgetBytes) {}

    // The layer's picture of `frame`: the kept one when it was drawn from an equal frame, otherwise
    // what `draw` gives (kept unless absent: a canvas that could not be made is tried again).
    std::optional<img::Image> picture(const Uuid& layer, Raster::ShapeFrame frame, const Draw& draw);
    // Ends one rendered frame: layers idle for too long are dropped.
    void endFrame();
    void clear();

    std::size_t layerCount() const { return kept_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Kept {
        Raster::ShapeFrame frame;
        img::Image image;
        std::size_t bytes;
        std::uint64_t used;  // the frame it was last asked for in
    };
    void drop(std::map<Uuid, Kept>::iterator it);

    std::map<Uuid, Kept> kept_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace kavren
