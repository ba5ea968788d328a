/*
 * Tests particle drawing. drawParticleDots paints each ParticleDot as a filled circle, with the
 * dot's alpha multiplied into the colour's alpha and later dots covering earlier ones. particles
 * reads an effect's parameters, simulates the dots with simulateParticles and paints them. The
 * expected images are built by calling the simulation directly with the same values, so an exact
 * image match shows which parameters and which seed particles passed on.
 */
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QPainter>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/ParticleDots.h"
#include "model/effects/EffectInstance.h"
#include "model/effects/PK.h"
#include "tests/app/render/raster/RasterTestSupport.h"

namespace kavren::Raster {
namespace particle_dots_tests {

using namespace test;

// An effect with only its kind set, so particles must supply every parameter itself.
EffectInstance bareParticles() {
    EffectInstance e;
    e.kind = EffectKind::particles;
    return e;
}

QImage dotsDrawn(int w, int h, const std::vector<ParticleDot>& dots, const RGBA& color) {
    return readBack(drawImage(w, h, [&](QPainter& p) { drawParticleDots(p, dots, color); }));
}

TEST(RasterParticles, DotAlphaMultipliesTheColourAlpha) {
    struct Case {
        std::string name;
        double colorAlpha, dotAlpha;
        int want;
    };
    const std::vector<Case> cases = {
        {"0.8 × 0.5", 0.8, 0.5, 102},
        {"opaque", 1, 1, 255},
        {"dot alpha above 1 is held to 1", 1, 3, 255},
        {"negative dot alpha is transparent", 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = dotsDrawn(20, 20, {{10, 10, 6, c.dotAlpha}}, {1, 1, 1, c.colorAlpha});
        // A tolerance of 1 allows for rounding in the alpha product.
        EXPECT_TRUE(pixelIs(image, 10, 10, {c.want, c.want, c.want, c.want}, 1));
    }
}

TEST(RasterParticles, DotsAreCirclesOfTheirRadiusAndLaterOnesCoverEarlierOnes) {
    const QImage one = dotsDrawn(40, 40, {{20, 20, 5, 1}}, {1, 0, 0, 1});
    // A radius-5 circle at (20, 20) covers 15 to 25 on each axis; its bounding corner lies outside
    // the circle and is left clear.
    EXPECT_EQ(paintedBounds(one, 1), QRect(15, 15, 10, 10));
    EXPECT_EQ(alphaAt(one, 15, 15), 0);

    const QImage image = readBack(drawImage(40, 40, [](QPainter& p) {
        drawParticleDots(p, {{15, 20, 6, 1}}, {1, 0, 0, 1});
        drawParticleDots(p, {{25, 20, 6, 1}}, {0, 0, 1, 1});
    }));
    // Dots spanning 9–21 and 19–31 overlap at x = 20, where the later blue one wins; x = 11 is
    // reached only by the red one.
    EXPECT_TRUE(pixelIs(image, 20, 20, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelIs(image, 11, 20, {255, 0, 0, 255}));
}

TEST(RasterParticles, FallbacksDrawGoldParticlesFromTheSimulation) {
    const double time = 1.3, seed = 77;
    // The expected dots use the values particles should fall back to, with the seed param counted
    // as 1 and added to the render seed.
    const std::vector<ParticleDot> dots = simulateParticles(time, 200, 150, 20, 2, 200, 400, 30, 8, 0.5, 0.6, 1 + seed);
    ASSERT_FALSE(dots.empty());
    const QImage got = readBack(particles(200, 150, bareParticles(), time, seed));
    EXPECT_EQ(got, dotsDrawn(200, 150, dots, kParticleFallbackColor));
    EXPECT_GT(countPainted(got), 0);

    // Where a full-strength dot covers a pixel completely, the pixel is gold.
    for (const ParticleDot& d : dots)
        if (d.alpha > 0.999 && d.radius >= 3 && d.x > 2 && d.y > 2 && d.x < 198 && d.y < 148) {
            EXPECT_TRUE(pixelIs(got, int(d.x), int(d.y), {237, 184, 71, 255}, 1));
        }
}

TEST(RasterParticles, ParametersAndTheSeedParameterAreRead) {
    const double time = 0.8, seed = 5;
    EffectInstance effect = bareParticles();
    effect.colors["color"] = AnimColor(RGBA{0, 1, 0, 1});
    effect.params[std::string(PK::birthRate)] = k(50);
    effect.params[std::string(PK::life)] = k(1.5);
    effect.params[std::string(PK::velocity)] = k(120);
    effect.params[std::string(PK::gravity)] = k(-50);
    effect.params[std::string(PK::spread)] = k(90);
    effect.params[std::string(PK::size)] = k(5);
    effect.params[std::string(PK::originX)] = k(0.25);
    effect.params[std::string(PK::originY)] = k(0.5);
    effect.params[std::string(PK::seed)] = k(9);
    const std::vector<ParticleDot> dots =
        simulateParticles(time, 120, 90, 50, 1.5, 120, -50, 90, 5, 0.25, 0.5, 9 + seed);
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(readBack(particles(120, 90, effect, time, seed)), dotsDrawn(120, 90, dots, {0, 1, 0, 1}));
}

TEST(RasterParticles, NoBirthsDrawNothingAndAbsurdCanvasesAreRefused) {
    EffectInstance effect = bareParticles();
    effect.params[std::string(PK::birthRate)] = k(0);
    EXPECT_TRUE(isTransparent(readBack(particles(50, 50, effect, 1, 0))));
    // The size check applies to particles as well as to the plain canvas.
    EXPECT_FALSE(particles(kMaxCanvasSide + 1, 2, bareParticles(), 1, 0).has_value());
    // Dots with values that are not finite are skipped, not painted over the canvas.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One dot has a NaN x and the other a NaN radius; neither may paint.
    EXPECT_TRUE(isTransparent(dotsDrawn(20, 20, {{nan, 10, 4, 1}, {10, 10, nan, 1}}, {1, 1, 1, 1})));
}

}  // namespace particle_dots_tests
}  // namespace kavren::Raster
