#pragma once

// The picture of the particle effect: the simulated particles as round dots.

#include <optional>
#include <vector>

#include "app/engine/Image.h"
#include "model/effects/EffectInstance.h"
#include "model/scene/Particles.h"

class QPainter;

namespace kavren::Raster {

// The colour of particles when the effect has no "color" slot: gold.
inline constexpr RGBA kParticleFallbackColor{0.93, 0.72, 0.28, 1};

// The effect's particles at `time` on a W × H canvas (extent (0, 0, W, H) in the engine). Reads the
// "color" slot and birthRate (20), life (2), velocity (200), gravity (400), spread (30), size (8),
// originX (0.5), originY (0.6) and seed (1), the fallbacks applying to keys the effect lacks; the
// simulation runs over the canvas size with seed = the "seed" value + `seed`. Nothing when the
// canvas cannot be made.
std::optional<img::Image> particles(int width, int height, const EffectInstance& effect, double time, double seed);

// Each dot as a filled circle of its radius around (x, y), in list order with source-over
// blending, in `color` with its alpha multiplied by the dot's alpha (clamped to [0, 1]). Dots
// with a value that is not finite are skipped.
void drawParticleDots(QPainter& painter, const std::vector<ParticleDot>& dots, const RGBA& color);

}  // namespace kavren::Raster
