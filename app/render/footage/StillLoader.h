#pragma once

#include <optional>
#include <string>

#include <QImage>
#include <QSize>

#include "app/media/DisplayOrientation.h"

class QImageReader;

namespace kavren::footage {

// A still picture file decoded as it should be seen: its orientation tag applied (Exif in JPEG,
// TIFF and the other formats Qt's readers orient, and the "eXIf" chunk of PNG), and its pixels
// converted to sRGB when the file carries another colour space. A null image when the file is
// missing or cannot be decoded, or holds more pixels than the engine takes (img::kMaxPixels). The
// pixels keep the file's depth: 16-bit files come as QImage's 16-bit formats. The path is a local
// file-system path in the system's encoding.
QImage loadStill(const std::string& path);

// The turn `loadStill` applies after Qt's reader: a PNG's "eXIf" orientation, which that reader
// ignores. None for other formats, when the reader turns the file itself, or when the tag is
// absent or plain. Ask before reading the image; it opens the file once more to walk its chunks.
std::optional<media::DisplayOrientation> orientationAfterReader(QImageReader& reader, const QString& fileName);

// The size `loadStill` would give, read from the file's header without decoding it: the stored
// size, a dimension the header does not give counted as 1, turned by the same orientation rules.
// None when no reader can read the file.
std::optional<QSize> stillDisplaySize(const std::string& path);

}  // namespace kavren::footage
