#pragma once

// Reading raster drawings back as 8-bit sRGB pixels, top row first, as they were painted.

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <QImage>
#include <QRect>

#include "app/engine/Image.h"
#include "app/engine/Srgb.h"
#include "model/animation/AnimProp.h"

namespace kavren::Raster::test {

// The engine image back as premultiplied 8-bit sRGB, top row first; a null image when there is none
// or its extent is not the canvas rectangle (0, 0, W, H).
inline QImage readBack(const std::optional<img::Image>& image) {
    if (!image) return {};
    const img::Rect e = image->extent();
    if (e.x0 != 0 || e.y0 != 0) return {};
    return img::toQImage(*image, image->pixels());
}

struct Rgba8 {
    int r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

inline std::string describe(const Rgba8& p) {
    std::ostringstream s;
    s << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    return s.str();
}

// Premultiplied bytes of pixel (x, y), y down, of a Format_ARGB32_Premultiplied image (read from
// the scan line: QImage::pixel's treatment of premultiplied formats is not what we test).
inline Rgba8 pixel(const QImage& image, int x, int y) {
    const QRgb v = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    return {qRed(v), qGreen(v), qBlue(v), qAlpha(v)};
}

inline ::testing::AssertionResult pixelIs(const QImage& image, int x, int y, Rgba8 want, int tolerance = 0) {
    if (image.isNull()) return ::testing::AssertionFailure() << "no image";
    if (!image.rect().contains(x, y)) return ::testing::AssertionFailure() << "pixel outside the image";
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return ::testing::AssertionFailure() << "not a premultiplied ARGB32 image";
    const Rgba8 got = pixel(image, x, y);
    const bool ok = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                    std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(got) << ", want "
                                         << describe(want) << " ± " << tolerance;
}

inline int alphaAt(const QImage& image, int x, int y) { return pixel(image, x, y).a; }

// The smallest rectangle holding every pixel with alpha of at least `threshold`; empty when none.
inline QRect paintedBounds(const QImage& image, int threshold = 128) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (alphaAt(image, x, y) >= threshold) r = r.united(QRect(x, y, 1, 1));
    return r;
}

inline int countPainted(const QImage& image, int threshold = 1) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += alphaAt(image, x, y) >= threshold;
    return n;
}

inline bool isTransparent(const QImage& image) { return !image.isNull() && countPainted(image) == 0; }

inline AnimProp1 k(double v) { return AnimProp1::constant(v); }

}  // namespace kavren::Raster::test
