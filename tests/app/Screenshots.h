#pragma once

#include <QDir>
#include <QImage>
#include <QString>

namespace kavren::testing {

// Saves a window test's picture as <build>/screenshots/<name>.png for the developer to open and
// look at. Returns the file's path, or an empty text when it could not be written.
inline QString saveScreenshot(const QImage& image, const QString& name) {
    const QString folder = QStringLiteral(KAVREN_SCREENSHOT_DIR);
    if (!QDir().mkpath(folder)) return {};
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

}  // namespace kavren::testing
