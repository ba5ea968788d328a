/*
 * Converts between 8-bit sRGB pixels, held in raw buffers or Qt images, and Images of
 * premultiplied linear floats. Decoding uses a 256-entry table of the sRGB curve. Encoding opaque
 * pixels uses a bucket table keyed by float bits, checked against exact per-code thresholds.
 * Partly transparent pixels are unpremultiplied, encoded and multiplied again in double. Byte rows
 * run top-down while Image rows are flipped, so row y reads or writes byte row height−1−y. The
 * *Reference functions compute the same codes straight from the formula, and encodeTable builds
 * itself from one of them.
 */
#include "app/render/Srgb.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include <QSysInfo>

#include "app/render/Parallel.h"

namespace kavren::img {

namespace {

// The piecewise sRGB curve is applied to |v| and its sign is restored, so negative values mirror
// the positive side. For example 0.5 decodes to about 0.214.
double decodeCurve(double v) {
    const double m = std::fabs(v);
    const double lin = m <= 0.04045 ? m / 12.92 : std::pow((m + 0.055) / 1.055, 2.4);
    return std::copysign(lin, v);
}

// The inverse of decodeCurve, so 0.214 encodes back to about 0.5.
double encodeCurve(double v) {
    const double m = std::fabs(v);
    const double enc = m <= 0.0031308 ? m * 12.92 : 1.055 * std::pow(m, 1.0 / 2.4) - 0.055;
    return std::copysign(enc, v);
}

const std::array<float, 256>& decodeTable() {
    // Built once, on the first call, by a function-local static.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[std::size_t(i)] = float(decodeCurve(i / 255.0));
        return t;
    }();
    return table;
}

// The 8-bit encoder by table: the float's exponent and top 7 mantissa bits pick a bucket whose
// first code is stored; the exact rounding thresholds then settle the (at most one) step within it.
// Every linear value below 2^-13 encodes to 0.
constexpr float kSmallest = 0x1p-13f;
// Keeping 7 mantissa bits gives 128 buckets per power of two. Thirteen powers span [2^-13, 1), and
// the extra entry is the bucket of 1.0 itself.
constexpr int kMantissaShift = 23 - 7;
constexpr int kBuckets = 13 * 128 + 1;

struct EncodeTable {
    std::array<std::uint8_t, kBuckets> base{};
    std::array<float, 256> threshold{};  // smallest value that encodes above code c
};

const EncodeTable& encodeTable() {
    static const EncodeTable table = [] {
        EncodeTable t;
        for (int c = 0; c < 255; ++c) {
            std::uint32_t lo = 0, hi = std::bit_cast<std::uint32_t>(1.0f);
            // For non-negative floats the order of the bit patterns matches the order of the
            // values, so bisecting the integers bisects the floats. This relies on
            // encodeSrgb8Reference never decreasing. hi starts at 1.0, which encodes to 255 > c.
            while (lo < hi) {  // first float in [0, 1] whose code exceeds c
                const std::uint32_t mid = lo + (hi - lo) / 2;
                if (encodeSrgb8Reference(std::bit_cast<float>(mid)) > c)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            t.threshold[std::size_t(c)] = std::bit_cast<float>(lo);
        }
        // Stops the search loop in encodeSrgb8 at code 255.
        t.threshold[255] = std::numeric_limits<float>::infinity();
        const std::uint32_t first = std::bit_cast<std::uint32_t>(kSmallest);
        // Each bucket stores the code of its lowest float.
        for (int i = 0; i < kBuckets; ++i)
            t.base[std::size_t(i)] =
                encodeSrgb8Reference(std::bit_cast<float>(first + (std::uint32_t(i) << kMantissaShift)));
        return t;
    }();
    return table;
}

// Rounds half up and clamps: 0.5 gives floor(128.0) = 128.
std::uint8_t toByte(double v) { return std::uint8_t(std::clamp(std::floor(v * 255.0 + 0.5), 0.0, 255.0)); }

// Partly transparent pixels go by the formula in double, in the fast path and the reference alike.
void encodePartial(const Pixel& p, float a, std::uint8_t out[4]) {
    // For example a = 0.5 and c = 0.107 give u = 0.214, which encodes to 0.5. Multiplied by 0.5
    // that is 0.25, or byte 64, and alpha becomes 128. The codes stay premultiplied.
    const double alpha = a;
    const auto channel = [&](float c) {
        const double u = std::clamp(double(c) / alpha, 0.0, 1.0);
        return toByte(encodeCurve(u) * alpha);
    };
    out[0] = std::isnan(p.r) ? 0 : channel(p.r);
    out[1] = std::isnan(p.g) ? 0 : channel(p.g);
    out[2] = std::isnan(p.b) ? 0 : channel(p.b);
    out[3] = toByte(alpha);
}

inline void encodePixel(const float* px, std::uint8_t out[4]) {
    const float a = px[3];
    // !(a > 0) also catches NaN and negative alpha.
    if (!(a > 0.0f)) {
        out[0] = out[1] = out[2] = out[3] = 0;
    } else if (a >= 1.0f) {
        out[0] = encodeSrgb8(px[0]);
        out[1] = encodeSrgb8(px[1]);
        out[2] = encodeSrgb8(px[2]);
        out[3] = 255;
    } else {
        encodePartial({px[0], px[1], px[2], a}, a, out);
    }
}

// Calls put(x, y, codes) for every pixel of `area`, with y counted from the top of the area.
template <class Emit>
void encodeArea(const Image& image, const IRect& area, Emit&& put) {
    const int w = area.width();
    // Row r of the output reads image row y1−1−r. Each row range gets its own scratch row.
    parallelRows(0, area.height(), w, [&](int ra, int rb) {
        RowScratch scratch(1, w);
        for (int r = ra; r < rb; ++r) {
            const float* row = readRow(image, area.y1 - 1 - r, area.x0, area.x1, scratch[0]);
            for (int x = 0; x < w; ++x) {
                std::uint8_t c[4];
                encodePixel(row + std::ptrdiff_t(x) * 4, c);
                put(x, r, c);
            }
        }
    });
}

}  // namespace

float srgbToLinear(float encoded) { return float(decodeCurve(encoded)); }
float linearToSrgb(float linear) { return float(encodeCurve(linear)); }

// Alpha is clamped to [0, 1], and the decoded colour is multiplied by it to give premultiplied
// values. The colour channels are not clamped.
Pixel linearColor(const RGBA& color) {
    const float a = float(clampDouble(color.a, 0.0, 1.0));
    return {float(decodeCurve(color.r)) * a, float(decodeCurve(color.g)) * a, float(decodeCurve(color.b)) * a, a};
}

std::uint8_t encodeSrgb8Reference(float linear) {
    if (!(linear > 0.0f)) return 0;
    if (linear >= 1.0f) return 255;
    return toByte(encodeCurve(linear));
}

std::uint8_t encodeSrgb8(float linear) {
    // Values at or below 2^-13, and NaN, give 0, which keeps the bucket index from going negative.
    if (!(linear > kSmallest)) return 0;
    if (linear >= 1.0f) return 255;
    const EncodeTable& t = encodeTable();
    // The bit distance from 2^-13, shifted right by 16, is 128·(binades above 2^-13) plus the top
    // 7 mantissa bits. For example 0.5 falls in bucket 12·128 = 1536.
    const std::uint32_t bucket =
        (std::bit_cast<std::uint32_t>(linear) - std::bit_cast<std::uint32_t>(kSmallest)) >> kMantissaShift;
    std::uint8_t c = t.base[bucket];
    while (linear >= t.threshold[c]) ++c;
    return c;
}

void encodePixelReference(const Pixel& p, std::uint8_t out[4]) {
    // Alpha above 1 is treated as 1. NaN still fails the next test.
    const float a = std::min(p.a, 1.0f);
    if (!(a > 0.0f)) {
        out[0] = out[1] = out[2] = out[3] = 0;
    } else if (a >= 1.0f) {
        out[0] = encodeSrgb8Reference(p.r);
        out[1] = encodeSrgb8Reference(p.g);
        out[2] = encodeSrgb8Reference(p.b);
        out[3] = 255;
    } else {
        encodePartial(p, a, out);
    }
}

Image fromSrgb8(const std::uint8_t* data, int width, int height, std::ptrdiff_t bytesPerLine, ByteOrder order,
                AlphaMode alpha) {
    // Rows must hold at least width·4 bytes, and a null or empty input gives an empty Image.
    if (!data || width < 1 || height < 1 || bytesPerLine < std::ptrdiff_t(width) * 4) return {};
    ImageWriter writer(IRect{0, 0, width, height}, Rect::xywh(0, 0, width, height));
    if (writer.window().isEmpty()) return Image::transparent(Rect::xywh(0, 0, width, height));
    const std::array<float, 256>& lut = decodeTable();
    // For bgra, red and blue trade places, and green stays at byte 1.
    const int ri = order == ByteOrder::rgba ? 0 : 2, bi = 2 - ri;
    parallelRows(0, height, width, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            const std::uint8_t* src = data + std::ptrdiff_t(height - 1 - y) * bytesPerLine;
            float* dst = writer.row(y);
            for (int x = 0; x < width; ++x, src += 4, dst += 4) {
                // In opaque mode the alpha byte is ignored.
                const std::uint8_t A = alpha == AlphaMode::opaque ? 255 : src[3];
                const std::uint8_t R = src[ri], G = src[1], B = src[bi];
                if (A == 255) {
                    dst[0] = lut[R];
                    dst[1] = lut[G];
                    dst[2] = lut[B];
                    dst[3] = 1.0f;
                } else if (A == 0) {
                    dst[0] = dst[1] = dst[2] = dst[3] = 0.0f;
                } else if (alpha == AlphaMode::straight) {
                    const float a = A / 255.0f;
                    dst[0] = lut[R] * a;
                    dst[1] = lut[G] * a;
                    dst[2] = lut[B] * a;
                    dst[3] = a;
                } else {
                    // Premultiplied bytes are straightened by dividing by A, capped at 1, decoded,
                    // and multiplied again. For example R = 64 with A = 128 gives 0.5, which
                    // decodes to 0.214, then × 0.502 ≈ 0.107.
                    const double a = A / 255.0;
                    const auto lin = [&](std::uint8_t c) {
                        return float(decodeCurve(std::min(double(c) / A, 1.0)) * a);
                    };
                    dst[0] = lin(R);
                    dst[1] = lin(G);
                    dst[2] = lin(B);
                    dst[3] = float(a);
                }
            }
        }
    });
    return std::move(writer).finish();
}

Image fromQImage(const QImage& image) {
    if (image.isNull()) return {};
    // The ARGB32 formats pack 0xAARRGGBB into a uint32, which sits in memory as B, G, R, A only on
    // little-endian machines. Big-endian machines convert to the byte-ordered RGBA formats and
    // recurse.
    constexpr bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    ByteOrder order;
    AlphaMode alpha;
    switch (image.format()) {
    case QImage::Format_RGBA8888_Premultiplied: order = ByteOrder::rgba, alpha = AlphaMode::premultiplied; break;
    case QImage::Format_RGBA8888: order = ByteOrder::rgba, alpha = AlphaMode::straight; break;
    case QImage::Format_RGBX8888: order = ByteOrder::rgba, alpha = AlphaMode::opaque; break;
    case QImage::Format_ARGB32_Premultiplied:
        if (!little) return fromQImage(image.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
        order = ByteOrder::bgra, alpha = AlphaMode::premultiplied;
        break;
    case QImage::Format_ARGB32:
        if (!little) return fromQImage(image.convertToFormat(QImage::Format_RGBA8888));
        order = ByteOrder::bgra, alpha = AlphaMode::straight;
        break;
    case QImage::Format_RGB32:
        if (!little) return fromQImage(image.convertToFormat(QImage::Format_RGBX8888));
        order = ByteOrder::bgra, alpha = AlphaMode::opaque;
        break;
    default: {
        // Converts to one of the explicit cases, so the recursion goes only one level deep.
        const QImage converted = image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
        if (converted.isNull()) return {};
        return fromQImage(converted);
    }
    }
    return fromSrgb8(image.constBits(), image.width(), image.height(), image.bytesPerLine(), order, alpha);
}

// Writes premultiplied codes in B, G, R, A byte order, top row first. Only a null dst or an empty
// area is rejected.
void toBgra8(const Image& image, const IRect& area, std::uint8_t* dst, std::ptrdiff_t bytesPerLine) {
    if (!dst || area.isEmpty()) return;
    encodeArea(image, area, [&](int x, int r, const std::uint8_t c[4]) {
        std::uint8_t* p = dst + std::ptrdiff_t(r) * bytesPerLine + std::ptrdiff_t(x) * 4;
        p[0] = c[2];
        p[1] = c[1];
        p[2] = c[0];
        p[3] = c[3];
    });
}

QImage toQImage(const Image& image, const IRect& area) {
    // Areas above kMaxPixels give a null QImage.
    if (area.isEmpty() || area.area() > kMaxPixels) return {};
    QImage out(area.width(), area.height(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return {};
    uchar* bits = out.bits();
    const std::ptrdiff_t pitch = out.bytesPerLine();
    encodeArea(image, area, [&](int x, int r, const std::uint8_t c[4]) {
        auto* line = reinterpret_cast<std::uint32_t*>(bits + std::ptrdiff_t(r) * pitch);
        // Packs A<<24 | R<<16 | G<<8 | B as ARGB32 expects. The codes from encodePixel are already
        // premultiplied, which matches the premultiplied format.
        line[x] = (std::uint32_t(c[3]) << 24) | (std::uint32_t(c[0]) << 16) | (std::uint32_t(c[1]) << 8) | c[2];
    });
    return out;
}

}  // namespace kavren::img
