#pragma once

// Text needs the GUI application's font database. Tests that lay out or draw text call
// `ensureGuiApplication` first; the application is made once per test process (off screen unless
// a platform is chosen) and lives until the process ends.
//
// Which fonts a machine has is not known, so text tests compare drawings with each other (ink
// moves, widens, fades) and with the layout the same fonts give, never with fixed glyph shapes.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "tests/app/render/raster/RasterTestSupport.h"

namespace kavren::Raster::test {

inline void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kavren_render_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: other statics may still use fonts while the process ends.
    new QGuiApplication(argc, argv);
}

// The ink (alpha of at least `threshold`) within `area` of the image.
inline QRect inkWithin(const QImage& image, const QRect& area, int threshold = 128) {
    QRect r;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (alphaAt(image, x, y) >= threshold) r = r.united(QRect(x, y, 1, 1));
    return r;
}

inline int maxAlpha(const QImage& image) {
    int m = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) m = std::max(m, alphaAt(image, x, y));
    return m;
}

}  // namespace kavren::Raster::test
