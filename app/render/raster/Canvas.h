#pragma once

// The raster canvas that every 2D drawing of the renderer is made on: an 8-bit sRGB bitmap with
// premultiplied alpha, cleared to transparent, painted antialiased with QPainter in y-down pixel
// coordinates (origin at the top-left corner of the top-left pixel, one unit per pixel). Text,
// shapes, masks and particles all draw through `draw`, so they share one format and one size rule.
// Every call owns its canvas (drawAndTake's is its thread's alone), so drawings may run on any
// thread.

#include <functional>
#include <optional>

#include <QImage>

#include "app/engine/Image.h"

class QPainter;

namespace kavren::Raster {

// The largest side a canvas may have. A larger or non-finite size is a bitmap that cannot be made:
// refused before anything is allocated.
inline constexpr int kMaxCanvasSide = 32768;

// The drawing step of a canvas: it receives a painter that is already set up (antialiasing, smooth
// image transforms, identity transform) and must leave it balanced (every save restored).
using DrawStep = std::function<void(QPainter&)>;

// A pixel side from a size in pixels: rounded half away from zero and floored at `minimum`. Nothing
// when the size is NaN, infinite, or rounds above kMaxCanvasSide.
std::optional<int> canvasSide(double size, int minimum = 1);

// W = max(1, width), H = max(1, height); nothing when a side exceeds kMaxCanvasSide or the area
// exceeds what the engine materialises at once (img::kMaxPixels).
std::optional<QSize> canvasSize(int width, int height);

// A W × H canvas (QImage::Format_ARGB32_Premultiplied, sRGB, top row first) after `step` drew on
// it. Nothing when the size is refused or the bitmap cannot be allocated. A null step leaves the
// canvas transparent.
std::optional<QImage> draw(int width, int height, const DrawStep& step);

// What a canvas becomes in the engine. `take` also sets `touched` to the canvas's rectangle (top
// row first) outside which the drawing left every byte zero; it starts as the whole canvas.
using TakeStep = std::function<img::Image(const QImage& canvas, QRect& touched)>;

// The image `take` makes of the canvas `draw` would give, drawn on a canvas the calling thread
// keeps for its next drawing, so that only what the last drawing touched is cleared and no fresh
// bitmap is faulted in. `take` must not keep the canvas (a kept one is let go, never reused).
// Nothing when `draw` would give nothing.
std::optional<img::Image> drawAndTake(int width, int height, const DrawStep& step, const TakeStep& take);

// The canvas as an engine image: extent (0, 0, W, H), linear light, y up (the top row of the
// drawing becomes the row y = H − 1). Nothing when `draw` gives nothing.
std::optional<img::Image> drawImage(int width, int height, const DrawStep& step);

// A canvas (any QImage) brought into the engine the same way; nothing for a null image.
std::optional<img::Image> toEngineImage(const QImage& canvas);

}  // namespace kavren::Raster
