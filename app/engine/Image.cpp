/*
 * Rectangles come in two kinds: integer pixel ranges, half-open, with coordinates held to
 * ±kWorldLimit, and double extents; every empty result is normalised to the default rectangle. An
 * Image is a view: an extent, a pixel window inside it, and either a shared pooled block (base_ at
 * the window's top left, stride_ in floats, four floats per pixel) or one colour. Views (crop,
 * shift) move base_ within the same block; ImageWriter allocates or takes over a block, is written
 * row by row and becomes an Image with finish. readRow and materialize read any image as rows,
 * transparent outside its data.
 */
#include "app/engine/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/engine/BufferPool.h"
#include "app/engine/Parallel.h"

namespace kavren::img {

// ---- Rectangles ---------------------------------------------------------------------------

bool IRect::contains(const IRect& o) const {
    // An empty rectangle lies in every rectangle, even an empty one.
    return o.isEmpty() || (o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1);
}

IRect IRect::intersected(const IRect& o) const {
    // Empty intersections become IRect{} so that all empties compare equal.
    IRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.isEmpty() ? IRect{} : r;
}

IRect IRect::united(const IRect& o) const {
    if (isEmpty()) return o.isEmpty() ? IRect{} : o;
    if (o.isEmpty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {

// Sums are formed in 64 bits and held to the world limit, so growing or moving a rectangle never
// overflows int.
int saturate(std::int64_t v) { return int(std::clamp<std::int64_t>(v, -kWorldLimit, kWorldLimit)); }

// The negated comparisons send NaN to −kWorldLimit and infinities to the nearest limit before the
// int conversion.
int coordOf(double v) {
    if (!(v > -kWorldLimit)) return -kWorldLimit;
    if (!(v < kWorldLimit)) return kWorldLimit;
    return int(v);
}

}  // namespace

// Negative dx or dy shrink the rectangle; one shrunk past nothing becomes empty.
IRect IRect::grown(int dx, int dy) const {
    if (isEmpty()) return {};
    IRect r{saturate(std::int64_t{x0} - dx), saturate(std::int64_t{y0} - dy), saturate(std::int64_t{x1} + dx),
            saturate(std::int64_t{y1} + dy)};
    return r.isEmpty() ? IRect{} : r;
}

IRect IRect::translated(int dx, int dy) const {
    if (isEmpty()) return {};
    IRect r{saturate(std::int64_t{x0} + dx), saturate(std::int64_t{y0} + dy), saturate(std::int64_t{x1} + dx),
            saturate(std::int64_t{y1} + dy)};
    return r.isEmpty() ? IRect{} : r;
}

Rect Rect::infinite() {
    const double inf = std::numeric_limits<double>::infinity();
    return {-inf, -inf, inf, inf};
}

// An empty rectangle counts as finite whatever its coordinates hold.
bool Rect::isFinite() const {
    return isEmpty() || (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1));
}

bool Rect::contains(const Rect& o) const {
    if (o.isEmpty()) return true;
    return !isEmpty() && o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1;
}

Rect Rect::intersected(const Rect& o) const {
    if (isEmpty() || o.isEmpty()) return {};
    Rect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.isEmpty() ? Rect{} : r;
}

Rect Rect::united(const Rect& o) const {
    if (isEmpty()) return o.isEmpty() ? Rect{} : o;
    if (o.isEmpty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// The pixels whose centres lie in the rectangle: [0.2, 3.7) gives ceil(−0.3) = 0 to ceil(3.2) = 4,
// pixels 0 … 3, whose centres 0.5 … 3.5 all lie in the range.
IRect pixelsOf(const Rect& r) {
    if (r.isEmpty()) return {};
    // Centre i + 0.5 lies in [x0, x1) exactly when ceil(x0 − 0.5) ≤ i < ceil(x1 − 0.5).
    IRect p{coordOf(std::ceil(r.x0 - 0.5)), coordOf(std::ceil(r.y0 - 0.5)), coordOf(std::ceil(r.x1 - 0.5)),
            coordOf(std::ceil(r.y1 - 0.5))};
    return p.isEmpty() ? IRect{} : p;
}

// ---- Pixel buffers ------------------------------------------------------------------------

class PixelBlock {
public:
    // The block comes from the shared pool and goes back to it when the last Image or writer
    // holding it lets go; copying is forbidden so it is given back exactly once. data() may be
    // null if the pool gave nothing.
    explicit PixelBlock(std::size_t floats) : block_(BufferPool::shared().take(floats * sizeof(float))) {}
    ~PixelBlock() { BufferPool::shared().give(block_); }
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    float* data() const { return static_cast<float*>(block_.data); }

private:
    BufferPool::Block block_;
};

// ---- Image --------------------------------------------------------------------------------

Image Image::constant(const Pixel& color, const Rect& extent) { return constant(color, extent, pixelsOf(extent)); }

// No block: the colour stands for every pixel of the window, which is cut to the extent's pixels.
Image Image::constant(const Pixel& color, const Rect& extent, const IRect& window) {
    Image im;
    if (extent.isEmpty()) return im;
    im.extent_ = extent;
    im.window_ = window.intersected(pixelsOf(extent));
    im.color_ = color;
    return im;
}

IRect Image::dataRect() const {
    // A constant transparent image holds no data at all.
    if (!block_ && color_ == Pixel{}) return {};
    return window_;
}

// Only two cases are proved uniform: r misses the data (transparent), or the image is a constant
// whose window covers r. A block of equal pixels still answers false.
bool Image::uniformOver(const IRect& r, Pixel* color) const {
    if (r.intersected(dataRect()).isEmpty()) {
        *color = Pixel{};
        return true;
    }
    if (!block_ && window_.contains(r)) {
        *color = color_;
        return true;
    }
    return false;
}

Pixel Image::at(int x, int y) const {
    if (!window_.contains(x, y)) return {};
    if (!block_) return color_;
    // Four floats per pixel, offset from the window's left edge.
    const float* p = row(y) + std::ptrdiff_t(x - window_.x0) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Image::isSameImage(const Image& o) const {
    if (!(extent_ == o.extent_ && window_ == o.window_ && block_ == o.block_ && base_ == o.base_)) return false;
    // Equal views of one block are the same image whatever color_ holds; constants must also share
    // the colour.
    return block_ || color_ == o.color_;
}

Image Image::withExtent(const Rect& extent) const {
    if (extent.isEmpty()) return {};
    Image out = *this;
    out.extent_ = extent;
    out.window_ = window_.intersected(pixelsOf(extent));
    if (!block_) return out;
    if (out.window_.isEmpty()) return transparent(extent);
    // base_ moves to the new window's top left; stride_ is unchanged since the rows stay in the
    // same buffer.
    out.base_ =
        base_ + std::ptrdiff_t(out.window_.y0 - window_.y0) * stride_ + std::ptrdiff_t(out.window_.x0 - window_.x0) * 4;
    return out;
}

Image Image::shifted(int dx, int dy) const {
    if (isEmpty()) return {};
    if (dx == 0 && dy == 0) return *this;
    Image out = *this;
    out.extent_ = extent_.translated(dx, dy);
    // The window moves with the pixels; only a part pushed past the world limit is dropped.
    // Held to ±2^30: a window moved that far lies wholly outside the world and is dropped.
    const auto move = [](int v, int d) {
        // The sums are formed in 64 bits so a large d cannot overflow.
        return int(std::clamp<std::int64_t>(std::int64_t{v} + d, -(1 << 30), 1 << 30));
    };
    const IRect moved{move(window_.x0, dx), move(window_.y0, dy), move(window_.x1, dx), move(window_.y1, dy)};
    out.window_ = moved.intersected(pixelsOf(out.extent_));
    if (!block_) return out;
    if (out.window_.isEmpty()) return transparent(out.extent_);
    // Offsets are taken from `moved`, whose top left is still the buffer's first pixel, not from
    // the old window.
    out.base_ =
        base_ + std::ptrdiff_t(out.window_.y0 - moved.y0) * stride_ + std::ptrdiff_t(out.window_.x0 - moved.x0) * 4;
    return out;
}

// ---- Writing ------------------------------------------------------------------------------

ImageWriter::ImageWriter(const IRect& window, const Rect& extent) : extent_(extent) {
    IRect w = window.intersected(pixelsOf(extent));
    if (w.isEmpty() || w.area() > kMaxPixels) return;
    // Rows start on 64-byte boundaries so that row kernels see aligned data.
    const std::ptrdiff_t stride = (std::ptrdiff_t(w.width()) * 4 + 15) & ~std::ptrdiff_t{15};
    auto block = std::make_shared<PixelBlock>(std::size_t(stride) * std::size_t(w.height()));
    // A failed allocation leaves the writer without a block; finish then gives a transparent
    // image.
    if (!block->data()) return;
    block_ = std::move(block);
    base_ = block_->data();
    stride_ = stride;
    window_ = w;
}

std::optional<ImageWriter> ImageWriter::reuse(Image& image, const Rect& extent) {
    // Takes the block over only when this image is its sole holder and the new extent's pixels
    // cover the window, so no other view can see the writes; the image is left empty.
    if (!image.block_ || image.block_.use_count() != 1 || !pixelsOf(extent).contains(image.window_))
        return std::nullopt;
    ImageWriter w;
    w.block_ = std::const_pointer_cast<PixelBlock>(std::move(image.block_));
    w.base_ = const_cast<float*>(image.base_);
    w.stride_ = image.stride_;
    w.extent_ = extent;
    w.window_ = image.window_;
    image = Image{};
    return w;
}

Image ImageWriter::finish() && {
    // A writer that never got a block yields a transparent image of the extent.
    if (!block_) return Image::transparent(extent_);
    Image im;
    im.block_ = std::move(block_);
    im.base_ = base_;
    im.stride_ = stride_;
    im.extent_ = extent_;
    im.window_ = window_;
    return im;
}

// ---- Reading ------------------------------------------------------------------------------

const float* readRow(const Image& image, int y, int x0, int x1, float* scratch) {
    // A row fully inside a block's window is returned in place. Otherwise scratch, which must hold
    // (x1 − x0)·4 floats, is filled: zeros outside the data, the constant colour or the copied
    // pixels inside.
    const IRect& w = image.window();
    if (!image.isConstant() && y >= w.y0 && y < w.y1 && x0 >= w.x0 && x1 <= w.x1)
        return image.row(y) + std::ptrdiff_t(x0 - w.x0) * 4;
    const std::size_t n = std::size_t(std::max(x1 - x0, 0)) * 4;
    const IRect data = image.dataRect();
    if (y < data.y0 || y >= data.y1 || x1 <= data.x0 || x0 >= data.x1) {
        std::fill_n(scratch, n, 0.0f);
        return scratch;
    }
    const int a = std::max(x0, data.x0), b = std::min(x1, data.x1);
    std::fill_n(scratch, std::size_t(a - x0) * 4, 0.0f);
    float* mid = scratch + std::ptrdiff_t(a - x0) * 4;
    if (image.isConstant()) {
        // Doubling copies: the library's large copies store faster than a loop of pixel stores.
        const Pixel c = image.constantColor();
        const std::size_t count = std::size_t(b - a);
        if (count > 0) std::memcpy(mid, &c, sizeof(Pixel));
        // Each copy doubles the filled run: for 5 pixels, copies of 1, 2 and 1 pixels after the
        // first.
        for (std::size_t done = 1; done < count;) {
            const std::size_t more = std::min(done, count - done);
            std::memcpy(mid + done * 4, mid, more * sizeof(Pixel));
            done += more;
        }
        mid += count * 4;
    } else {
        std::memcpy(mid, image.row(y) + std::ptrdiff_t(a - w.x0) * 4, std::size_t(b - a) * 4 * sizeof(float));
        mid += std::ptrdiff_t(b - a) * 4;
    }
    std::fill_n(mid, std::size_t(x1 - b) * 4, 0.0f);
    return scratch;
}

// readRow is handed the writer's row as scratch, so it either fills that row itself (src == dst)
// or returns a pointer into the source's block, which is then copied. A window that cannot be
// allocated gives a transparent image.
Image materialize(const Image& image, const IRect& window) {
    ImageWriter out(window, image.extent());
    const IRect w = out.window();
    parallelRows(w.y0, w.y1, w.width(), [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            float* dst = out.row(y);
            const float* src = readRow(image, y, w.x0, w.x1, dst);
            if (src != dst) std::memcpy(dst, src, std::size_t(w.width()) * 4 * sizeof(float));
        }
    });
    return std::move(out).finish();
}

}  // namespace kavren::img
