#pragma once

// Drawn pictures (text, shapes, placeholders) entering the engine. A layer's raster is often far
// larger than what is drawn on it (a shape raster has the composition's size), so only the
// rectangle that holds visible pixels is converted: everything downstream then works on that
// rectangle alone.

#include <cstdint>

#include <QImage>
#include <QRect>

#include "app/engine/Image.h"

namespace kavren::pipeline {

// The picture as an engine image with extent (0, 0, width, height), the drawing upright: the
// same pixels as img::fromQImage, with the window cut to the pixels whose alpha is not zero. A
// null picture gives an empty image; a fully transparent one a transparent image of its size.
// `touched`, when given, receives the picture's rectangle (top row first) outside which every
// byte is zero (the whole picture for layouts not read in place; an empty one for a blank one).
img::Image rasterImage(const QImage& picture, QRect* touched = nullptr);

// One row of four-byte pixels whose fourth byte is alpha: [inkFirst, inkLast)
// holds every pixel with non-zero alpha, [usedFirst, usedLast) every non-zero word. An empty span
// is (width, 0).
struct RowSpans {
    int inkFirst, inkLast, usedFirst, usedLast;
    bool operator==(const RowSpans&) const = default;
};
RowSpans scanRow(const std::uint8_t* row, int width);
// The same pixel by pixel; the reference for the chunked scan above.
RowSpans scanRowReference(const std::uint8_t* row, int width);

}  // namespace kavren::pipeline
