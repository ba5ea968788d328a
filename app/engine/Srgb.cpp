/*
 * Converts pictures between outside formats (QImage and raw 8-bit rows) and the engine's linear
 * premultiplied float images, flipping rows because engine row 0 is the bottom one. 16-bit inputs
 * decode through a 65536-entry curve table built on first use, and float inputs through the
 * extended curve itself. 8-bit inputs go to fromSrgb8, and Qt first converts any format it does
 * not take. Encoding to premultiplied 8-bit BGRA uses a bucket table derived once from
 * encodeSrgb8Reference, so one lookup plus one comparison gives the reference code; opaque pixels
 * take vector paths, and partly transparent ones go through encodePartial in double.
 */
#include "app/engine/Srgb.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <QSysInfo>

#include "app/engine/CpuFeatures.h"
#include "app/engine/Parallel.h"
#include "app/engine/Simd.h"
#include "app/engine/SrgbDecodeTable.h"
#include "app/engine/SrgbEncodeTable.h"

namespace kavren::img {

// Mirrored about 0 by fabs and copysign, so −0.5 decodes to minus the decoding of 0.5; at or below
// 0.04045 the curve is its linear segment.
double srgb::decodeCurve(double v) {
    const double m = std::fabs(v);
    const double lin = m <= 0.04045 ? m / 12.92 : std::pow((m + 0.055) / 1.055, 2.4);
    return std::copysign(lin, v);
}

namespace {

using srgb::decodeCurve;

double encodeCurve(double v) {
    const double m = std::fabs(v);
    const double enc = m <= 0.0031308 ? m * 12.92 : 1.055 * std::pow(m, 1.0 / 2.4) - 0.055;
    return std::copysign(enc, v);
}

const std::vector<float>& decodeTable16() {
    // Built once, on first use; entry i is the decoding of i/65535, so a 16-bit word indexes it
    // directly.
    static const std::vector<float> table = [] {
        std::vector<float> t(65536);
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = float(decodeCurve(double(i) / 65535.0));
        return t;
    }();
    return table;
}

// A picture of four 16-bit words per pixel in memory order r, g, b, a (QImage's RGBA64 family),
// top row first, decoded without passing through 8 bits.
Image fromRgba16(const QImage& image, AlphaMode alpha) {
    const int width = image.width(), height = image.height();
    ImageWriter writer(IRect{0, 0, width, height}, Rect::xywh(0, 0, width, height));
    if (writer.window().isEmpty()) return Image::transparent(Rect::xywh(0, 0, width, height));
    const std::vector<float>& lut = decodeTable16();
    parallelRows(0, height, width, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            // QImage row 0 is the top and engine row 0 the bottom, hence height − 1 − y.
            const auto* src = reinterpret_cast<const std::uint16_t*>(image.constScanLine(height - 1 - y));
            float* dst = writer.row(y);
            for (int x = 0; x < width; ++x, src += 4, dst += 4) {
                const unsigned A = alpha == AlphaMode::opaque ? 65535u : src[3];
                // Fully opaque words need no multiplication by alpha and take the table as is;
                // opaque mode always lands here.
                if (A == 65535u) {
                    dst[0] = lut[src[0]], dst[1] = lut[src[1]], dst[2] = lut[src[2]], dst[3] = 1.0f;
                } else if (A == 0) {
                    dst[0] = dst[1] = dst[2] = dst[3] = 0.0f;
                } else if (alpha == AlphaMode::straight) {
                    const float a = float(A) / 65535.0f;
                    dst[0] = lut[src[0]] * a, dst[1] = lut[src[1]] * a, dst[2] = lut[src[2]] * a, dst[3] = a;
                } else {
                    const double a = A / 65535.0;
                    const auto lin = [&](std::uint16_t c) {
                        return float(decodeCurve(std::min(double(c) / A, 1.0)) * a);
                    };
                    dst[0] = lin(src[0]), dst[1] = lin(src[1]), dst[2] = lin(src[2]), dst[3] = float(a);
                }
            }
        }
    });
    return std::move(writer).finish();
}

// A picture of four floats per pixel, r, g, b, a with straight alpha (Format_RGBA32FPx4), encoded
// values outside [0, 1] kept by the extended curve.
Image fromRgbaFloat(const QImage& image) {
    const int width = image.width(), height = image.height();
    ImageWriter writer(IRect{0, 0, width, height}, Rect::xywh(0, 0, width, height));
    if (writer.window().isEmpty()) return Image::transparent(Rect::xywh(0, 0, width, height));
    parallelRows(0, height, width, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            const auto* src = reinterpret_cast<const float*>(image.constScanLine(height - 1 - y));
            float* dst = writer.row(y);
            for (int x = 0; x < width; ++x, src += 4, dst += 4) {
                // NaN alpha reads as 0, and any alpha is clamped to [0, 1]; colour is not clamped,
                // so an encoded 1.2 stays above 1 once linear. Zero alpha writes zero colour.
                const float a = std::isnan(src[3]) ? 0.0f : std::clamp(src[3], 0.0f, 1.0f);
                for (int c = 0; c < 3; ++c) dst[c] = a > 0 ? float(decodeCurve(src[c])) * a : 0.0f;
                dst[3] = a;
            }
        }
    });
    return std::move(writer).finish();
}

// The 8-bit encoder by table (SrgbEncodeTable.h).
using srgb::Bucket;
using srgb::kBuckets;
using srgb::kMantissaShift;
using srgb::kSmallest;
static_assert(std::bit_cast<std::uint32_t>(kSmallest) == srgb::kSmallestBits);

// Buckets are runs of 2^kMantissaShift consecutive float bit patterns, counted up from kSmallest;
// each holds the code at its lowest value and, as step, the value inside it where the code goes up
// by one, or infinity.
struct EncodeTable {
    std::array<Bucket, kBuckets> buckets{};
};

const EncodeTable& encodeTable() {
    static const EncodeTable table = [] {
        std::array<float, 256> threshold{};  // smallest value that encodes above code c
        // A binary search over bit patterns for the smallest float whose reference code exceeds c.
        // Positive floats order as their bit patterns, and the search assumes the reference code
        // never drops as its input grows; 1.0 encodes to 255, so hi starts as a valid bound.
        for (int c = 0; c < 255; ++c) {
            std::uint32_t lo = 0, hi = std::bit_cast<std::uint32_t>(1.0f);
            while (lo < hi) {
                const std::uint32_t mid = lo + (hi - lo) / 2;
                if (encodeSrgb8Reference(std::bit_cast<float>(mid)) > c)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            threshold[std::size_t(c)] = std::bit_cast<float>(lo);
        }
        threshold[255] = std::numeric_limits<float>::infinity();
        EncodeTable t;
        const std::uint32_t first = std::bit_cast<std::uint32_t>(kSmallest);
        for (int i = 0; i < kBuckets; ++i) {
            const std::uint32_t lo = first + (std::uint32_t(i) << kMantissaShift);
            const std::uint8_t code = encodeSrgb8Reference(std::bit_cast<float>(lo));
            const float next = threshold[code];
            // A threshold past the bucket's last bit pattern belongs to a later bucket. A lookup
            // adds at most one to the stored code, so it matches the reference only where a bucket
            // holds at most one threshold.
            const bool inside = std::bit_cast<std::uint32_t>(next) < lo + (1u << kMantissaShift);
            t.buckets[std::size_t(i)] = {inside ? next : std::numeric_limits<float>::infinity(), code};
        }
        return t;
    }();
    return table;
}

// Rounds half up and clamps: 0.5 becomes 128.
std::uint8_t toByte(double v) { return std::uint8_t(std::clamp(std::floor(v * 255.0 + 0.5), 0.0, 255.0)); }

// Partly transparent pixels go by the formula in double, in the fast path and the reference alike.
void encodePartial(const Pixel& p, float a, std::uint8_t out[4]) {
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

inline std::uint8_t encodeWith(const EncodeTable& t, float v) {
    if (!(v > kSmallest)) return 0;
    if (v >= 1.0f) return 255;
    const Bucket& k =
        t.buckets[(std::bit_cast<std::uint32_t>(v) - std::bit_cast<std::uint32_t>(kSmallest)) >> kMantissaShift];
    return std::uint8_t(k.code + (v >= k.step));
}

// The codes of four values at once: the table's buckets are fetched lane by lane, the comparison
// runs on the whole vector.
inline simd::i4 encodeChannel(const EncodeTable& t, simd::f4 v) {
    using simd::f4;
    using simd::i4;
    // Lanes are clamped into [kSmallest, 1] before the index is formed; a NaN fails the comparison
    // and takes kSmallest.
    f4 c = v > kSmallest ? v : simd::splat(kSmallest);  // NaN too
    c = c < 1.0f ? c : simd::splat(1.0f);
    // The vector cast reinterprets the float bits as integers, so this is encodeWith's index for
    // four lanes at once.
    const i4 bucket = ((i4)c - int(std::bit_cast<std::uint32_t>(kSmallest))) >> kMantissaShift;
    const Bucket& k0 = t.buckets[std::size_t(bucket[0])];
    const Bucket& k1 = t.buckets[std::size_t(bucket[1])];
    const Bucket& k2 = t.buckets[std::size_t(bucket[2])];
    const Bucket& k3 = t.buckets[std::size_t(bucket[3])];
    const f4 step{k0.step, k1.step, k2.step, k3.step};
    const i4 code{int(k0.code), int(k1.code), int(k2.code), int(k3.code)};
    return code - (c >= step);  // a true comparison is −1
}

// Opaque pixels, the common case: the bucket of all three channels at once. Writes b, g, r, a.
inline void encodeOpaque(const EncodeTable& t, simd::f4 v, std::uint8_t out[4]) {
    const simd::i4 c = encodeChannel(t, v);  // r, g, b and an unused alpha lane
    const std::uint32_t word = std::uint32_t(c[2]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[0]) << 16 | 0xff000000u;
    std::memcpy(out, &word, 4);  // little-endian b, g, r, a; the big-endian order is fixed below
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        const std::uint8_t tmp[4] = {out[3], out[2], out[1], out[0]};
        std::memcpy(out, tmp, 4);
    }
}

// Four opaque pixels, one channel per vector, packed into b, g, r, a words as vectors.
inline void encodeOpaque4(const EncodeTable& t, const float* px, std::uint8_t* out) {
    using simd::f4;
    using simd::i4;
    const f4 p0 = simd::load(px), p1 = simd::load(px + 4), p2 = simd::load(px + 8), p3 = simd::load(px + 12);
    // A 4×4 transpose in two rounds: t0 is r0 r1 g0 g1 and t1 is r2 r3 g2 g3, giving r and g. t2
    // and t3 hold b and alpha the same way, and alpha is dropped because all four pixels are
    // opaque.
    const f4 t0 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5), t1 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
    const f4 t2 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7), t3 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);
    const f4 r = __builtin_shufflevector(t0, t1, 0, 1, 4, 5), g = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
    const f4 b = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
    // Each 32-bit lane is one pixel's word, with b in its low byte and 255 in its high byte.
    const i4 words = encodeChannel(t, b) | encodeChannel(t, g) << 8 | encodeChannel(t, r) << 16 | int(0xff000000u);
    std::memcpy(out, &words, sizeof words);  // little-endian b, g, r, a (the big-endian build goes pixel by pixel)
}

// One pixel as premultiplied 8-bit b, g, r, a.
inline void encodePixel(const EncodeTable& t, const float* px, std::uint8_t out[4]) {
    const float a = px[3];
    // Alpha above 1 counts as opaque, and the encoder clamps colour to [0, 1].
    if (a >= 1.0f) {
        encodeOpaque(t, simd::load(px), out);
    } else if (!(a > 0.0f)) {
        out[0] = out[1] = out[2] = out[3] = 0;
    } else {
        std::uint8_t c[4];
        encodePartial({px[0], px[1], px[2], a}, a, c);
        out[0] = c[2], out[1] = c[1], out[2] = c[0], out[3] = c[3];
    }
}

// Writes every row of `area` as b, g, r, a bytes to rowAt(r), r counted from the top of the area.
template <class RowAt>
void encodeArea(const Image& image, const IRect& area, RowAt&& rowAt) {
    const int w = area.width();
    const EncodeTable& table = encodeTable();
    const bool avx2 = hasAvx2(), avx512 = hasAvx512();
    parallelRows(0, area.height(), w, [&](int ra, int rb) {
        RowScratch scratch(1, w);
        for (int r = ra; r < rb; ++r) {
            // Output row 0 is the top of the area, which is the engine's row area.y1 − 1.
            const float* row = readRow(image, area.y1 - 1 - r, area.x0, area.x1, scratch[0]);
            std::uint8_t* dst = rowAt(r);
            int x = 0;
            if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                for (; x + 4 <= w; x += 4) {
                    // The vector runs return how many pixels they encoded, and x moves past them.
                    // A pixel they stop at is taken by the four-pixel step below, and after it the
                    // runs are tried again.
                    if (avx512)
                        x += srgb::encodeOpaqueRunAvx512(table.buckets.data(), row + std::ptrdiff_t(x) * 4,
                                                         dst + std::ptrdiff_t(x) * 4, w - x);
                    if (avx2)
                        x += srgb::encodeOpaqueRunAvx2(table.buckets.data(), row + std::ptrdiff_t(x) * 4,
                                                       dst + std::ptrdiff_t(x) * 4, w - x);
                    if (x + 4 > w) break;
                    const float* p = row + std::ptrdiff_t(x) * 4;
                    // Only a group of four wholly opaque pixels takes the transposed path; any
                    // other group goes pixel by pixel.
                    if (p[3] >= 1.0f && p[7] >= 1.0f && p[11] >= 1.0f && p[15] >= 1.0f) {
                        encodeOpaque4(table, p, dst + std::ptrdiff_t(x) * 4);
                        continue;
                    }
                    for (int q = 0; q < 4; ++q) encodePixel(table, p + 4 * q, dst + std::ptrdiff_t(x + q) * 4);
                }
            }
            // The tail of fewer than four pixels, and every pixel on a big-endian build.
            for (; x < w; ++x) encodePixel(table, row + std::ptrdiff_t(x) * 4, dst + std::ptrdiff_t(x) * 4);
        }
    });
}

}  // namespace

float srgbToLinear(float encoded) { return float(decodeCurve(encoded)); }
float linearToSrgb(float linear) { return float(encodeCurve(linear)); }

// Alpha is clamped to [0, 1]; each channel is decoded by the extended curve, unclamped, then
// premultiplied.
Pixel linearColor(const RGBA& color) {
    const float a = float(clampDouble(color.a, 0.0, 1.0));
    return {float(decodeCurve(color.r)) * a, float(decodeCurve(color.g)) * a, float(decodeCurve(color.b)) * a, a};
}

std::uint8_t encodeSrgb8Reference(float linear) {
    if (!(linear > 0.0f)) return 0;
    if (linear >= 1.0f) return 255;
    return toByte(encodeCurve(linear));
}

std::uint8_t encodeSrgb8(float linear) { return encodeWith(encodeTable(), linear); }

void encodePixelReference(const Pixel& p, std::uint8_t out[4]) {
    // Alpha is capped at 1; a NaN fails a > 0 and gives a transparent pixel.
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

Image fromQImage(const QImage& image) {
    if (image.isNull()) return {};
    // On little-endian machines the ARGB32 formats store bytes b, g, r, a, so fromSrgb8 reads them
    // as bgra; on big-endian ones they are converted to the RGBA8888 family and read again.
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
    // Deeper pictures (16-bit PNG and TIFF, float TIFF) keep their precision.
    case QImage::Format_RGBA64: return fromRgba16(image, AlphaMode::straight);
    case QImage::Format_RGBA64_Premultiplied: return fromRgba16(image, AlphaMode::premultiplied);
    case QImage::Format_RGBX64: return fromRgba16(image, AlphaMode::opaque);
    // Widened to 16-bit RGBX so grey keeps its 16-bit precision; a failed conversion gives a null
    // image, and so an empty result.
    case QImage::Format_Grayscale16: {
        const QImage converted = image.convertToFormat(QImage::Format_RGBX64);
        return converted.isNull() ? Image{} : fromRgba16(converted, AlphaMode::opaque);
    }
    // These half and float formats are converted to straight 32-bit float, the one layout
    // fromRgbaFloat reads.
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied: {
        const QImage converted = image.convertToFormat(QImage::Format_RGBA32FPx4);
        return converted.isNull() ? Image{} : fromRgbaFloat(converted);
    }
    case QImage::Format_RGBA32FPx4: return fromRgbaFloat(image);
    default: {
        // Straight alpha stays straight: premultiplying in 8 bits would merge the colours of
        // faint pixels.
        const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
        // Each target format is one of the three RGBA8888 cases above, so the recursion ends after
        // one step.
        const QImage converted = image.convertToFormat(!image.hasAlphaChannel() ? QImage::Format_RGBX8888
                                                       : premultiplied          ? QImage::Format_RGBA8888_Premultiplied
                                                                                : QImage::Format_RGBA8888);
        if (converted.isNull()) return {};
        return fromQImage(converted);
    }
    }
    return fromSrgb8(image.constBits(), image.width(), image.height(), image.bytesPerLine(), order, alpha);
}

void toBgra8(const Image& image, const IRect& area, std::uint8_t* dst, std::ptrdiff_t bytesPerLine) {
    if (!dst || area.isEmpty()) return;
    encodeArea(image, area, [&](int r) { return dst + std::ptrdiff_t(r) * bytesPerLine; });
}

QImage toQImage(const Image& image, const IRect& area) {
    // An area larger than kMaxPixels gives a null QImage, as does a failed allocation.
    if (area.isEmpty() || area.area() > kMaxPixels) return {};
    QImage out(area.width(), area.height(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return {};
    toBgra8(image, area, out.bits(), out.bytesPerLine());
    // toBgra8 left bytes b, g, r, a in memory; the loop reads them back and rebuilds each native
    // word as a, r, g, b from the high byte down.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        // Format_ARGB32 is a native 32-bit word: its bytes run a, r, g, b on this machine.
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                const auto* c = reinterpret_cast<const std::uint8_t*>(&line[x]);
                line[x] = (std::uint32_t(c[3]) << 24) | (std::uint32_t(c[2]) << 16) | (std::uint32_t(c[1]) << 8) | c[0];
            }
        }
    }
    return out;
}

}  // namespace kavren::img
