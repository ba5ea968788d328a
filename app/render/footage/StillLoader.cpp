#include "app/render/footage/StillLoader.h"

#include <algorithm>
#include <mutex>

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include "app/engine/Image.h"

#include "app/media/DisplayOrientation.h"
#include "app/render/footage/ExifOrientation.h"

namespace kavren::footage {

std::optional<media::DisplayOrientation> orientationAfterReader(QImageReader& reader, const QString& fileName) {
    // Qt's PNG reader leaves the "eXIf" chunk alone; other readers apply their tags themselves.
    if (reader.format() != "png" || reader.transformation() != QImageIOHandler::TransformationNone) return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const std::optional<int> value = pngExifOrientation(file);
    if (!value) return std::nullopt;
    const std::optional<media::DisplayOrientation> orientation = orientationFromExif(*value);
    if (!orientation || orientation->isIdentity()) return std::nullopt;
    return orientation;
}

namespace {

// Qt refuses pictures over a fixed number of megabytes (about 128) before decoding them, which
// turns away ordinary large PNGs. The engine's own limit in pixels is the bound that matters; at
// the deepest format a reader gives (four floats a pixel) it is this many megabytes. The setting
// is process-wide, so it is raised once and never lowered.
void allowPicturesUpToTheEngineLimit() {
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr std::int64_t megabytes = (img::kMaxPixels * 16) >> 20;
        if (QImageReader::allocationLimit() < megabytes) QImageReader::setAllocationLimit(int(megabytes));
    });
}

}  // namespace

QImage loadStill(const std::string& path) {
    if (path.empty()) return {};
    allowPicturesUpToTheEngineLimit();
    const QString fileName = QFile::decodeName(QByteArray::fromStdString(path));
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    // A header that claims more pixels than the engine takes is refused before anything is
    // allocated for it; a reader that cannot tell the size leaves it to Qt's own limit.
    const QSize size = reader.size();
    if (size.isValid() && std::int64_t(size.width()) * size.height() > img::kMaxPixels) return {};
    // Asked before reading, which ends the reader's use of the file.
    const std::optional<media::DisplayOrientation> after = orientationAfterReader(reader, fileName);
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (after) {
        QImage turned = media::applyOrientation(image, *after);
        if (!turned.isNull()) image = std::move(turned);
    }

    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
        // A colour space Qt cannot convert from leaves the pixels as stored, read as sRGB.
        QImage converted = image.convertedToColorSpace(QColorSpace::SRgb);
        if (!converted.isNull()) image = std::move(converted);
    }
    return image;
}

std::optional<QSize> stillDisplaySize(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const QString fileName = QFile::decodeName(QByteArray::fromStdString(path));
    QImageReader reader(fileName);
    if (!reader.canRead()) return std::nullopt;
    const QSize header = reader.size();
    QSize size(std::max(header.width(), 1), std::max(header.height(), 1));
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) return size.transposed();
    if (const auto after = orientationAfterReader(reader, fileName)) size = media::orientedSize(size, *after);
    return size;
}

}  // namespace kavren::footage
