#include "app/render/footage/StillLoader.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include "app/render/footage/ExifOrientation.h"
#include "app/media/DisplayOrientation.h"

namespace kavren::footage {

namespace {

// Qt's PNG reader leaves the "eXIf" chunk alone; other readers apply their tags themselves.
QImage withPngOrientation(const QImage& image, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return image;
    const std::optional<int> value = pngExifOrientation(file);
    if (!value) return image;
    const std::optional<media::DisplayOrientation> orientation = orientationFromExif(*value);
    if (!orientation || orientation->isIdentity()) return image;
    const QImage turned = media::applyOrientation(image, *orientation);
    return turned.isNull() ? image : turned;
}

}  // namespace

QImage loadStill(const std::string& path) {
    if (path.empty()) return {};
    const QString fileName = QFile::decodeName(QByteArray::fromStdString(path));
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    // Both asked before reading, which ends the reader's use of the file.
    const bool readerOrients = reader.transformation() != QImageIOHandler::TransformationNone;
    const bool png = reader.format() == "png";
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (png && !readerOrients) image = withPngOrientation(image, fileName);

    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
        // A colour space Qt cannot convert from leaves the pixels as stored, read as sRGB.
        QImage converted = image.convertedToColorSpace(QColorSpace::SRgb);
        if (!converted.isNull()) image = std::move(converted);
    }
    return image;
}

}  // namespace kavren::footage
