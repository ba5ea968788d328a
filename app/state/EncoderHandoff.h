#pragma once

// The render queue's file names and the URL that hands a finished movie to the encoder
// application, apart from the editor state so that they can be tested alone.

#include <string>
#include <string_view>

#include <QString>
#include <QUrl>

#include "model/project/RenderItem.h"

namespace kavren {

// The application's reverse-DNS identifier: the desktop id of its launcher entry and the `sender`
// of the hand-off URL.
inline constexpr char kApplicationID[] = "vfx.kavren.KavrenVFX";

// The path with its last extension (the part of the file name after its last dot, when the name
// does not start with it) replaced by `extension`; a path without one just gets it.
std::string replacingExtension(const std::string& path, std::string_view extension);

// Where the encoder writes its copy: "/Movies/Comp1.mov" in ProRes 422 HQ gives
// "/Movies/Comp1.encoded.mov".
std::string encodedOutputPath(const std::string& outputPath, ExportCodec codec);

// "kavrenencoder://enqueue?source=…&preset=…&output=…&sender=…". Each value is percent-encoded
// except for the unreserved characters and "/", so "&", "=", "#", "+" and "%" in a path cannot split
// or alter it, a blank is %20 and other characters are the %XX of their UTF-8 bytes. Invalid (test
// with isValid) only when the text does not read back as a URL.
QUrl encoderURL(const RenderItem& item);

}  // namespace kavren
