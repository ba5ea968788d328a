// Shape and text layers drawn once while they hold still, and anew whenever anything they draw
// changes.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "app/render/pipeline/LayerRasterCache.h"
#include "tests/support/TestImages.h"

namespace kavren {
namespace layer_raster_cache_tests {

using namespace test;
using ShapeRasterCache = LayerRasterCache<Raster::ShapeFrame>;

// All frames share one static ellipse item. Only the stroke width and canvas width vary, so two
// calls with equal arguments give equal frames.
Raster::ShapeFrame frameOf(double strokeWidth, int width = 64) {
    static const ShapeItem item = ShapeItem::box(ShapeItemKind::ellipse, 20, 10, 0);
    Raster::ShapeFrame f;
    f.items = {item};
    f.fillEnabled = true;
    f.style.strokeWidth = strokeWidth;
    f.width = width;
    f.height = 32;
    return f;
}

// A picture of `pixels` pixels, counting the drawings.
ShapeRasterCache::Draw counting(int* drawn, int pixels = 16) {
    // The lambda holds a copy of the pointer, so every copy of it increments the same counter. The
    // picture is `pixels` wide and one row tall, so it costs pixels × sizeof(img::Pixel) bytes
    // against a budget.
    return [=](const Raster::ShapeFrame&) -> std::optional<img::Image> {
        ++*drawn;
        return img::test::makeImage(img::IRect{0, 0, pixels, 1}, [](int x, int) {
            return img::Pixel{0, 0, 0, x * 0.01f};
        });
    };
}

// An equal frame for the same layer is served from the cache, even after endFrame, without
// drawing. Each row then differs from the cached frame in one respect and must draw again.
TEST(LayerRasterCache, KeepsALayersPictureWhileItsFrameIsEqual) {
    ShapeRasterCache cache;
    const Uuid a = Uuid::random(), b = Uuid::random();
    int drawn = 0;
    const std::optional<img::Image> first = cache.picture(a, frameOf(2), counting(&drawn));
    cache.endFrame();
    const std::optional<img::Image> again = cache.picture(a, frameOf(2), counting(&drawn));
    ASSERT_TRUE(first && again);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(again->isSameImage(*first));

    struct Row {
        std::string name;
        Uuid layer;
        Raster::ShapeFrame frame;
    };
    Raster::ShapeFrame moved = frameOf(2);
    moved.items[0].originX = 10;
    Raster::ShapeFrame repeated = frameOf(2);
    repeated.repeated = true;
    const std::vector<Row> rows = {
        {"another layer", b, frameOf(2)},           {"an animated value", a, frameOf(3)}, {"an edited item", a, moved},
        {"another canvas size", a, frameOf(3, 65)}, {"the repeater on", a, repeated},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = drawn;
        cache.picture(row.layer, row.frame, counting(&drawn));
        EXPECT_EQ(drawn, before + 1);
    }
    // One picture per layer: the last one drawn.
    EXPECT_EQ(cache.layerCount(), 2u);
}

// Three separate caches cover three rules: idle pictures expire, failed draws are not stored, and
// a byte budget evicts the least recently used picture.
TEST(LayerRasterCache, DropsIdleLayersFailuresAndWhatExceedsItsBudget) {
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    int drawn = 0;
    {
        ShapeRasterCache cache;
        cache.picture(a, frameOf(1), counting(&drawn));
        // kIdleFrames calls to endFrame without use keep the picture; the next call drops it and
        // frees its bytes.
        for (std::uint64_t i = 0; i < ShapeRasterCache::kIdleFrames; ++i) cache.endFrame();
        EXPECT_EQ(cache.layerCount(), 1u);
        cache.endFrame();
        EXPECT_EQ(cache.layerCount(), 0u);
        EXPECT_EQ(cache.bytes(), 0u);
    }
    {
        // A canvas that could not be made is tried again next time.
        ShapeRasterCache cache;
        int failed = 0;
        const auto failing = [&](const Raster::ShapeFrame&) -> std::optional<img::Image> {
            ++failed;
            return std::nullopt;
        };
        EXPECT_FALSE(cache.picture(a, frameOf(1), failing));
        EXPECT_FALSE(cache.picture(a, frameOf(1), failing));
        // Both calls drew, so a nullopt result is never kept as the layer's answer.
        EXPECT_EQ(failed, 2);
        EXPECT_EQ(cache.layerCount(), 0u);
    }
    {
        // Room for two 16-pixel pictures: a third pushes out the least recently used.
        ShapeRasterCache cache(2 * 16 * sizeof(img::Pixel));
        cache.picture(a, frameOf(1), counting(&drawn));
        cache.endFrame();
        cache.picture(b, frameOf(1), counting(&drawn));
        cache.endFrame();
        cache.picture(a, frameOf(1), counting(&drawn));  // a is now the more recent
        // With a and b filling the budget, c pushes out b, which has gone unused since before a
        // was touched again.
        cache.picture(c, frameOf(1), counting(&drawn));
        EXPECT_EQ(cache.layerCount(), 2u);
        EXPECT_EQ(cache.bytes(), 2 * 16 * sizeof(img::Pixel));
        const int before = drawn;
        cache.picture(a, frameOf(1), counting(&drawn));
        // `a` is still cached, so no drawing happens; `b` was evicted, so it must be drawn again.
        EXPECT_EQ(drawn, before);
        cache.picture(b, frameOf(1), counting(&drawn));
        EXPECT_EQ(drawn, before + 1);
        // Larger than the whole budget: given, never kept.
        const int large = drawn;
        // 64 pixels is twice the whole budget, so the picture is returned but never kept. Both
        // calls draw.
        cache.picture(c, frameOf(2), counting(&drawn, 64));
        cache.picture(c, frameOf(2), counting(&drawn, 64));
        EXPECT_EQ(drawn, large + 2);
    }
}

// Frames from one renderer over time and edits equal those of a renderer that has kept nothing.
TEST(LayerRasterCache, RenderedFramesMatchAFreshRenderer) {
    Composition comp = smallComp(160, 90, kGrey);
    Layer still = LayerFactory::shape("Still", comp, ShapeItem::box(ShapeItemKind::ellipse, 50, 30, 0), kRed, kBlue);
    still.rotation.upsertKey(0, 0, KeyInterpolation::linear);
    still.rotation.upsertKey(2, 90, KeyInterpolation::linear);
    Layer pulsing =
        LayerFactory::shape("Pulsing", comp, ShapeItem::box(ShapeItemKind::rectangle, 30, 20, 4), kBlue, kRed);
    pulsing.shape->strokeWidth.upsertKey(0, 1, KeyInterpolation::linear);
    pulsing.shape->strokeWidth.upsertKey(2, 9, KeyInterpolation::linear);
    // Typed out over the first second, then still.
    Layer title = LayerFactory::text("Title", comp, "Typed", 30);
    title.text->animators = {TextAnimator::typewriter(1)};
    // `still` only rotates, `pulsing` changes its stroke width, and `title` types out during the
    // first second. This mixes layers whose drawn content stays fixed with layers whose content
    // changes.
    comp.layers = {title, pulsing, still};
    Project project = projectOf({comp});

    FrameRenderer kept;
    const auto check = [&](const Project& p, double time) {
        const Composition& c = p.compositions.front();
        const img::Image got = render(kept, p, c, time);
        const img::Image want = render(p, c, time);
        EXPECT_TRUE(img::test::imagesNear(got, want, img::IRect{0, 0, 160, 90}, 0)) << "at " << time;
    };
    for (double time : {0.0, 0.5, 1.0, 1.5, 1.5, 0.5, 0.0}) check(project, time);
    // One picture per shape layer and one for the text layer remain after the time sweep.
    EXPECT_EQ(kept.shapeRasters().layerCount(), 2u);
    EXPECT_EQ(kept.textRasters().layerCount(), 1u);

    // Edits the frames before never saw.
    Composition& edited = project.compositions.front();
    edited.layers[2].shape->items[0].width = 70;
    // Each edit below changes what a layer draws without any time change, so a cache keyed only on
    // time would return a stale picture.
    check(project, 1.0);
    edited.layers[2].shape->fill = AnimColor(kGrey);
    check(project, 1.0);
    edited.layers[0].text->string = "Typed again";
    check(project, 1.5);
    edited.layers[0].text->color = AnimColor(kBlue);
    check(project, 1.5);
    // forgetAllFootage also empties both raster caches.
    kept.forgetAllFootage();
    EXPECT_EQ(kept.shapeRasters().layerCount(), 0u);
    EXPECT_EQ(kept.textRasters().layerCount(), 0u);
}

}  // namespace layer_raster_cache_tests
}  // namespace kavren
