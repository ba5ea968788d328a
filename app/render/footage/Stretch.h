#pragma once

// Stretching a picture to a raster of another size, for footage shown on a layer whose raster size
// differs from the file's.

#include "app/engine/Image.h"

namespace kavren::img {

// The image's extent mapped onto (0, 0, width, height), each axis scaled on its own (no
// letterboxing), cut to the region. Bilinear between pixel centres like img::transform, except at
// the border: reads beyond the outermost pixel centres take the edge pixel instead of
// transparency, so an opaque picture stays opaque to its edges when enlarged. A reduction by more
// than two skips source pixels (no prefiltering), as a transform would; footage is normally shown
// near its own size. Sizes below 1, an empty or infinite source extent give an empty image; a
// result over kMaxPixels is transparent. The same size at the origin returns the image itself.
Image stretchToSize(const Image& image, int width, int height, const Rect& region = Rect::infinite());

// The plain per-pixel form of stretchToSize, through Image::at; the reference for tests.
Image stretchToSizeReference(const Image& image, int width, int height);

}  // namespace kavren::img
