#pragma once

#include <cstdint>

#include <QImage>
#include <QSize>

namespace kavren::media {

// How a stored movie picture is turned for display, limited to the eight axis-aligned cases
// (quarter turns, with or without a mirror). Display pixel (X, Y) comes from stored pixel (p, q):
// without `swapAxes`, X follows p and Y follows q; with it, X follows q and Y follows p; a flip
// counts that display axis from its far end.
struct DisplayOrientation {
    bool swapAxes = false;
    bool flipX = false;
    bool flipY = false;

    bool isIdentity() const { return !swapAxes && !flipX && !flipY; }
    bool operator==(const DisplayOrientation&) const = default;
};

// Reads a stream's display matrix (nine 32-bit values; the first two columns in 16.16 fixed point,
// row-vector convention: x' = a·x + c·y, y' = b·x + d·y with y pointing down). A matrix that is not
// axis-aligned is snapped to the nearest quarter turn, keeping its mirror; a degenerate matrix (a
// zero column) gives the identity.
DisplayOrientation orientationFromDisplayMatrix(const std::int32_t matrix[9]);

// The displayed size of a stored picture of `stored` size.
QSize orientedSize(QSize stored, DisplayOrientation orientation);

// The picture as displayed: an exact permutation of its pixels, no filtering, with the picture's
// colour space. Keeps any 32-, 64- or 128-bit format; 16-bit grey becomes RGBX64 and other formats
// ARGB32 first.
QImage applyOrientation(const QImage& stored, DisplayOrientation orientation);

}  // namespace kavren::media
