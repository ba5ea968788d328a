#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratorEffectsTestSupport.h"
#include "app/engine/Srgb.h"
#include "app/render/effects/DropShadow.h"
#include "app/render/effects/TransformEffects.h"
#include "model/effects/PK.h"

namespace kavren {
namespace drop_shadow_tests {

using namespace test;
using fx::DropShadow;

Image noiseOver(const img::IRect& window, const img::Rect& extent) {
    return img::test::makeImage(
        window, [](int x, int y) { return noisePixel(x, y, 7); }, extent);
}

struct Layer {
    const char* name;
    Image image;
};

// Layers of awkward sizes: content in a border, content on the extent's edge, a single pixel,
// more rows than a recursive group, a fractional extent about the origin, and one wide enough that
// its rows are shared out among several tasks.
std::vector<Layer> layers() {
    return {
        {"padded", noiseOver({3, 2, 14, 9}, img::Rect::xywh(0, 0, 19, 13))},
        {"on the edge", noiseOver({0, 0, 11, 7}, img::Rect::xywh(0, 0, 11, 7))},
        {"one pixel", noiseOver({4, 4, 5, 5}, img::Rect::xywh(0, 0, 9, 9))},
        {"tall", noiseOver({1, 0, 4, 45}, img::Rect::xywh(0, 0, 6, 45))},
        {"fractional extent", noiseOver({-5, -3, 6, 4}, img::Rect{-8.4, -6.2, 9.3, 8.7})},
        {"solid block", Image::constant({0.2f, 0.3f, 0.1f, 0.8f}, img::Rect::xywh(0, 0, 23, 17), {5, 4, 15, 12})},
        {"wide", noiseOver({2, 1, 298, 118}, img::Rect::xywh(0, 0, 300, 120))},
    };
}

TEST(DropShadow, FastPathMatchesTheDefinition) {
    const std::vector<Vec2> offsets{{0, 0}, {2, -1}, {-3.3, 2.71}, {0.5, 0.5}, {-11.3137, -11.3137}, {40, 0}};
    // 0 and 0.1 do not blur; up to 3 the blur is direct, above recursive; 14 is past where the
    // shadow once blurred a coarser grid; 1000 is held to the diagonal.
    const std::vector<double> softness{0, 0.1, 1.3, 3, 4.2, 14, 1000, -2, std::nan("")};
    const img::Pixel colour{0.05f, 0.1f, 0.3f, 0.4f};  // premultiplied, at an opacity below 1
    for (const Layer& layer : layers())
        for (const Vec2 d : offsets)
            for (const double s : softness) {
                SCOPED_TRACE(testing::Message()
                             << layer.name << ", offset (" << d.x << ", " << d.y << "), softness " << s);
                const DropShadow shadow{colour, d, s};
                const Image fast = fx::dropShadow(layer.image, shadow);
                EXPECT_EQ(fast.extent(), layer.image.extent());
                EXPECT_TRUE(imagesNear(fast, fx::dropShadowReference(layer.image, shadow), layer.image.pixels(), 1e-5));
            }
}

TEST(DropShadow, NothingToShowGivesTheInput) {
    const Image in = noiseOver({3, 2, 14, 9}, img::Rect::xywh(0, 0, 19, 13));
    struct Row {
        const char* name;
        DropShadow shadow;
    };
    const std::vector<Row> rows{
        {"transparent colour", {{0, 0, 0, 0}, {3, 3}, 2}},
        {"off the world", {{0, 0, 0, 1}, {1e9, 0}, 2}},
        {"offset not a number", {{0, 0, 0, 1}, {std::nan(""), 0}, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(fx::dropShadow(in, r.shadow).isSameImage(in));
    }
}

// Through the effect's own parameters: distance and angle give a fractional offset, opacity scales
// the colour, and a wide softness is blurred at full resolution.
TEST(DropShadow, EffectReadsItsParametersIntoTheDefinition) {
    const Image in = noiseOver({6, 5, 30, 22}, img::Rect::xywh(0, 0, 40, 30));
    for (const double softness : {0.0, 2.5, 14.0, 30.0}) {
        SCOPED_TRACE(softness);
        ArmFixture f(EffectKind::dropShadow, {6, 5, 24, 17});
        f.set(PK::distance, 7.3).set(PK::angle, 200).set(PK::opacity, 0.6).set(PK::radius, softness);
        f.setColor("color", {0.5, 0.2, 1, 1});
        const img::Pixel c = img::linearColor({0.5, 0.2, 1, 1});
        const double a = 200 * 3.141592653589793 / 180;
        const DropShadow want{
            {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a * 0.6f}, {std::cos(a) * 7.3, -std::sin(a) * 7.3}, softness};
        EXPECT_TRUE(imagesNear(applyDropShadow(in, f.ctx()), fx::dropShadowReference(in, want), in.pixels(), 1e-5));
    }
}

}  // namespace drop_shadow_tests
}  // namespace kavren
