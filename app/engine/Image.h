#pragma once

// The engine's image: an immutable value of premultiplied, linear-light float RGBA pixels.
//
// Contract, relied on by every operation and by every caller:
//
// * Coordinates are the engine's: origin at the bottom left, y pointing up. Pixel (i, j) covers the
//   square [i, i+1) × [j, j+1); its centre is (i + 0.5, j + 0.5). Row j of a buffer lies above row
//   j − 1. Rasters drawn y-down (QPainter, decoded frames) are flipped when they come in and flipped
//   back when they leave (Srgb.h).
// * Colour is linear light with sRGB primaries, premultiplied by alpha, 32-bit float per channel,
//   in the order r, g, b, a. Colour may leave [0, 1] (extended range); alpha stays within [0, 1].
// * The extent is a rectangle of composition space and may be fractional or infinite. A pixel
//   belongs to the image when its centre lies in the extent (left and bottom edges inclusive, right
//   and top exclusive); `pixels()` is that set. Outside the extent the image is transparent.
// * The window is the part of `pixels()` that holds content: either a shared buffer or one constant
//   colour. Pixels of the extent outside the window are transparent (0, 0, 0, 0). So padding or
//   cropping an image changes only its extent and window, never its pixels.
// * An Image is a cheap handle: copies share one buffer, which nobody writes after it is made, so
//   images may be read from any thread. The buffer lives as long as its last handle, then goes
//   back to a pool for the next frame. "The same image" means the same buffer, window and extent
//   (`isSameImage`): no copy, no work. Constant images (solids, transparent backgrounds, infinite
//   colours) have no buffer at all, and are never materialised whole.
// * Nothing here throws. An allocation that fails yields a transparent image of the same extent.
//
// Operations on images (one family per header: Compositing, BlendModes, Geometry, Colour,
// GaussianBlur, DirectionalBlur; conversions in Srgb) keep one shape, described in PixelOps.h.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace kavren::img {

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Pixel coordinates beyond ±kWorldLimit are never addressed; infinite extents are held to it.
inline constexpr int kWorldLimit = 1 << 24;
// No operation materialises more pixels than this at once (a 16384 × 16384 frame). A request for
// more gives a transparent result rather than exhausting memory; callers pass the region they need.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// A half-open rectangle of pixel indices [x0, x1) × [y0, y1).
struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int width() const { return x1 > x0 ? x1 - x0 : 0; }
    int height() const { return y1 > y0 ? y1 - y0 : 0; }
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const { return std::int64_t{width()} * height(); }
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool contains(const IRect& o) const;  // an empty rect is contained everywhere
    IRect intersected(const IRect& o) const;
    IRect united(const IRect& o) const;  // bounding box; an empty operand is ignored
    IRect grown(int dx, int dy) const;   // saturating at the world limit
    IRect translated(int dx, int dy) const;
    friend bool operator==(const IRect&, const IRect&) = default;
};

// A rectangle of composition space, y up, from (x0, y0) to (x1, y1). Sides may be infinite. Any
// rectangle whose sides are not strictly ordered (or are NaN) is empty.
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static Rect xywh(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }
    static Rect infinite();
    static Rect null() { return {}; }
    static Rect of(const IRect& r) { return {double(r.x0), double(r.y0), double(r.x1), double(r.y1)}; }

    double width() const { return isEmpty() ? 0 : x1 - x0; }
    double height() const { return isEmpty() ? 0 : y1 - y0; }
    bool isEmpty() const { return !(x1 > x0 && y1 > y0); }
    bool isFinite() const;  // all four sides finite (an empty rect counts as finite)
    bool contains(const Rect& o) const;
    Rect intersected(const Rect& o) const;
    Rect united(const Rect& o) const;
    Rect translated(double dx, double dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The pixels whose centres lie in `r`, held to the world limit.
IRect pixelsOf(const Rect& r);

class PixelBlock;

class Image {
public:
    Image() = default;  // empty: no extent, no pixels

    // `color` (premultiplied linear) over every pixel of `extent`: no buffer is made.
    static Image constant(const Pixel& color, const Rect& extent);
    // `color` over `window` (cut to the extent's pixels), transparent over the rest of the extent.
    static Image constant(const Pixel& color, const Rect& extent, const IRect& window);
    static Image transparent(const Rect& extent) { return constant(Pixel{}, extent); }

    const Rect& extent() const { return extent_; }
    IRect pixels() const { return pixelsOf(extent_); }
    const IRect& window() const { return window_; }
    bool isEmpty() const { return extent_.isEmpty(); }
    bool isConstant() const { return !block_; }
    const Pixel& constantColor() const { return color_; }  // meaningful for constant images
    // Where pixels may differ from transparent: the window, or nothing for a clear constant.
    IRect dataRect() const;
    // Some colour every pixel of `r` has, when they all have the same one without reading a buffer.
    bool uniformOver(const IRect& r, Pixel* color) const;

    // Row `y` of the window (window().y0 ≤ y < window().y1) of a buffered image, starting at
    // window().x0: 4 floats per pixel. Null for constant images.
    const float* row(int y) const { return base_ ? base_ + std::ptrdiff_t(y - window_.y0) * stride_ : nullptr; }
    // One pixel anywhere (transparent outside the window). For tests and for sparse reads only.
    Pixel at(int x, int y) const;

    bool isSameImage(const Image& o) const;

    // The same pixels seen through another extent: the window is cut to the new extent's pixels
    // and nothing is copied. Growing the extent adds transparent pixels (the content of a
    // constant image stays where its window is).
    Image withExtent(const Rect& extent) const;
    // The same pixels moved by whole pixels: a view, nothing is copied.
    Image shifted(int dx, int dy) const;

private:
    friend class ImageWriter;
    std::shared_ptr<const PixelBlock> block_;
    const float* base_ = nullptr;  // pixel (window_.x0, window_.y0)
    std::ptrdiff_t stride_ = 0;    // floats from one row to the next
    Pixel color_;                  // constant images only
    Rect extent_;
    IRect window_;
};

// Makes a new buffered image. Every pixel of `window()` must be written before `finish()`: new
// buffers are reused and hold stale data. When the buffer cannot be had, the window is empty
// and `finish()` gives a transparent image of the extent.
class ImageWriter {
public:
    // The window is cut to the extent's pixels; a window over kMaxPixels is refused (empty).
    ImageWriter(const IRect& window, const Rect& extent);
    // Takes over the buffer of `image` to be changed in place, when the caller holds its only handle
    // (so nobody can see the change), it is buffered and its window lies within `extent`'s pixels.
    // The writer's window is the image's and its rows start out holding the image's pixels; the
    // image handle is emptied. Otherwise absent, and `image` is left as it was.
    static std::optional<ImageWriter> reuse(Image& image, const Rect& extent);

    const IRect& window() const { return window_; }
    float* row(int y) { return base_ + std::ptrdiff_t(y - window_.y0) * stride_; }
    std::ptrdiff_t stride() const { return stride_; }
    Image finish() &&;

private:
    ImageWriter() = default;
    std::shared_ptr<PixelBlock> block_;
    float* base_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    Rect extent_;
    IRect window_;
};

// Pixels [x0, x1) of row y of `image` as one contiguous run of 4·(x1 − x0) floats: a pointer into
// the image when the run lies inside its buffered window, otherwise `scratch` (room for the run)
// filled with the image's values, transparent outside its window.
const float* readRow(const Image& image, int y, int x0, int x1, float* scratch);

// A buffered copy of `image` over `window` (cut to its pixels), for callers that need plain rows.
Image materialize(const Image& image, const IRect& window);

}  // namespace kavren::img
