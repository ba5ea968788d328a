// 8-bit sRGB pictures into the engine: the per-pixel formula (the reference) and the table built
// from it, read row by row (AVX2 at run time).

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "app/engine/CpuFeatures.h"
#include "app/engine/Parallel.h"
#include "app/engine/Srgb.h"
#include "app/engine/SrgbDecodeTable.h"

namespace kavren::img {

namespace {

using srgb::decodeCurve;

// Built on the first call by C++'s one-time static initialisation: entry i is decodeCurve(i / 255)
// as a float.
const std::array<float, 256>& curveTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[std::size_t(i)] = float(decodeCurve(i / 255.0));
        return t;
    }();
    return table;
}

// One pixel by the formula: colour bytes r, g, b (in that order) and alpha byte A.
void decodePixel(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A, AlphaMode alpha, float* dst) {
    const std::array<float, 256>& lut = curveTable();
    // Opaque pictures ignore the alpha byte altogether.
    if (alpha == AlphaMode::opaque) A = 255;
    if (A == 255) {
        dst[0] = lut[R], dst[1] = lut[G], dst[2] = lut[B], dst[3] = 1.0f;
    } else if (A == 0) {
        // Full transparency gives zero on every channel, whatever the colour bytes hold.
        dst[0] = dst[1] = dst[2] = dst[3] = 0.0f;
    } else if (alpha == AlphaMode::straight) {
        const float a = A / 255.0f;
        dst[0] = lut[R] * a, dst[1] = lut[G] * a, dst[2] = lut[B] * a, dst[3] = a;
    } else {
        // Premultiplied bytes are divided by alpha (capped at 1), decoded, and multiplied by alpha
        // again, all in double. For example, A = 128 and c = 200 gives min(200/128, 1) = 1, so the
        // output is decodeCurve(1) · 128/255.
        const double a = A / 255.0;
        const auto lin = [&](std::uint8_t c) { return float(decodeCurve(std::min(double(c) / A, 1.0)) * a); };
        dst[0] = lin(R), dst[1] = lin(G), dst[2] = lin(B), dst[3] = float(a);
    }
}

// The formula's outputs for every (alpha, byte) pair. Opaque pictures read the premultiplied
// table with alpha forced to 255, whose row is the same.
std::vector<float> buildTable(AlphaMode alpha) {
    // Only the red output is stored, since each colour output depends on its own byte and alpha
    // alone. The alpha entry is written once per alpha row, when c is 0.
    std::vector<float> t(static_cast<std::size_t>(srgb::kDecodeEntries));
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            float px[4];
            decodePixel(std::uint8_t(c), 0, 0, std::uint8_t(a), alpha, px);
            t[std::size_t(a * 256 + c)] = px[0];
            if (c == 0) t[std::size_t(srgb::kAlphaEntries + a)] = px[3];
        }
    }
    return t;
}

template <class Row>
Image decodePicture(const std::uint8_t* data, int width, int height, std::ptrdiff_t bytesPerLine, Row&& row) {
    // Null data, an empty size, or a line shorter than width · 4 bytes gives an empty Image.
    if (!data || width < 1 || height < 1 || bytesPerLine < std::ptrdiff_t(width) * 4) return {};
    ImageWriter writer(IRect{0, 0, width, height}, Rect::xywh(0, 0, width, height));
    if (writer.window().isEmpty()) return Image::transparent(Rect::xywh(0, 0, width, height));
    parallelRows(0, height, width, [&](int ya, int yb) {
        // Output row y reads source line height − 1 − y, so the source's last line becomes row 0.
        for (int y = ya; y < yb; ++y) row(data + std::ptrdiff_t(height - 1 - y) * bytesPerLine, writer.row(y));
    });
    return std::move(writer).finish();
}

}  // namespace

const float* srgb::decodeTable(bool straight) {
    static const std::vector<float> premultiplied = buildTable(AlphaMode::premultiplied);
    static const std::vector<float> straightAlpha = buildTable(AlphaMode::straight);
    // Both tables are built on the first call, whichever one is asked for.
    return straight ? straightAlpha.data() : premultiplied.data();
}

void srgb::decodeRunBaseline(const float* t, const std::uint8_t* src, float* dst, int n, bool swapRB, bool opaque) {
    const int ri = swapRB ? 2 : 0, bi = 2 - ri;
    for (int x = 0; x < n; ++x, src += 4, dst += 4) {
        // row = A · 256 selects the alpha row; for A = 128 and colour byte 10 the index is 32778.
        const unsigned A = opaque ? 255u : src[3], row = A << 8;
        dst[0] = t[row | src[ri]];
        dst[1] = t[row | src[1]];
        dst[2] = t[row | src[bi]];
        dst[3] = t[srgb::kAlphaEntries + int(A)];
    }
}

Image fromSrgb8Reference(const std::uint8_t* data, int width, int height, std::ptrdiff_t bytesPerLine, ByteOrder order,
                         AlphaMode alpha) {
    // In BGRA order blue is byte 0, so red is read from byte 2.
    const int ri = order == ByteOrder::rgba ? 0 : 2, bi = 2 - ri;
    return decodePicture(data, width, height, bytesPerLine, [&](const std::uint8_t* src, float* dst) {
        for (int x = 0; x < width; ++x, src += 4, dst += 4) decodePixel(src[ri], src[1], src[bi], src[3], alpha, dst);
    });
}

Image fromSrgb8(const std::uint8_t* data, int width, int height, std::ptrdiff_t bytesPerLine, ByteOrder order,
                AlphaMode alpha) {
    const float* t = srgb::decodeTable(alpha == AlphaMode::straight);
    const bool swapRB = order == ByteOrder::bgra, opaque = alpha == AlphaMode::opaque;
    // Chosen once per picture by a run-time processor check; both routines index the same table.
    const auto run = hasAvx2() ? srgb::decodeRunAvx2 : srgb::decodeRunBaseline;
    return decodePicture(data, width, height, bytesPerLine,
                         [&](const std::uint8_t* src, float* dst) { run(t, src, dst, width, swapRB, opaque); });
}

}  // namespace kavren::img
