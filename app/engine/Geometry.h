#pragma once

// Geometric operations: cropping, moving and resampling. Resampling is inverse-mapped and bilinear
// between pixel centres, so moving by whole pixels copies nothing (the result shares the buffer)
// and the identity changes nothing. Outside the source the resampled image is transparent.

#include <optional>

#include "app/engine/Image.h"
#include "app/engine/Resample.h"
#include "model/core/Values.h"

namespace kavren::img {

// A 2D affine map of engine space: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise on screen (the engine's y points up).
    static Affine rotation(double radians);
    // This map first, then `next`.
    Affine then(const Affine& next) const;
    // Absent when singular (|determinant| below 1e-12) or not finite.
    std::optional<Affine> inverted() const;
    Vec2 map(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend bool operator==(const Affine&, const Affine&) = default;
};

// The image cut to `rect`: the same buffer, a smaller extent. A rect that holds the whole extent
// returns the same image.
Image crop(const Image& image, const Rect& rect);

// The image moved by (dx, dy). Whole-pixel moves (within 1e-9) are views; others resample. Not
// finite: an empty image.
Image translate(const Image& image, double dx, double dy, const Rect& region = Rect::infinite());

// The image mapped by `m`. Extent: the bounding box of the mapped extent, cut to the region. A
// singular or non-finite map gives an empty image; the identity gives the same image (cut).
Image transform(const Image& image, const Affine& m, const Rect& region = Rect::infinite());

// Four corners in engine space (y up).
struct Corners {
    Vec2 topLeft, topRight, bottomRight, bottomLeft;
};

// The image's extent mapped by the projective map that takes its corners (top left = (x0, y1), and
// so on) to `corners`. Extent: the corners' bounding box, cut to the region. An empty or infinite
// source extent, a corner that is not finite, a quad of no area, or one that is not convex (no
// projection of a rectangle) gives an empty image. Corners that are the extent's own corners moved
// by whole pixels give the same pixels without resampling.
Image cornerPin(const Image& image, const Corners& corners, const Rect& region = Rect::infinite());

// cornerPin up to its resampling: either its result (`done`), or the source to be read through
// `inverse` over `window` of `extent` (resample), for callers that make the rows themselves.
struct CornerPinPlan {
    std::optional<Image> done;
    Mat3 inverse{};
    Rect extent;
    IRect window;
};
CornerPinPlan planCornerPin(const Image& image, const Corners& corners, const Rect& region);

}  // namespace kavren::img
