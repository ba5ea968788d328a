/*
 * Renders whole compositions with FrameRenderer through the pipeline test helpers and reads pixels
 * back as 8-bit sRGB. The cases cover the background fill, blending in linear light, stack order
 * and opacity clamping, and track-matte sources that are never drawn on their own. They also cover
 * a matte on the top layer, nesting stopped by cycles or depth and filled with
 * FrameRenderer::kNestingColor, 3D depth sorting, and switches that must leave every pixel the
 * same. Expected colours are worked out by hand or taken from srgbOf on the colours the helpers
 * share.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "app/render/pipeline/FrameRenderer.h"

namespace kavren {
namespace composition_walk_tests {

using namespace test;

TEST(RenderComp, EmptyCompositionIsItsBackgroundOverItsRectangle) {
    const Composition comp = smallComp(200, 100, RGBA{0.2, 0.4, 0.6, 1});
    const img::Image frame = render(comp);
    EXPECT_EQ(frame.extent(), img::Rect::xywh(0, 0, 200, 100));
    // The background's channels map straight to bytes, for example 0.2 × 255 = 51, so the
    // composition colour is taken as sRGB-encoded.
    EXPECT_EQ(srgbAt(frame, 0, 0), (test::Srgb8{51, 102, 153, 255}));
    EXPECT_EQ(srgbAt(frame, 199, 99), (test::Srgb8{51, 102, 153, 255}));
}

TEST(RenderComp, MultiplySolidOverABackgroundReadAsSrgb) {
    Composition comp = smallComp(200, 100, kGrey);
    // The solid covers x 50 to 149 and y 25 to 74, so the probes at 49 and 75 lie just outside it.
    Layer solid = solidAt(comp, RGBA{1, 0.5, 0, 1}, 50, 25, 100, 50);
    solid.blendMode = LayerBlendMode::multiply;
    comp.layers = {solid};
    const img::Image frame = render(comp);
    struct Row {
        std::string name;
        int x, y;
        test::Srgb8 expected;
    };
    const std::vector<Row> rows{
        // Multiplied in linear light: 1 keeps 0.6, sRGB 0.5 × 0.6 encodes to 74, 0 gives black.
        {"inside", 100, 50, {153, 74, 0, 255}},
        {"top-left corner of the solid", 50, 25, {153, 74, 0, 255}},
        {"bottom-right corner of the solid", 149, 74, {153, 74, 0, 255}},
        {"left of the solid", 49, 50, {153, 153, 153, 255}},
        {"below the solid", 100, 75, {153, 153, 153, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(srgbNear(srgbAt(frame, row.x, row.y), row.expected));
    }
}

TEST(RenderComp, TopLayerIsSeenAndOpacityIsClamped) {
    struct Row {
        std::string name;
        double topOpacity;
        LayerBlendMode mode;
        test::Srgb8 expected;
        int tolerance = 0;
    };
    // Opacity is held to 0 to 100 percent, so 150 draws as 100 and −20 as 0. A layer at 0 percent
    // must leave green untouched even in add mode.
    const std::vector<Row> rows{
        {"index 0 is drawn last", 100, LayerBlendMode::normal, srgbOf(kRed)},
        {"150 % is fully opaque", 150, LayerBlendMode::normal, srgbOf(kRed)},
        {"-20 % draws nothing", -20, LayerBlendMode::normal, srgbOf(kGreen)},
        {"0 % leaves even an additive layer out", 0, LayerBlendMode::add, srgbOf(kGreen)},
        // Linear 0.5 of each encodes to 187.5.
        {"half", 50, LayerBlendMode::normal, {188, 188, 0, 255}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composition comp = smallComp(32, 32);
        Layer top = solidAt(comp, kRed, 0, 0, 32, 32);
        top.opacity = AnimProp1::constant(row.topOpacity);
        top.blendMode = row.mode;
        comp.layers = {top, solidAt(comp, kGreen, 0, 0, 32, 32)};
        EXPECT_TRUE(srgbNear(srgbAt(render(comp), 16, 16), row.expected, row.tolerance));
    }
}

TEST(RenderComp, MatteSourceIsNeverDrawnByItself) {
    struct Row {
        std::string name;
        bool userVisible;
        bool sourceSolo;
        TrackMatte matte;
        test::Srgb8 expected;
    };
    // The source is opaque, so the matted layer shows whole where it shows; what matters here is
    // that the source itself is never drawn.
    const std::vector<Row> rows{
        {"no matte: the top layer shows", true, false, TrackMatte::none, srgbOf(kRed)},
        {"matted: the source above is not drawn", true, false, TrackMatte::alpha, srgbOf(kGreen)},
        {"a soloed source is still not drawn", true, true, TrackMatte::luma, srgbOf(kGrey)},
        {"hidden user: the source is drawn nowhere", false, false, TrackMatte::alpha, srgbOf(kGrey)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composition comp = smallComp(32, 32, kGrey);
        Layer source = solidAt(comp, kRed, 0, 0, 32, 32);
        source.solo = row.sourceSolo;
        Layer user = solidAt(comp, kGreen, 0, 0, 32, 32);
        user.visible = row.userVisible;
        user.trackMatte = row.matte;
        comp.layers = {source, user};
        EXPECT_TRUE(srgbNear(srgbAt(render(comp), 16, 16), row.expected));
    }
}

TEST(RenderComp, MatteOnTheTopLayerHidesNothing) {
    Composition comp = smallComp(32, 32, kGrey);
    // No layer sits above index 0 to act as a source, so the red top layer draws as if it had no
    // matte.
    Layer top = solidAt(comp, kRed, 0, 0, 16, 32);
    top.trackMatte = TrackMatte::alpha;
    comp.layers = {top, solidAt(comp, kGreen, 16, 0, 16, 32)};
    const img::Image frame = render(comp);
    EXPECT_EQ(srgbAt(frame, 4, 4), srgbOf(kRed));
    EXPECT_EQ(srgbAt(frame, 20, 4), srgbOf(kGreen));
}

TEST(RenderComp, NestingSolidForCyclesAndTheEighthLevel) {
    const test::Srgb8 nesting = srgbOf(FrameRenderer::kNestingColor);

    // A composition that shows itself.
    Composition self = smallComp(40, 20, kGrey);
    // A precomp layer that shows its own composition forms a cycle.
    self.layers = {test::precompAt(self, self)};
    FrameRenderer renderer;
    const Project selfProject = test::projectOf({self});
    CompStack stack{Uuid::random()};
    const CompStack before = stack;
    const img::Image cyclic = renderer.renderComp(selfProject, self, 0, stack, false);
    // Rendering may add to the stack of compositions being drawn, but it must leave the stack as
    // it found it.
    EXPECT_EQ(stack, before);
    EXPECT_EQ(srgbAt(cyclic, 10, 10), nesting);

    // A chain: level k shows level k + 1; the deepest holds a blue solid.
    for (const int depth : {7, 8}) {
        SCOPED_TRACE(depth);
        std::vector<Composition> chain;
        for (int k = 0; k < depth; ++k) chain.push_back(smallComp(24, 24, kGrey));
        chain.back().layers = {solidAt(chain.back(), kBlue, 0, 0, 24, 24)};
        // Links each level to the next one down, so the front composition reaches the blue solid
        // through depth − 1 precomps.
        for (int k = depth - 2; k >= 0; --k)
            chain[std::size_t(k)].layers = {test::precompAt(chain[std::size_t(k)], chain[std::size_t(k) + 1])};
        const Project project = test::projectOf(chain);
        CompStack empty;
        const img::Image frame = renderer.renderComp(project, chain.front(), 0, empty, false);
        EXPECT_TRUE(empty.empty());
        // A chain of seven levels still reaches the blue solid, while an eighth level is drawn in
        // the nesting colour instead.
        EXPECT_EQ(srgbAt(frame, 12, 12), depth == 7 ? srgbOf(kBlue) : nesting);
    }

    // A full stack shows the solid at the composition's own size.
    CompStack full;
    // A stack already holding seven entries stops nesting at once: the whole frame, corner pixel
    // included, is the nesting colour at the composition's own 40 × 20 size.
    for (int k = 0; k < 7; ++k) full.insert(Uuid::random());
    const img::Image solid = renderer.renderComp(selfProject, self, 0, full, false);
    EXPECT_EQ(full.size(), 7u);
    EXPECT_EQ(solid.extent(), img::Rect::xywh(0, 0, 40, 20));
    EXPECT_EQ(srgbAt(solid, 39, 19), nesting);
}

TEST(RenderComp, ThreeDRunDrawsTheNearestLastWhateverTheStackOrder) {
    Composition comp = smallComp(64, 64, kGrey);
    const auto card = [&](const RGBA& c, double z) {
        Layer l = solidAt(comp, c, 16, 16, 32, 32);
        l.is3D = true;
        l.positionZ = AnimProp1::constant(z);
        return l;
    };
    // Top of the stack is the farthest; the nearest (the eye is about 89 px in front) at the bottom.
    comp.layers = {card(kRed, 400), card(kGreen, 200), card(kBlue, -40)};
    EXPECT_EQ(srgbAt(render(comp), 32, 32), srgbOf(kBlue));
    // A 2D layer in between splits the run: each part sorts alone, the parts keep stack order.
    Layer flat = solidAt(comp, kGreen, 0, 0, 64, 64);
    // Bottom up, the blue card draws first, then the full-frame green covers it, then the red card
    // draws last on top.
    comp.layers = {card(kRed, 400), flat, card(kBlue, -40)};
    EXPECT_EQ(srgbAt(render(comp), 32, 32), srgbOf(kRed));
}

TEST(RenderComp, SwitchesThatDoNotShowChangeNothing) {
    Composition comp = smallComp(48, 32, kGrey);
    comp.layers = {solidAt(comp, kRed, 4, 4, 20, 10), solidAt(comp, RGBA{0, 0.3, 0.9, 1}, 10, 8, 30, 20)};
    const img::Image plain = render(comp);
    Composition changed = comp;
    changed.hideShy = true;
    changed.pixelAspect = 2;
    changed.previewScale = 0.25;
    // Every switch changed here, on the composition and on each layer, must leave all 48 × 32
    // pixels exactly equal to the plain render.
    for (Layer& l : changed.layers) {
        l.shy = true;
        l.locked = true;
        l.audioOn = false;
        l.solidPixelAspect = 3;
    }
    const img::Image after = render(changed);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(srgbAt(after, x, y), srgbAt(plain, x, y)) << x << ", " << y;
}

}  // namespace composition_walk_tests
}  // namespace kavren
