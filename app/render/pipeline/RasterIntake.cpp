#include "app/render/pipeline/RasterIntake.h"

#include <algorithm>
#include <vector>

#include "app/engine/Parallel.h"
#include "app/engine/Srgb.h"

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

}  // namespace

img::Image rasterImage(const QImage& picture) {
    if (picture.isNull()) return {};
    img::ByteOrder order;
    img::AlphaMode alpha;
    if (!readInPlace(picture.format(), &order, &alpha)) return img::fromQImage(picture);

    const int width = picture.width(), height = picture.height();
    const img::Rect extent = img::Rect::xywh(0, 0, width, height);
    const std::uint8_t* bits = picture.constBits();
    const std::ptrdiff_t pitch = picture.bytesPerLine();

    // Per top-down row, the first and one past the last column with alpha; an empty row has none.
    std::vector<int> first(std::size_t(height), width), last(std::size_t(height), 0);
    img::parallelRows(0, height, width, [&](int ya, int yb) {
        for (int r = ya; r < yb; ++r) {
            const std::uint8_t* line = bits + std::ptrdiff_t(r) * pitch + 3;
            int a = 0;
            while (a < width && line[4 * a] == 0) ++a;
            if (a == width) continue;
            int b = width;
            while (line[4 * (b - 1)] == 0) --b;
            first[std::size_t(r)] = a;
            last[std::size_t(r)] = b;
        }
    });
    int top = height, bottom = 0, left = width, right = 0;
    for (int r = 0; r < height; ++r) {
        if (first[std::size_t(r)] >= last[std::size_t(r)]) continue;
        top = std::min(top, r), bottom = r + 1;
        left = std::min(left, first[std::size_t(r)]), right = std::max(right, last[std::size_t(r)]);
    }
    if (top >= bottom) return img::Image::transparent(extent);

    const std::uint8_t* corner = bits + std::ptrdiff_t(top) * pitch + std::ptrdiff_t(left) * 4;
    const img::Image part = img::fromSrgb8(corner, right - left, bottom - top, pitch, order, alpha);
    // Rows counted from the top become the engine's y-up rows counted from the bottom.
    return part.shifted(left, height - bottom).withExtent(extent);
}

}  // namespace kavren::pipeline
