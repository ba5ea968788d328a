#pragma once

#include <string>

#include <QImage>

namespace kavren::footage {

// A still picture file decoded as it should be seen: its orientation tag applied (Exif in JPEG,
// TIFF and the other formats Qt's readers orient, and the "eXIf" chunk of PNG), and its pixels
// converted to sRGB when the file carries another colour space. A null image when the file is
// missing or cannot be decoded, or holds more pixels than the engine takes (img::kMaxPixels). The
// pixels keep the file's depth: 16-bit files come as QImage's 16-bit formats. The path is a local
// file-system path in the system's encoding.
QImage loadStill(const std::string& path);

}  // namespace kavren::footage
