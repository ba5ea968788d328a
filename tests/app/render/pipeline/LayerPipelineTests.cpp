/*
 * Tests how FrameRenderer decides whether a layer is drawn, and what it draws, for one layer at a
 * time. Cases cover source sizes, time ranges, solo, mattes, adjustment switches, precomp timing,
 * missing content, depth, motion blur and lights. Most tests build a small composition with the
 * shared helpers. They then check either whether `placed` yields a picture or which sRGB colour
 * one pixel of the rendered frame has. Table rows run under SCOPED_TRACE so a failure names its
 * case. The last test renders twice through one renderer and CompStack to show that nested frames
 * are reused within a render but not across an edit.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "app/render/pipeline/FrameRenderer.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/Lights.h"

namespace kavren {
namespace layer_pipeline_tests {

using namespace test;

// Uses a fresh renderer and an empty CompStack on each call, so nothing cached by one call reaches
// the next. A nullopt result means the layer adds nothing to the frame. `accum` stands for the
// picture below, which adjustment layers take as their source.
std::optional<img::Image> placed(const Composition& comp, std::size_t index, double time, bool asMatte,
                                 const img::Image& accum = {}) {
    FrameRenderer renderer;
    CompStack stack;
    return renderer.placedLayer(comp.layers[index], accum, test::projectOf({comp}), comp, time, stack, false, asMatte);
}

// The limit on a source side lies between 32768 (drawn) and 32769 (not drawn). A billion and
// infinity must fall on the same side as the oversized row rather than overflow into a picture.
// Both the single-layer path and the full render must agree.
TEST(LayerPipeline, AbsurdSourceSizesGiveNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        std::string name;
        double width;
        bool drawn;
    };
    const std::vector<Row> rows{
        {"ordinary", 20, true},    {"at the limit", 32768, true}, {"over the limit", 32769, false},
        {"a billion", 1e9, false}, {"infinite", inf, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composition comp = smallComp(32, 32, kGrey);
        comp.layers = {LayerFactory::solid("S", comp, kRed, row.width, 20.0)};
        EXPECT_EQ(placed(comp, 0, 0, false).has_value(), row.drawn);
        // Grey at the centre means the solid was dropped and only the composition background
        // shows.
        EXPECT_EQ(srgbAt(render(comp), 16, 16), row.drawn ? srgbOf(kRed) : srgbOf(kGrey));
    }
}

// The out point is exclusive: a layer whose out point equals the time is not drawn. For ordinary
// layers the in point has a small tolerance, between 5e-8 s (still drawn) and 1e-6 s (not drawn).
TEST(LayerPipeline, TimeRangeToleranceOnPixels) {
    struct Row {
        std::string name;
        double in, out, time;
        bool drawn;
    };
    const std::vector<Row> rows{
        {"out point equals the time", 0, 1, 1, false},
        {"in point 5e-8 s after the time", 1 + 5e-8, 2, 1, true},
        {"in point 1e-6 s after the time", 1 + 1e-6, 2, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composition comp = smallComp(16, 16, kGrey);
        Layer l = solidAt(comp, kRed, 0, 0, 16, 16);
        l.inPoint = row.in;
        l.outPoint = row.out;
        comp.layers = {l};
        EXPECT_EQ(srgbAt(render(comp, row.time), 8, 8), row.drawn ? srgbOf(kRed) : srgbOf(kGrey));
    }
}

TEST(LayerPipeline, SoloHidesOthersButNotTheirMattes) {
    Composition comp = smallComp(32, 16, kGrey);
    Layer left = solidAt(comp, kRed, 0, 0, 16, 16);
    Layer right = solidAt(comp, kBlue, 16, 0, 16, 16);
    right.solo = true;
    comp.layers = {left, right};
    const img::Image frame = render(comp);
    // The red layer on the left is hidden because another layer is soloed, so the background shows
    // through at x = 4.
    EXPECT_EQ(srgbAt(frame, 4, 4), srgbOf(kGrey));
    EXPECT_EQ(srgbAt(frame, 20, 4), srgbOf(kBlue));

    // The unsoloed layer above a soloed, matted one still renders as its matte.
    comp.layers[1].trackMatte = TrackMatte::alpha;
    // As an ordinary layer it stays hidden by the solo, but placed as the matte of the layer below
    // it still yields a picture.
    EXPECT_FALSE(placed(comp, 0, 0, false).has_value());
    EXPECT_TRUE(placed(comp, 0, 0, true).has_value());
}

// Unlike the pixel test above, the matte gate has no tolerance. The same 5e-8 s before the in
// point drops a matte but still draws the layer.
TEST(LayerPipeline, MatteGateIsExactAndLeavesOutAdjustmentsSwitchedOff) {
    Composition comp = smallComp(16, 16, kGrey);
    Layer l = solidAt(comp, kRed, 0, 0, 16, 16);
    l.inPoint = 1;
    l.outPoint = 2;
    Layer off = LayerFactory::adjustment("A", comp);
    off.adjustmentOn = false;
    comp.layers = {l, off};
    struct Row {
        std::string name;
        double time;
        bool asMatte, drawn;
    };
    const std::vector<Row> rows{
        {"matte at its in point", 1, true, true},
        {"matte 5e-8 s before its in point", 1 - 5e-8, true, false},
        {"layer 5e-8 s before its in point", 1 - 5e-8, false, true},
        {"matte just before its out point", 2 - 1e-9, true, true},
        {"matte at its out point", 2, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(placed(comp, 0, row.time, row.asMatte).has_value(), row.drawn);
    }
    // A blue 16 × 16 picture stands in for everything composited below the adjustment layer.
    const img::Image accum = img::Image::constant(img::linearColor(kBlue), img::Rect::xywh(0, 0, 16, 16));
    // A switched-off adjustment layer gives no matte. As an ordinary layer it returns the very
    // picture it was given, untouched.
    EXPECT_FALSE(placed(comp, 1, 1.5, true, accum).has_value());
    const auto passed = placed(comp, 1, 1.5, false, accum);
    ASSERT_TRUE(passed);
    EXPECT_TRUE(passed->isSameImage(accum));
}

TEST(LayerPipeline, AdjustmentTakesThePictureBelowThroughItsTransform) {
    struct Row {
        std::string name;
        LayerKind kind;
        std::optional<bool> adjustmentOn;
        LayerBlendMode mode;
        // Each row gives the expected colour at x = 4, inside the red stripe, and at x = 12, just
        // right of it.
        test::Srgb8 atStripe, rightOfStripe;
    };
    const test::Srgb8 grey = srgbOf(kGrey), red = srgbOf(kRed);
    const test::Srgb8 greySquared{90, 90, 90, 255};  // 0.6 multiplied by itself in linear light
    // The first row leaves adjustmentOn unset and still gets the adjustment behaviour. The last
    // row shows that a footage layer with the switch on behaves the same way.
    const std::vector<Row> rows{
        // Moved 8 pixels right, the picture below shows its stripe a second time.
        {"adjustment on", LayerKind::adjustment, std::nullopt, LayerBlendMode::normal, red, red},
        // Switched off, it passes the picture below through unplaced.
        {"adjustment off", LayerKind::adjustment, false, LayerBlendMode::normal, red, grey},
        {"adjustment off, multiplied onto itself",
         LayerKind::adjustment,
         false,
         LayerBlendMode::multiply,
         {255, 0, 0, 255},
         greySquared},
        // A footage layer with the switch on shows the picture below, not its footage.
        {"footage as adjustment", LayerKind::footage, true, LayerBlendMode::normal, red, red},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composition comp = smallComp(32, 16, kGrey);
        Layer adj = LayerFactory::adjustment("A", comp);
        adj.kind = row.kind;
        adj.adjustmentOn = row.adjustmentOn;
        adj.blendMode = row.mode;
        adj.positionX = AnimProp1::constant(16 + 8);
        // The adjustment layer is first in the list, so it sits over the 8-pixel-wide red stripe
        // at x 0–8 and works on it.
        comp.layers = {adj, solidAt(comp, kRed, 0, 0, 8, 16)};
        const img::Image frame = render(comp);
        EXPECT_TRUE(srgbNear(srgbAt(frame, 4, 8), row.atStripe));
        EXPECT_TRUE(srgbNear(srgbAt(frame, 12, 8), row.rightOfStripe));
    }
}

// Row times map to nested time as (time − start) ÷ (stretch ÷ 100). For example, 200 % from 1 s at
// 2.9 s gives (2.9 − 1) ÷ 2 = 0.95, inside the red span. At 2 s it gives 0.5, outside it. At −100
// % from 1 s, time 0.05 gives (0.05 − 1) ÷ −1 = 0.95.
TEST(LayerPipeline, PrecompShowsItsLocalTimeAndHoldsItsLastFrame) {
    struct Row {
        std::string name;
        double stretch, start, time;
        bool preserveFrameRate;
        bool red;
    };
    // The nested composition lasts 1 s at 30 fps and is red only over [0.9, 1).
    const std::vector<Row> rows{
        {"inside the red span", 100, 0, 0.95, false, true},
        {"before it", 100, 0, 0.5, false, false},
        {"held at the end", 100, 0, 5, false, true},
        {"held at the end on whole frames", 100, 0, 5, true, true},
        {"last half frame on whole frames", 100, 0, 0.99, true, true},
        {"stretched 200 % from 1 s: source 0.95 at 2.9 s", 200, 1, 2.9, false, true},
        {"stretched 200 % from 1 s: source 0.5 at 2 s", 200, 1, 2, false, false},
        {"played backwards from 1 s: source 0.95 at 0.05 s", -100, 1, 0.05, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A clear background lets the outer grey show wherever the nested composition has no red.
        Composition nested = smallComp(16, 16, RGBA::clear, 1, 30);
        nested.preserveFrameRate = row.preserveFrameRate;
        Layer late = solidAt(nested, kRed, 0, 0, 16, 16);
        late.inPoint = 0.9;
        late.outPoint = 1;
        nested.layers = {late};
        Composition comp = smallComp(16, 16, kGrey, 10, 30);
        Layer pre = test::precompAt(comp, nested);
        pre.timeStretch = row.stretch;
        pre.startTime = row.start;
        // Keeps the precomp layer on through every row's time, up to 5 s, so only nested timing
        // decides the colour.
        pre.outPoint = 10;
        comp.layers = {pre};
        const img::Image frame = render(test::projectOf({comp, nested}), comp, row.time);
        EXPECT_EQ(srgbAt(frame, 8, 8), row.red ? srgbOf(kRed) : srgbOf(kGrey));
    }
}

// The precomp points at a random id that no composition in the project has. The shape layer is a
// copy of the emptied text layer with only its kind changed.
TEST(LayerPipeline, MissingSourcesAndContent) {
    Composition comp = smallComp(16, 16, kGrey);
    Layer missing = LayerFactory::precomp("P", comp, Uuid::random());
    Layer text = LayerFactory::text("T", comp, "Hi", 20);
    text.text.reset();
    Layer shape = text;
    shape.kind = LayerKind::shape;
    comp.layers = {missing, text, shape};
    EXPECT_TRUE(placed(comp, 0, 0, false).has_value()) << "a missing precomp shows the placeholder";
    EXPECT_FALSE(placed(comp, 1, 0, false).has_value()) << "text without content";
    EXPECT_FALSE(placed(comp, 2, 0, false).has_value()) << "shape without content";
}

TEST(LayerPipeline, FarOffLayersAreTransparentPicturesAndLayersBehindTheEyeAreNothing) {
    Composition comp = smallComp(32, 32, kGrey);
    // Placed 5000 px to the right of a 32-pixel-wide composition, so none of it lands in the
    // frame.
    Layer far = solidAt(comp, kRed, 5000, 0, 16, 16);
    Layer behind = solidAt(comp, kRed, 0, 0, 16, 16);
    behind.is3D = true;
    behind.positionZ = AnimProp1::constant(-1e6);
    comp.layers = {far, behind};
    const auto offscreen = placed(comp, 0, 0, true);
    ASSERT_TRUE(offscreen) << "as a matte it still hides the layer below";
    // The matte is transparent everywhere: no pixels carry data, yet its extent still covers the
    // whole 32 × 32 frame.
    EXPECT_TRUE(offscreen->dataRect().isEmpty());
    EXPECT_EQ(offscreen->extent(), img::Rect::xywh(0, 0, 32, 32));
    // A 3D layer pushed to z = −1e6 gives nothing at all, not even an empty picture.
    EXPECT_FALSE(placed(comp, 1, 0, false).has_value());
}

TEST(LayerPipeline, MotionBlurSmearsAMovingLayer) {
    struct Row {
        std::string name;
        bool compBlur, layerBlur;
        bool smeared;
    };
    const std::vector<Row> rows{
        {"both switches on", true, true, true},
        {"composition switch off", false, true, false},
        {"layer switch off", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composition comp = smallComp(64, 32, RGBA::black, 4, 25);
        comp.motionBlurEnabled = row.compBlur;
        Layer l = LayerFactory::solid("S", comp, RGBA::white, 8.0, 8.0);
        l.motionBlur = row.layerBlur;
        // 2000 px/s: 40 px during the 180° shutter, a smear of ±20 px; at 1 s it spans x 28…36.
        l.positionX.upsertKey(0.9, 32 - 200, KeyInterpolation::linear);
        l.positionX.upsertKey(1.1, 32 + 200, KeyInterpolation::linear);
        l.positionY = AnimProp1::constant(16);
        comp.layers = {l};
        const img::Image frame = render(comp, 1);
        // The unblurred solid spans x 28–36, so x = 45 is black without blur but inside the smear
        // of about 8–56 with it. Spreading the white also keeps the centre below full brightness.
        const test::Srgb8 beyond = srgbAt(frame, 45, 16), centre = srgbAt(frame, 32, 16);
        if (row.smeared) {
            EXPECT_GT(beyond[0], 60);
            EXPECT_LT(centre[0], 255);
        } else {
            EXPECT_EQ(beyond, srgbOf(RGBA::black));
            EXPECT_EQ(centre, srgbOf(RGBA::white));
        }
        // The 8-pixel-tall solid centred at y = 16 never reaches y = 4, and horizontal motion
        // cannot smear it there.
        EXPECT_EQ(srgbAt(frame, 32, 4), srgbOf(RGBA::black)) << "the smear runs along the motion only";
    }
}

TEST(LayerPipeline, LightsShadeThreeDLayersOnly) {
    Composition comp = smallComp(32, 32, RGBA::black);
    Layer light = LayerFactory::light("L", comp, LightType::ambient);
    light.light->intensity = AnimProp1::constant(50);
    Layer flat = solidAt(comp, RGBA::white, 0, 0, 16, 32);
    Layer card = solidAt(comp, RGBA::white, 16, 0, 16, 32);
    card.is3D = true;
    comp.layers = {light, flat, card};
    const auto lights = evaluateLights(comp, 0);
    ASSERT_EQ(lights.size(), 1u);
    // The expected colour comes from the same light model the renderer uses, evaluated at the
    // card's anchor and normal. It is then encoded to sRGB with the reference encoder and compared
    // within 1.
    const Shade shade = shadeLayer(anchorWorld(card, comp, 0), layerNormal(card, comp, 0), lights);
    ASSERT_LT(shade.r, 0.99);
    const img::Image frame = render(comp);
    std::uint8_t want[4];
    img::encodePixelReference({float(shade.r), float(shade.g), float(shade.b), 1}, want);
    EXPECT_TRUE(srgbNear(srgbAt(frame, 24, 16), {want[0], want[1], want[2], 255}, 1));
    // The flat 2D layer on the left ignores the light and stays pure white.
    EXPECT_EQ(srgbAt(frame, 8, 16), srgbOf(RGBA::white));
}

TEST(LayerPipeline, NestedFramesAreSharedWithinOneRenderOnly) {
    // Two precomp layers of one composition at different local times, side by side.
    Composition nested = smallComp(16, 16, RGBA::clear, 4, 30);
    Layer early = solidAt(nested, kRed, 0, 0, 16, 16);
    early.outPoint = 1;
    nested.layers = {early};
    Composition comp = smallComp(32, 16, kGrey);
    Layer now = test::precompAt(comp, nested);
    Layer later = now;
    later.id = Uuid::random();
    later.positionX = AnimProp1::constant(16);
    later.startTime = -2;  // shows nested time 2.5 at 0.5
    comp.layers = {now, later};
    Project project = test::projectOf({comp, nested});

    FrameRenderer renderer;
    CompStack stack;
    img::Image frame = renderer.renderComp(project, comp, 0.5, stack, false);
    EXPECT_EQ(srgbAt(frame, 4, 8), srgbOf(kRed));
    // The second layer shows nested time 2.5, past the red span. Grey there shows that two layers
    // of one composition at different times do not share a nested frame.
    EXPECT_EQ(srgbAt(frame, 20, 8), srgbOf(kGrey));

    // The same renderer sees an edit made between two frames.
    project.compositions[1].layers[0].solidColor = kBlue;
    frame = renderer.renderComp(project, comp, 0.5, stack, false);
    // Blue after the edit shows that the same renderer and stack do not reuse the nested frame
    // from the previous render.
    EXPECT_EQ(srgbAt(frame, 4, 8), srgbOf(kBlue));
}

}  // namespace layer_pipeline_tests
}  // namespace kavren
