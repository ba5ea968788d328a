#pragma once

// The orientation tag of still pictures, for the formats whose Qt reader does not apply it itself
// (PNG keeps its tag in an "eXIf" chunk, which Qt's reader ignores).

#include <optional>

#include <QByteArrayView>

#include "app/media/DisplayOrientation.h"

class QIODevice;

namespace kavren::footage {

// The orientation value (1–8) of the first image directory of an Exif TIFF block (byte order "II"
// or "MM", the orientation tag 0x0112 as one SHORT). Absent when the block is malformed, holds no
// such tag, or the value lies outside 1–8; reads never leave the block.
std::optional<int> exifOrientationValue(QByteArrayView tiff);

// How a picture stored with an Exif orientation value is turned for display: 1 none, 2 mirrored
// left to right, 3 half a turn, 4 mirrored top to bottom, 5 transposed, 6 a quarter turn clockwise,
// 7 transposed the other way, 8 a quarter turn anticlockwise. Absent outside 1–8.
std::optional<media::DisplayOrientation> orientationFromExif(int value);

// The orientation tag of a PNG stream read from its start: the Exif block of its "eXIf" chunk.
// Absent when the stream is not a PNG, has no such chunk, or the chunk holds no valid tag. Walks
// chunk headers only (seeking over chunk data), stops at "IEND" or at the first malformed
// header, and never reads a whole file into memory.
std::optional<int> pngExifOrientation(QIODevice& device);

}  // namespace kavren::footage
