/*
 * Turns a stored picture into its displayed orientation. orientationFromDisplayMatrix reduces a
 * stream's display matrix to swap and flip flags. orientedSize and applyOrientation then use those
 * flags; applyOrientation first brings the picture to a 32-, 64- or 128-bit format and then copies
 * every pixel to its displayed place.
 */
#include "app/media/DisplayOrientation.h"

#include <cmath>
#include <cstring>

#include <QColorSpace>

namespace kavren::media {

namespace {

double fixed16(std::int32_t v) { return static_cast<double>(v) / 65536.0; }

}  // namespace

DisplayOrientation orientationFromDisplayMatrix(const std::int32_t matrix[9]) {
    const double a = fixed16(matrix[0]);
    const double b = fixed16(matrix[1]);
    const double c = fixed16(matrix[3]);
    const double d = fixed16(matrix[4]);
    // A zero column has no direction to snap to, so the default (identity) orientation is
    // returned.
    if (std::hypot(a, b) == 0.0 || std::hypot(c, d) == 0.0) return {};

    // Snap the first column to the nearest axis; the second column is then the perpendicular axis
    // whose sign keeps the matrix's handedness (a negative determinant is a mirror).
    const double quarter = std::round(std::atan2(b, a) / (M_PI / 2.0));
    // atan2 lies in [-π, π], so quarter is -2 to 2; this folds it into 0–3, e.g. -1 gives (-1 % 4
    // + 4) % 4 = 3 and -2 gives 2.
    const int k = ((static_cast<int>(quarter) % 4) + 4) % 4;
    static constexpr int cosK[4] = {1, 0, -1, 0};
    static constexpr int sinK[4] = {0, 1, 0, -1};
    const int sa = cosK[k];
    const int sb = sinK[k];
    const bool mirrored = (a * d - b * c) < 0;
    const int sc = mirrored ? sb : -sb;
    const int sd = mirrored ? -sa : sa;

    // For example, a = 0, b = 1, c = -1, d = 0 gives k = 1 and determinant 1 (no mirror), so sc =
    // -1 and sd = 0: the axes swap and X is flipped.
    DisplayOrientation o;
    if (sa != 0) {
        o.flipX = sa < 0;
        o.flipY = sd < 0;
    } else {
        o.swapAxes = true;
        o.flipX = sc < 0;
        o.flipY = sb < 0;
    }
    return o;
}

QSize orientedSize(QSize stored, DisplayOrientation orientation) {
    return orientation.swapAxes ? stored.transposed() : stored;
}

namespace {

// Pixels moved as whole words of their own size, so that no format loses depth on the way.
template <class Word>
void permute(const QImage& src, QImage& out, DisplayOrientation orientation) {
    const int outW = out.width();
    const int outH = out.height();
    for (int q = 0; q < src.height(); ++q) {
        const auto* row = reinterpret_cast<const Word*>(src.constScanLine(q));
        for (int p = 0; p < src.width(); ++p) {
            int x = orientation.swapAxes ? q : p;
            int y = orientation.swapAxes ? p : q;
            if (orientation.flipX) x = outW - 1 - x;
            if (orientation.flipY) y = outH - 1 - y;
            reinterpret_cast<Word*>(out.scanLine(y))[x] = row[p];
        }
    }
}

// Sixteen bytes, one pixel of a 128-bit format, moved as a unit.
struct Word128 {
    std::uint64_t low, high;
};

}  // namespace

QImage applyOrientation(const QImage& stored, DisplayOrientation orientation) {
    if (orientation.isIdentity() || stored.isNull()) return stored;
    QImage src = stored;
    // 16-bit grey goes to RGBX64 rather than ARGB32, so its 16-bit samples keep their depth in
    // 64-bit words.
    if (stored.format() == QImage::Format_Grayscale16)
        src = stored.convertToFormat(QImage::Format_RGBX64);
    else if (stored.depth() != 32 && stored.depth() != 64 && stored.depth() != 128)
        src = stored.convertToFormat(QImage::Format_ARGB32);
    QImage out(orientedSize(src.size(), orientation), src.format());
    // The output image can fail to allocate; an empty image is returned then.
    if (out.isNull()) return {};
    out.setColorSpace(src.colorSpace());
    switch (src.depth()) {
    case 64: permute<std::uint64_t>(src, out, orientation); break;
    case 128: permute<Word128>(src, out, orientation); break;
    default: permute<std::uint32_t>(src, out, orientation); break;
    }
    return out;
}

}  // namespace kavren::media
