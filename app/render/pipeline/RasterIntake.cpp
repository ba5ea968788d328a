#include "app/render/pipeline/RasterIntake.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/engine/CpuFeatures.h"
#include "app/engine/Parallel.h"
#include "app/engine/Srgb.h"
#include "app/render/pipeline/RasterScanAvx2.h"

namespace kavren::pipeline {

namespace {

// The 8-bit layouts read in place; every other one goes through the engine's own conversion.
bool readInPlace(QImage::Format format, img::ByteOrder* order, img::AlphaMode* alpha) {
    constexpr bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    switch (format) {
    case QImage::Format_ARGB32_Premultiplied:
        *order = img::ByteOrder::bgra, *alpha = img::AlphaMode::premultiplied;
        return little;
    case QImage::Format_ARGB32: *order = img::ByteOrder::bgra, *alpha = img::AlphaMode::straight; return little;
    case QImage::Format_RGBA8888_Premultiplied:
        *order = img::ByteOrder::rgba, *alpha = img::AlphaMode::premultiplied;
        return true;
    case QImage::Format_RGBA8888: *order = img::ByteOrder::rgba, *alpha = img::AlphaMode::straight; return true;
    default: return false;
    }
}

// The fourth byte of every layout read in place is alpha.
constexpr std::uint32_t kAlpha = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 0xff000000u : 0xffu;
constexpr int kChunk = 16;  // pixels tested at once: one cache line
const bool kAvx2 = img::hasAvx2();

std::uint32_t word(const std::uint8_t* row, int x) {
    std::uint32_t w;
    std::memcpy(&w, row + std::ptrdiff_t(x) * 4, 4);
    return w;
}

// Whether any of the kChunk words from `p` has a bit of `mask`, read two at a time.
bool chunkHas(const std::uint8_t* p, std::uint32_t mask) {
    static_assert(kChunk == 16);
    const auto at = [p](int k) {
        std::uint64_t pair;
        std::memcpy(&pair, p + 8 * k, 8);
        return pair;
    };
    const std::uint64_t any = (at(0) | at(1)) | (at(2) | at(3)) | (at(4) | at(5)) | (at(6) | at(7));
    return (any & (std::uint64_t(mask) << 32 | mask)) != 0;
}

// The first pixel in [from, to) with a bit of `mask`, or `to`: whole chunks skipped while empty.
int firstWith(const std::uint8_t* row, int from, int to, std::uint32_t mask) {
    int x = kAvx2 ? scan::skipForwardAvx2(row, from, to, mask) : from;
    while (x + kChunk <= to && !chunkHas(row + std::ptrdiff_t(x) * 4, mask)) x += kChunk;
    while (x < to && !(word(row, x) & mask)) ++x;
    return x;
}

// One past the last pixel in [from, to) with a bit of `mask`, or `from`.
int lastWith(const std::uint8_t* row, int from, int to, std::uint32_t mask) {
    int x = kAvx2 ? scan::skipBackAvx2(row, from, to, mask) : to;
    while (x - kChunk >= from && !chunkHas(row + std::ptrdiff_t(x - kChunk) * 4, mask)) x -= kChunk;
    while (x > from && !(word(row, x - 1) & mask)) --x;
    return x;
}

}  // namespace

RowSpans scanRow(const std::uint8_t* row, int width) {
    const int usedFirst = firstWith(row, 0, width, ~0u);
    if (usedFirst == width) return {width, 0, width, 0};
    const int usedLast = lastWith(row, usedFirst, width, ~0u);
    const int inkFirst = firstWith(row, usedFirst, usedLast, kAlpha);
    if (inkFirst == usedLast) return {width, 0, usedFirst, usedLast};
    return {inkFirst, lastWith(row, inkFirst, usedLast, kAlpha), usedFirst, usedLast};
}

RowSpans scanRowReference(const std::uint8_t* row, int width) {
    RowSpans s{width, 0, width, 0};
    for (int x = 0; x < width; ++x) {
        const std::uint32_t w = word(row, x);
        if (w) s.usedFirst = std::min(s.usedFirst, x), s.usedLast = x + 1;
        if (w & kAlpha) s.inkFirst = std::min(s.inkFirst, x), s.inkLast = x + 1;
    }
    return s;
}

img::Image rasterImage(const QImage& picture, QRect* touched) {
    if (touched) *touched = picture.rect();
    if (picture.isNull()) return {};
    img::ByteOrder order;
    img::AlphaMode alpha;
    if (!readInPlace(picture.format(), &order, &alpha)) return img::fromQImage(picture);

    const int width = picture.width(), height = picture.height();
    const img::Rect extent = img::Rect::xywh(0, 0, width, height);
    const std::uint8_t* bits = picture.constBits();
    const std::ptrdiff_t pitch = picture.bytesPerLine();

    // Per top-down row, the columns with alpha and the columns with any byte set.
    std::vector<RowSpans> spans(static_cast<std::size_t>(height));
    img::parallelRows(0, height, width / 8, [&](int ya, int yb) {
        for (int r = ya; r < yb; ++r) spans[std::size_t(r)] = scanRow(bits + std::ptrdiff_t(r) * pitch, width);
    });
    int top = height, bottom = 0, left = width, right = 0;
    int usedTop = height, usedBottom = 0, usedLeft = width, usedRight = 0;
    for (int r = 0; r < height; ++r) {
        const RowSpans& s = spans[std::size_t(r)];
        if (s.usedFirst < s.usedLast) {
            usedTop = std::min(usedTop, r), usedBottom = r + 1;
            usedLeft = std::min(usedLeft, s.usedFirst), usedRight = std::max(usedRight, s.usedLast);
        }
        if (s.inkFirst >= s.inkLast) continue;
        top = std::min(top, r), bottom = r + 1;
        left = std::min(left, s.inkFirst), right = std::max(right, s.inkLast);
    }
    if (touched)
        *touched =
            usedTop < usedBottom ? QRect(usedLeft, usedTop, usedRight - usedLeft, usedBottom - usedTop) : QRect();
    if (top >= bottom) return img::Image::transparent(extent);

    const std::uint8_t* corner = bits + std::ptrdiff_t(top) * pitch + std::ptrdiff_t(left) * 4;
    const img::Image part = img::fromSrgb8(corner, right - left, bottom - top, pitch, order, alpha);
    // Rows counted from the top become the engine's y-up rows counted from the bottom.
    return part.shifted(left, height - bottom).withExtent(extent);
}

}  // namespace kavren::pipeline
