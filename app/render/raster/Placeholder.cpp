/*
 * Paints the placeholder onto a new canvas through drawImage: a rectangle over the whole canvas in
 * the background colour, then one path holding both diagonals as separate subpaths, stroked over
 * it.
 */
#include "app/render/raster/Placeholder.h"

#include <QPainter>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/Paint.h"
#include "app/render/raster/Path.h"

namespace kavren::Raster {

std::optional<img::Image> placeholder(int width, int height) {
    return drawImage(width, height, [&](QPainter& painter) {
        const double w = width, h = height;
        fillPath(painter, rectanglePath(QRectF(0, 0, w, h)), kPlaceholderBackground);
        Path cross;
        cross.moveTo({0, 0});
        cross.lineTo({w, h});
        cross.moveTo({w, 0});
        cross.lineTo({0, h});
        strokePath(painter, cross, kPlaceholderCross, kPlaceholderCrossWidth);
    });
}

}  // namespace kavren::Raster
