/*
 * Paints the viewer's checkerboard square by square on a raster canvas and brings it into the
 * engine.
 */
#include "app/render/raster/Checker.h"

#include <QPainter>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/Paint.h"

namespace kavren::Raster {

std::optional<img::Image> checker(int width, int height) {
    return drawImage(width, height, [&](QPainter& painter) {
        const QColor dark = toQColor({kCheckerDark, kCheckerDark, kCheckerDark, 1});
        const QColor light = toQColor({kCheckerLight, kCheckerLight, kCheckerLight, 1});
        // The loops run to the given sides, not the floored canvas, so a size of 0 paints no
        // square.
        for (int y = 0; y < height; y += kCheckerSquare)
            for (int x = 0; x < width; x += kCheckerSquare) {
                // The parity of column index plus row index picks the colour: the square at (16,
                // 0) has sum 1 and is light.
                const bool even = (x / kCheckerSquare + y / kCheckerSquare) % 2 == 0;
                painter.fillRect(QRect(x, y, kCheckerSquare, kCheckerSquare), even ? dark : light);
            }
    });
}

}  // namespace kavren::Raster
