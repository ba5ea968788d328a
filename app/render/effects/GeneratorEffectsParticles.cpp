/*
 * Lays a particle picture over the layer. Raster::particles draws the dots on a canvas-sized image
 * whose origin is its top-left corner. translate then puts that image's bottom edge at canvas.top
 * − canvas.height in engine coordinates. The dots go source-over the input and are fitted to its
 * extent. An empty input, a canvas that does not fit, or an empty drawing returns the input
 * unchanged.
 */
#include "app/render/raster/ParticleDots.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/engine/Compositing.h"
#include "app/engine/Geometry.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/GeneratorEffects.h"
#include "app/render/effects/GeneratorEffectsSupport.h"
#include "model/effects/PK.h"
#include "model/scene/Particles.h"

namespace kavren {

using img::Image;

Image applyParticles(const Image& input, const EffectContext& ctx) {
    if (input.isEmpty()) return input;
    const fx::ContentCanvas canvas = fx::ContentCanvas::of(ctx.content, 2);
    if (!canvas.fits()) return input;
    const Image dots = Raster::particles(canvas.width, canvas.height, ctx.effect, ctx.time, ctx.seed).value_or(Image{});
    if (dots.isEmpty()) return input;
    const Image placed = img::translate(dots, canvas.left, canvas.top - canvas.height);
    return fx::fitExtent(img::sourceOver(placed, input, input.extent()), input.extent());
}

}  // namespace kavren
