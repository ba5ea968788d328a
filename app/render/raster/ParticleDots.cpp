#include "app/render/raster/ParticleDots.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/engine/Srgb.h"
#include "app/render/raster/Canvas.h"
#include "app/render/raster/Paint.h"
#include "model/effects/PK.h"
#include "model/scene/Particles.h"

namespace kavren::Raster {

void drawParticleDots(QPainter& painter, const std::vector<ParticleDot>& dots, const RGBA& color) {
    const double baseAlpha = color.a > 0 ? (color.a < 1 ? color.a : 1) : 0;
    for (const ParticleDot& dot : dots) {
        const double dotAlpha = dot.alpha > 0 ? (dot.alpha < 1 ? dot.alpha : 1) : 0;
        const RGBA c{color.r, color.g, color.b, baseAlpha * dotAlpha};
        fillEllipse(painter, dot.x - dot.radius, dot.y - dot.radius, 2 * dot.radius, 2 * dot.radius, c);
    }
}

std::optional<img::Image> particles(int width, int height, const EffectInstance& effect, double time, double seed) {
    if (!canvasSize(width, height)) return std::nullopt;
    const img::Rect extent{0, 0, double(width), double(height)};
    const auto number = [&](std::string_view key, double fallback) { return effect.number(key, time, seed, fallback); };
    const RGBA colour = effect.color("color", time, seed, kParticleFallbackColor);
    const std::vector<ParticleDot> dots = simulateParticles(
        time, width, height, number(PK::birthRate, 20), number(PK::life, 2), number(PK::velocity, 200),
        number(PK::gravity, 400), number(PK::spread, 30), number(PK::size, 8), number(PK::originX, 0.5),
        number(PK::originY, 0.6), number(PK::seed, 1) + seed);

    // Only the part of the canvas the dots touch is painted; the rest stays clear. A dot of absurd
    // size has an edge that is all but straight across the canvas: it is drawn as a smaller disc
    // whose edge crosses the line through the canvas centre at the same place, which keeps every
    // coordinate within what the painter can rasterise. Dots that miss the canvas are dropped.
    const double diagonal = std::hypot(double(width), double(height)), limit = 64 * diagonal + 1e4;
    const double mx = width / 2.0, my = height / 2.0;
    std::vector<ParticleDot> shown;
    shown.reserve(dots.size());
    for (ParticleDot d : dots) {
        if (d.radius > limit) {
            const double dc = std::hypot(d.x - mx, d.y - my);
            const double ux = dc > 0 ? (d.x - mx) / dc : 1.0, uy = dc > 0 ? (d.y - my) / dc : 0.0;
            const double reach = std::max(dc - d.radius + limit, 0.0);
            d.x = mx + ux * reach, d.y = my + uy * reach, d.radius = limit;
        }
        const double nx = std::clamp(d.x, 0.0, double(width)), ny = std::clamp(d.y, 0.0, double(height));
        if (std::hypot(d.x - nx, d.y - ny) >= d.radius) continue;
        shown.push_back(d);
    }
    double x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (const ParticleDot& d : shown) {
        x0 = std::min(x0, d.x - d.radius), y0 = std::min(y0, d.y - d.radius);
        x1 = std::max(x1, d.x + d.radius), y1 = std::max(y1, d.y + d.radius);
    }
    const int bx0 = std::max(0, int(std::floor(std::max(x0, -1.0)))),
              by0 = std::max(0, int(std::floor(std::max(y0, -1.0))));
    const int bx1 = std::min(width, int(std::ceil(std::min(x1, double(width) + 1))));
    const int by1 = std::min(height, int(std::ceil(std::min(y1, double(height) + 1))));
    if (bx1 <= bx0 || by1 <= by0) return img::Image::transparent(extent);

    QImage canvas(bx1 - bx0, by1 - by0, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull()) return std::nullopt;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.translate(-bx0, -by0);
        const auto unit = [](double v) { return float(clampDouble(v, 0.0, 1.0)); };
        for (const ParticleDot& d : shown) {
            painter.setBrush(
                QColor::fromRgbF(unit(colour.r), unit(colour.g), unit(colour.b), unit(colour.a * d.alpha)));
            painter.drawEllipse(QRectF(d.x - d.radius, d.y - d.radius, 2 * d.radius, 2 * d.radius));
        }
    }
    // The painted block's top row is canvas row by0; in the engine's y-up space the canvas's top
    // row is y = height − 1.
    const img::Image block = img::fromQImage(canvas);
    if (block.isEmpty()) return std::nullopt;
    return block.shifted(bx0, height - by1).withExtent(extent);
}

}  // namespace kavren::Raster
