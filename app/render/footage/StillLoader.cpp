#include "app/render/footage/StillLoader.h"

#include <mutex>

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include "app/engine/Image.h"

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
