#include "app/render/footage/StillLoader.h"

#include <algorithm>

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include "app/render/footage/ExifOrientation.h"
#include "app/media/DisplayOrientation.h"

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

QImage loadStill(const std::string& path) {
    if (path.empty()) return {};
    const QString fileName = QFile::decodeName(QByteArray::fromStdString(path));
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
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
