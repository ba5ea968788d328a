// Masks, track mattes and text seen in whole frames.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "app/render/pipeline/FrameRenderer.h"
#include "tests/app/render/raster/TextTestSupport.h"

namespace kavren {
namespace masks_mattes_text_tests {

using namespace test;

// Builds a rectangular mask with a fresh random id and full opacity. x, y, w and h are in the
// layer's own pixels, so on the 16 × 16 solid below, box(0, 0, 8, 16) covers its left half.
Mask box(double x, double y, double w, double h, MaskMode mode = MaskMode::add, bool inverted = false) {
    Mask m;
    m.id = Uuid::random();
    m.kind = MaskKind::rectangle;
    m.mode = mode;
    m.inverted = inverted;
    m.x = AnimProp1::constant(x), m.y = AnimProp1::constant(y);
    m.width = AnimProp1::constant(w), m.height = AnimProp1::constant(h);
    m.opacity = AnimProp1::constant(100);
    return m;
}

TEST(MasksInFrames, AMaskedSolidShowsOnlyWhereItsMasksLetItThrough) {
    struct Row {
        std::string name;
        std::vector<Mask> masks;
        bool left, right;  // the solid shows in the left and right half of itself
    };
    // A subtracting first mask on its own still leaves the right half, so it cuts from the whole
    // layer. The intersect row keeps the overlap of two disjoint halves, which is nothing.
    const std::vector<Row> rows{
        {"no masks", {}, true, true},
        {"left half", {box(0, 0, 8, 16)}, true, false},
        {"left half inverted", {box(0, 0, 8, 16, MaskMode::add, true)}, false, true},
        {"left half subtracted first", {box(0, 0, 8, 16, MaskMode::subtract)}, false, true},
        {"left half intersected with the right",
         {box(0, 0, 8, 16), box(8, 0, 8, 16, MaskMode::intersect)},
         false,
         false},
        {"left and right added", {box(0, 0, 8, 16), box(8, 0, 8, 16)}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The red solid covers composition columns and rows 8 to 23. Column 10 is its left half
        // (layer column 2), column 21 its right half (layer column 13), and row 16 its middle.
        Composition comp = smallComp(32, 32, kGrey);
        Layer solid = solidAt(comp, kRed, 8, 8, 16, 16);
        solid.masks = row.masks;
        comp.layers = {solid};
        const img::Image frame = render(comp);
        EXPECT_EQ(srgbAt(frame, 10, 16), row.left ? srgbOf(kRed) : srgbOf(kGrey));
        EXPECT_EQ(srgbAt(frame, 21, 16), row.right ? srgbOf(kRed) : srgbOf(kGrey));
        EXPECT_EQ(srgbAt(frame, 2, 2), srgbOf(kGrey)) << "nothing outside the layer";
    }
}

TEST(MasksInFrames, HalfOpacityMaskBlendsHalfTheLayer) {
    Composition comp = smallComp(16, 16, kBlack);
    Layer solid = solidAt(comp, RGBA::white, 0, 0, 16, 16);
    Mask m = box(0, 0, 16, 16);
    // The mask spans the whole solid, so halving only its opacity halves the layer everywhere. The
    // check allows one 8-bit step of rounding.
    m.opacity = AnimProp1::constant(50);
    solid.masks = {m};
    comp.layers = {solid};
    // Half of linear white over black, encoded: sRGB 188.
    EXPECT_TRUE(srgbNear(srgbAt(render(comp), 8, 8), {188, 188, 188, 255}, 1));
}

TEST(MattesInFrames, EachModeCutsTheLayerBelowItsSource) {
    struct Row {
        std::string name;
        RGBA matte;  // over the left half of the frame; nothing over the right half
        TrackMatte mode;
        bool left, right;  // the red layer shows
    };
    // The matte source is never drawn itself: where red is cut away the frame shows grey, not
    // white or black. Black has luma 0, so luma hides red under black and luma inverted shows it.
    // The bare right half has neither alpha nor luma, so only the inverted modes show red there.
    const std::vector<Row> rows{
        {"alpha under white", RGBA::white, TrackMatte::alpha, true, false},
        {"alpha under black", kBlack, TrackMatte::alpha, true, false},
        {"alpha inverted", RGBA::white, TrackMatte::alphaInverted, false, true},
        {"luma under white", RGBA::white, TrackMatte::luma, true, false},
        {"luma under black", kBlack, TrackMatte::luma, false, false},
        {"luma inverted under white", RGBA::white, TrackMatte::lumaInverted, false, true},
        {"luma inverted under black", kBlack, TrackMatte::lumaInverted, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Composition comp = smallComp(32, 16, kGrey);
        Layer source = solidAt(comp, row.matte, 0, 0, 16, 16);
        Layer user = solidAt(comp, kRed, 0, 0, 32, 16);
        user.trackMatte = row.mode;
        // The source is listed immediately before the matted layer, the arrangement every row
        // relies on.
        comp.layers = {source, user};
        const img::Image frame = render(comp);
        EXPECT_EQ(srgbAt(frame, 4, 8), row.left ? srgbOf(kRed) : srgbOf(kGrey));
        EXPECT_EQ(srgbAt(frame, 28, 8), row.right ? srgbOf(kRed) : srgbOf(kGrey));
    }
}

TEST(TextInFrames, ATextLayerDrawsAroundItsPosition) {
    // Called before the render, which draws text and needs the GUI application this helper
    // provides.
    Raster::test::ensureGuiApplication();
    Composition comp = smallComp(160, 80, kBlack);
    Layer text = LayerFactory::text("T", comp, "HI", 40);
    comp.layers = {text};
    const img::Image frame = render(comp);
    int lit = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) {
            // A pixel counts as lit when its red byte passes 128. On the black background only the
            // text can do that.
            const bool bright = srgbAt(frame, x, y)[0] > 128;
            lit += bright;
            if (bright) {
                // The text is centred on the layer's position, the composition's centre.
                EXPECT_NEAR(x, 80, 40) << "at row " << y;
                EXPECT_NEAR(y, 40, 25) << "at column " << x;
            }
        }
    // At least 50 lit pixels, so the position checks above were not passed by an empty frame.
    EXPECT_GT(lit, 50);

    // Moving the layer moves the text.
    comp.layers[0].positionX = AnimProp1::constant(40);
    // With positionX at 40 the text centres on column 40. The same ±40 spread keeps it left of
    // column 100, so columns 100 to 159 must stay dark.
    const img::Image moved = render(comp);
    int right = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 100; x < 160; ++x) right += srgbAt(moved, x, y)[0] > 128;
    EXPECT_EQ(right, 0);
}

}  // namespace masks_mattes_text_tests
}  // namespace kavren
