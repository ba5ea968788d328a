#include "app/render/raster/Canvas.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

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

namespace {

QImage newCanvas(const QSize& size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (!canvas.isNull()) canvas.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return canvas;
}

// Runs `step` with a painter set up as DrawStep promises; false when no painter could be had.
bool paint(QImage& canvas, const DrawStep& step) {
    if (!step) return true;
    QPainter painter(&canvas);
    if (!painter.isActive()) return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    step(painter);
    return true;
}

// Larger canvases (beyond a UHD frame) are not kept: they are rare, and would hold their memory
// for as long as the thread lives.
constexpr std::int64_t kMaxKeptPixels = std::int64_t{3840} * 2160;

// A thread's canvas between drawings: every byte outside `dirty` is zero.
struct KeptCanvas {
    QImage image;
    QRect dirty;
    std::uint64_t lastUse = 0;
};

// A thread's canvases, one per size for the few sizes a frame draws at (a text layer's raster has
// its own size, shapes the composition's); the least recently used one makes way for a new size.
struct KeptCanvases {
    std::array<KeptCanvas, 3> canvases;
    std::uint64_t uses = 0;
    bool busy = false;  // a drawing step that draws again on this thread gets a fresh canvas

    KeptCanvas& of(const QSize& size) {
        KeptCanvas* pick = &canvases[0];
        for (KeptCanvas& c : canvases) {
            if (c.image.size() == size) {
                pick = &c;
                break;
            }
            if (c.lastUse < pick->lastUse) pick = &c;
        }
        pick->lastUse = ++uses;
        return *pick;
    }
};

}  // namespace

std::optional<QImage> draw(int width, int height, const DrawStep& step) {
    const std::optional<QSize> size = canvasSize(width, height);
    if (!size) return std::nullopt;
    QImage canvas = newCanvas(*size);
    if (canvas.isNull()) return std::nullopt;
    canvas.fill(Qt::transparent);
    if (!paint(canvas, step)) return std::nullopt;
    return canvas;
}

std::optional<img::Image> drawAndTake(int width, int height, const DrawStep& step, const TakeStep& take) {
    thread_local KeptCanvases keptCanvases;
    const auto onFreshCanvas = [&]() -> std::optional<img::Image> {
        const std::optional<QImage> canvas = draw(width, height, step);
        if (!canvas) return std::nullopt;
        QRect touched = canvas->rect();
        return take(*canvas, touched);
    };
    if (keptCanvases.busy) return onFreshCanvas();
    const std::optional<QSize> size = canvasSize(width, height);
    if (!size) return std::nullopt;
    if (std::int64_t{size->width()} * size->height() > kMaxKeptPixels) return onFreshCanvas();
    keptCanvases.busy = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{keptCanvases.busy};

    KeptCanvas& kept = keptCanvases.of(*size);
    if (kept.image.size() != *size) {
        kept.image = QImage();  // the old bitmap goes before the new one is allocated
        kept.image = newCanvas(*size);
        if (kept.image.isNull()) return std::nullopt;
        kept.dirty = kept.image.rect();
    }
    const QRect clear = kept.dirty & kept.image.rect();
    kept.dirty = kept.image.rect();  // until `take` has said what the drawing touched
    std::uint8_t* bits = kept.image.bits();
    const std::ptrdiff_t pitch = kept.image.bytesPerLine();
    for (int y = clear.top(); y <= clear.bottom(); ++y)
        std::memset(bits + y * pitch + std::ptrdiff_t(clear.left()) * 4, 0, std::size_t(clear.width()) * 4);
    if (!paint(kept.image, step)) return std::nullopt;

    QRect touched = kept.image.rect();
    img::Image out = take(std::as_const(kept.image), touched);
    kept.dirty = touched & kept.image.rect();
    if (!kept.image.isDetached()) kept.image = QImage();
    return out;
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
