#pragma once

#include <cstddef>
#include <cstdint>

// Conversions of 8-bit BGRA frames (bytes in memory order blue, green, red, alpha) on their way to
// an encoder.
namespace kavren::media {

// Straight alpha from premultiplied: each colour c becomes round(c · 255 / a), at most 255 (a
// colour above its alpha is clamped rather than wrapped); a fully transparent pixel becomes
// (0, 0, 0, 0). Alpha is kept. `src` and `dst` may be the same buffer.
void unpremultiplyBgra(const std::uint8_t* src, std::uint8_t* dst, std::size_t pixelCount);

// The plain arithmetic that `unpremultiplyBgra` must match exactly.
std::uint8_t unpremultipliedChannel(std::uint8_t colour, std::uint8_t alpha);

// Copies a width × height frame into a paddedWidth × paddedHeight buffer (each at least the
// frame's), repeating the last column and row into the extra pixels so that chroma subsampling
// at the edge sees the frame's own colours. With `unpremultiply`, the copy is straight alpha.
void copyFramePadded(const std::uint8_t* src, std::ptrdiff_t srcStride, int width, int height, std::uint8_t* dst,
                     std::ptrdiff_t dstStride, int paddedWidth, int paddedHeight, bool unpremultiply);

}  // namespace kavren::media
