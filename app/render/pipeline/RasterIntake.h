#pragma once

// Drawn pictures (text, shapes, placeholders) entering the engine. A layer's raster is often far
// larger than what is drawn on it (a shape raster has the composition's size), so only the
// rectangle that holds visible pixels is converted: everything downstream then works on that
// rectangle alone.

#include <QImage>

#include "app/engine/Image.h"

namespace kavren::pipeline {

// The picture as an engine image with extent (0, 0, width, height), the drawing upright: the
// same pixels as img::fromQImage, with the window cut to the pixels whose alpha is not zero. A
// null picture gives an empty image; a fully transparent one a transparent image of its size.
img::Image rasterImage(const QImage& picture);

}  // namespace kavren::pipeline
