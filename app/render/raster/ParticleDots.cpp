#include "app/render/raster/ParticleDots.h"

#include <QPainter>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/Paint.h"
#include "model/effects/PK.h"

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
    const std::optional<QSize> canvas = canvasSize(width, height);
    if (!canvas) return std::nullopt;
    const RGBA color = effect.color("color", time, seed, kParticleFallbackColor);
    const double birthRate = effect.number(PK::birthRate, time, seed, 20);
    const double life = effect.number(PK::life, time, seed, 2);
    const double velocity = effect.number(PK::velocity, time, seed, 200);
    const double gravity = effect.number(PK::gravity, time, seed, 400);
    const double spread = effect.number(PK::spread, time, seed, 30);
    const double size = effect.number(PK::size, time, seed, 8);
    const double originX = effect.number(PK::originX, time, seed, 0.5);
    const double originY = effect.number(PK::originY, time, seed, 0.6);
    const double simulationSeed = effect.number(PK::seed, time, seed, 1) + seed;
    const std::vector<ParticleDot> dots =
        simulateParticles(time, canvas->width(), canvas->height(), birthRate, life, velocity, gravity, spread, size,
                          originX, originY, simulationSeed);
    return drawImage(width, height, [&](QPainter& painter) { drawParticleDots(painter, dots, color); });
}

}  // namespace kavren::Raster
