#pragma once

// Where pixels enter and leave the engine. Outside it colours are 8-bit sRGB-encoded, rows run
// top to bottom, and alpha is 8-bit; inside they are linear premultiplied floats with y up
// (Image.h). Conversions happen only here.

#include <cstddef>
#include <cstdint>

#include <QImage>

#include "app/engine/Image.h"
#include "model/core/Values.h"

namespace kavren::img {

// The sRGB transfer curve, extended to all reals by mirroring about 0 (so extended-range colours
// survive a round trip).
float srgbToLinear(float encoded);
float linearToSrgb(float linear);

// An sRGB-encoded colour as an engine pixel: linear, premultiplied, alpha clamped to [0, 1] (a NaN
// alpha counts as 0). Colour channels are not clamped.
Pixel linearColor(const RGBA& color);

enum class ByteOrder { rgba, bgra };
enum class AlphaMode {
    premultiplied,  // colour bytes already multiplied by alpha (what QPainter draws)
    straight,       // colour bytes independent of alpha
    opaque          // the alpha byte is ignored and taken as 255
};

// An 8-bit sRGB picture, top row first, as an image with extent (0, 0, width, height). Null data,
// sizes below 1 or a row pitch shorter than a row give an empty image.
Image fromSrgb8(const std::uint8_t* data, int width, int height, std::ptrdiff_t bytesPerLine, ByteOrder order,
                AlphaMode alpha);
// The same by the per-pixel formula, which the table-driven rows above must match bit for bit.
Image fromSrgb8Reference(const std::uint8_t* data, int width, int height, std::ptrdiff_t bytesPerLine, ByteOrder order,
                         AlphaMode alpha);
// Any QImage. 16-bit and floating-point formats are read at their own precision (16-bit values
// through a 65536-entry curve, floats through the extended curve); other formats are converted to
// 8-bit RGBA first. A null image gives an empty image.
Image fromQImage(const QImage& image);

// Writes the pixels of `area` as premultiplied 8-bit sRGB BGRA, top row first: colour clamped to
// [0, α] and alpha to [0, 1] before encoding. `dst` holds area.height() rows of `bytesPerLine`.
void toBgra8(const Image& image, const IRect& area, std::uint8_t* dst, std::ptrdiff_t bytesPerLine);
// The pixels of `area` as a QImage in Format_ARGB32_Premultiplied, top row first. An empty area
// gives a null QImage.
QImage toQImage(const Image& image, const IRect& area);

// One linear value in [0, 1] to its 8-bit sRGB code (clamped outside), rounded to nearest.
// The table-driven form and the plain formula it must match exactly.
std::uint8_t encodeSrgb8(float linear);
std::uint8_t encodeSrgb8Reference(float linear);

// One premultiplied linear pixel to premultiplied 8-bit sRGB (r, g, b, a), by the plain formula;
// the reference for the conversions above.
void encodePixelReference(const Pixel& p, std::uint8_t out[4]);

}  // namespace kavren::img
