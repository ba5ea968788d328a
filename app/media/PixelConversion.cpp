/*
 * Prepares 8-bit BGRA frames for an encoder. unpremultipliedChannel holds the exact arithmetic for
 * turning premultiplied alpha into straight alpha. A 64 KB table caches its answer for all 65,536
 * alpha and colour pairs, so unpremultiplyBgra does three lookups per pixel instead of three
 * divisions. copyFramePadded works row by row, either copying or unpremultiplying, then repeats
 * the last column and row into the padding.
 */
#include "app/media/PixelConversion.h"

#include <array>
#include <cstring>

namespace kavren::media {

namespace {

// All 256 × 256 answers, indexed [alpha][colour]: 64 KB, built once, exact by construction.
const std::array<std::uint8_t, 256 * 256>& unpremultiplyTable() {
    // This is built on the first call. C++ initialises a function-local static exactly once, even
    // when the first calls run concurrently.
    static const auto table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[static_cast<std::size_t>(a) * 256 + static_cast<std::size_t>(c)] =
                    unpremultipliedChannel(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a));
        return t;
    }();
    return table;
}

}  // namespace

std::uint8_t unpremultipliedChannel(std::uint8_t colour, std::uint8_t alpha) {
    if (alpha == 0) return 0;
    // Adding alpha/2 makes the division round to nearest. For example, colour 100 at alpha 128
    // gives (25500 + 64) / 128 = 199. Colour 200 at alpha 100 gives 510, which is clamped to 255.
    const unsigned value = (colour * 255u + alpha / 2u) / alpha;
    return static_cast<std::uint8_t>(value > 255u ? 255u : value);
}

void unpremultiplyBgra(const std::uint8_t* src, std::uint8_t* dst, std::size_t pixelCount) {
    const auto& table = unpremultiplyTable();
    for (std::size_t i = 0; i < pixelCount; ++i, src += 4, dst += 4) {
        const std::uint8_t a = src[3];
        // Opaque pixels skip the table, which would return each colour unchanged anyway: (c·255 +
        // 127) / 255 = c. When converting in place, the pixel is already right.
        if (a == 255) {
            if (dst != src) std::memcpy(dst, src, 4);
            continue;
        }
        // The table row for this alpha. Row 0 is all zeros, so a fully transparent pixel's colours
        // become 0.
        const std::uint8_t* row = table.data() + static_cast<std::size_t>(a) * 256;
        dst[0] = row[src[0]];
        dst[1] = row[src[1]];
        dst[2] = row[src[2]];
        dst[3] = a;
    }
}

void copyFramePadded(const std::uint8_t* src, std::ptrdiff_t srcStride, int width, int height, std::uint8_t* dst,
                     std::ptrdiff_t dstStride, int paddedWidth, int paddedHeight, bool unpremultiply) {
    // With no rows or columns there is no edge to repeat, so the destination is left untouched.
    if (width <= 0 || height <= 0) return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < paddedHeight; ++y) {
        // Rows past the frame reread its last source row. For example, with height 1079 padded to
        // 1080, output row 1079 repeats source row 1078.
        const std::uint8_t* in = src + static_cast<std::ptrdiff_t>(y < height ? y : height - 1) * srcStride;
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstStride;
        if (unpremultiply)
            unpremultiplyBgra(in, out, static_cast<std::size_t>(width));
        else
            std::memcpy(out, in, rowBytes);
        // Padding columns copy the last pixel already written to the output. After
        // unpremultiplying, the padding therefore matches the converted edge. The early return
        // guarantees width − 1 is at least 0.
        for (int x = width; x < paddedWidth; ++x) std::memcpy(out + x * 4, out + (width - 1) * 4, 4);
    }
}

}  // namespace kavren::media
