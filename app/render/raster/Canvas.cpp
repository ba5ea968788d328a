#include "app/render/raster/Canvas.h"

#include <cmath>
#include <cstdint>

#include <QColorSpace>
#include <QPainter>

#include "app/engine/Srgb.h"

namespace kavren::Raster {

std::optional<int> canvasSide(double size, int minimum) {
    if (!std::isfinite(size)) return std::nullopt;
    const double rounded = std::round(size);
    if (rounded > kMaxCanvasSide) return std::nullopt;
    const int side = rounded < minimum ? minimum : static_cast<int>(rounded);
    if (side > kMaxCanvasSide) return std::nullopt;
    return side;
}

std::optional<QSize> canvasSize(int width, int height) {
    const int w = width < 1 ? 1 : width;
    const int h = height < 1 ? 1 : height;
    if (w > kMaxCanvasSide || h > kMaxCanvasSide) return std::nullopt;
    if (std::int64_t{w} * h > img::kMaxPixels) return std::nullopt;
    return QSize(w, h);
}

std::optional<QImage> draw(int width, int height, const DrawStep& step) {
    const std::optional<QSize> size = canvasSize(width, height);
    if (!size) return std::nullopt;
    QImage canvas(*size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return std::nullopt;
    canvas.setColorSpace(QColorSpace(QColorSpace::SRgb));
    canvas.fill(Qt::transparent);
    if (step) {
        QPainter painter(&canvas);
        if (!painter.isActive()) return std::nullopt;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        step(painter);
    }
    return canvas;
}

std::optional<img::Image> toEngineImage(const QImage& canvas) {
    if (canvas.isNull()) return std::nullopt;
    img::Image image = img::fromQImage(canvas);
    if (image.isEmpty()) return std::nullopt;
    return image;
}

std::optional<img::Image> drawImage(int width, int height, const DrawStep& step) {
    const std::optional<QImage> canvas = draw(width, height, step);
    if (!canvas) return std::nullopt;
    return toEngineImage(*canvas);
}

}  // namespace kavren::Raster
