/*
 * Builds the render queue's file names and the encoder hand-off URL. encoderURL joins four query
 * items, and one of them is the output path that encodedOutputPath derives from the source path
 * through replacingExtension.
 */
#include "app/state/EncoderHandoff.h"

#include <QByteArray>

namespace kavren {

namespace {

// Gives "name=value", with the value's UTF-8 bytes percent-encoded and only the unreserved
// characters and "/" left as they are.
QByteArray queryItem(const char* name, std::string_view value) {
    return QByteArray(name) + '=' +
           QUrl::toPercentEncoding(QString::fromUtf8(value.data(), qsizetype(value.size())), "/");
}

}  // namespace

std::string replacingExtension(const std::string& path, std::string_view extension) {
    const std::size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name, or one that starts the file name, is no extension: "/a.b/file" and
    // ".cube" both just gain ".ext".
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    std::string stem = hasExtension ? path.substr(0, dot) : path;
    return stem + '.' + std::string(extension);
}

std::string encodedOutputPath(const std::string& outputPath, ExportCodec codec) {
    // Passing "encoded.<ext>" as the extension puts the marker between the stem and the codec's
    // extension.
    return replacingExtension(outputPath, "encoded." + std::string(fileExtension(codec)));
}

QUrl encoderURL(const RenderItem& item) {
    // Built by hand: QUrlQuery leaves "&", "=", "+" and "/" alone in values, which would split or
    // alter a path.
    const QByteArray text = QByteArray("kavrenencoder://enqueue?") + queryItem("source", item.outputPath) + '&' +
                            queryItem("preset", encoderPreset(item.codec)) + '&' +
                            queryItem("output", encodedOutputPath(item.outputPath, item.codec)) + '&' +
                            queryItem("sender", kApplicationID);
    // StrictMode turns malformed text into an invalid URL instead of a repaired one.
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

}  // namespace kavren
