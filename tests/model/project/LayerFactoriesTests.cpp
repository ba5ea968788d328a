/*
 * Checks the layer factories and the text raster sizing they rely on. Each factory test builds a
 * composition with Composition::make, asks a LayerFactory method for a layer, and checks the
 * fields that factory is meant to set. It then passes the layer to expectPlainApartFrom, which
 * shows every other field matches a layer built directly with the Layer constructor. The mask
 * factories are checked for their boxes and pen points. textRasterSize and graphemeCount are
 * checked as tables of sizes and character counts.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"

namespace kavren {
namespace layer_factories_tests {

// Each anchor must equal a constant property, so a keyframed anchor fails even if its first value
// matches.
void expectAnchor(const Layer& l, double x, double y, double z) {
    EXPECT_EQ(l.anchorX, AnimProp1::constant(x));
    EXPECT_EQ(l.anchorY, AnimProp1::constant(y));
    EXPECT_EQ(l.anchorZ, AnimProp1::constant(z));
}

void expectPosition(const Layer& l, double x, double y, double z) {
    EXPECT_EQ(l.positionX, AnimProp1::constant(x));
    EXPECT_EQ(l.positionY, AnimProp1::constant(y));
    EXPECT_EQ(l.positionZ, AnimProp1::constant(z));
}

// Everything apart from the id and the fields a factory sets stays as the plain layer has it.
void expectPlainApartFrom(Layer made, const Composition& comp, LayerKind kind) {
    // The plain layer takes the made layer's name, so the name is not part of the comparison.
    // positionX and positionY are not overwritten, so they must already equal what the constructor
    // gives for this composition size.
    Layer plain(made.name, kind, comp.width, comp.height, comp.duration);
    // The id is taken from the plain layer so it plays no part in the comparison.
    made.id = plain.id;
    made.anchorX = plain.anchorX;
    made.anchorY = plain.anchorY;
    made.anchorZ = plain.anchorZ;
    made.positionZ = plain.positionZ;
    made.is3D = plain.is3D;
    made.outPoint = plain.outPoint;
    // The optional contents are cleared, not copied, so the plain layer must hold none of them or
    // the final comparison fails.
    made.text.reset();
    made.shape.reset();
    made.camera.reset();
    made.light.reset();
    made.solidColor.reset();
    made.solidWidth.reset();
    made.solidHeight.reset();
    made.footageID.reset();
    made.precompID.reset();
    EXPECT_EQ(made, plain);
}

TEST(LayerFactory, TextAnchorsAtTheRasterCentre) {
    const auto comp = Composition::make("C", 1920, 1080, 30, 8);
    const Layer l = LayerFactory::text("T", comp, "Hello", 100);
    EXPECT_EQ(l.kind, LayerKind::text);
    ASSERT_TRUE(l.text);
    EXPECT_EQ(*l.text, TextContent("Hello", "Helvetica Neue", 100, RGBA::white, TextAlign::center, 0, {}));
    // Five characters at size 100 give a width of 100 + 5 × 100 × 0.62 + 480 = 890 and a height of
    // 100 + 100 × 1.35 + 480 = 715.
    EXPECT_EQ(textRasterSize(l.text), (RasterSize{890, 715}));
    // The anchor is half the raster, 890 / 2 and 715 / 2, while the position is the composition
    // centre.
    expectAnchor(l, 445, 357.5, 0);
    expectPosition(l, 960, 540, 0);
    expectPlainApartFrom(l, comp, LayerKind::text);
}

TEST(LayerFactory, ShapeHoldsTheOneItem) {
    const auto comp = Composition::make("C", 800, 600, 24, 2);
    ShapeItem item;
    item.id = Uuid::random();
    item.kind = ShapeItemKind::ellipse;
    item.width = 100;
    item.height = 50;
    const Layer l = LayerFactory::shape("S", comp, item, RGBA::gold, RGBA::black);
    ASSERT_TRUE(l.shape);
    // The shape holds exactly the item passed in, with the two colours as given; the remaining
    // values are the factory's fixed defaults.
    EXPECT_EQ(*l.shape, ShapeContent({item}, true, RGBA::gold, true, RGBA::black, 4, false));
    EXPECT_EQ(l.shape->repeaterCopies, AnimProp1::constant(3));
    // The anchor is the composition centre, 800 / 2 and 600 / 2, not a point derived from the
    // item's own 100 × 50 size.
    expectAnchor(l, 400, 300, 0);
    expectPlainApartFrom(l, comp, LayerKind::shape);
}

TEST(LayerFactory, NullAdjustmentAndPrecomp) {
    const auto comp = Composition::make("C", 1000, 500, 25, 10);
    const Layer n = LayerFactory::null("N", comp);
    EXPECT_EQ(n.kind, LayerKind::nullObject);
    // A null anchors at its origin but is placed at the composition centre, 1000 / 2 and 500 / 2.
    expectAnchor(n, 0, 0, 0);
    expectPosition(n, 500, 250, 0);
    expectPlainApartFrom(n, comp, LayerKind::nullObject);

    const Layer a = LayerFactory::adjustment("A", comp);
    EXPECT_EQ(a.kind, LayerKind::adjustment);
    // EXPECT_FALSE on this optional flag means the factory leaves it absent; the switch tests show
    // that an absent flag reads as on for an adjustment layer.
    EXPECT_FALSE(a.adjustmentOn);
    expectPlainApartFrom(a, comp, LayerKind::adjustment);

    const auto nested = Composition::make("Nested", 300, 200, 12, 3);
    const Layer p = LayerFactory::precomp("P", comp, nested.id);
    EXPECT_EQ(p.precompID, nested.id);
    expectAnchor(p, 500, 250, 0);  // from the parent, not the nested composition
    // The out point is the parent's 10 s duration, not the nested composition's 3 s.
    EXPECT_EQ(p.outPoint, 10);
    expectPlainApartFrom(p, comp, LayerKind::precomp);
}

TEST(LayerFactory, CameraStandsAtTheLensDistance) {
    const auto comp = Composition::make("C", 1920, 1080, 30, 8);
    const Layer c = LayerFactory::camera("Cam", comp, CameraNodeType::twoNode);
    EXPECT_EQ(c.kind, LayerKind::camera);
    EXPECT_TRUE(c.is3D);
    // The same value appears twice in the expected camera settings and, negated, as the Z
    // position.
    const double z = 2666.6666666666665;
    expectAnchor(c, 0, 0, 0);
    expectPosition(c, 960, 540, -z);
    ASSERT_TRUE(c.camera);
    EXPECT_EQ(*c.camera, CameraSettings(CameraNodeType::twoNode, z, 50, z, 1920, 1080));
    EXPECT_EQ(c.camera->aperture, AnimProp1::constant(5.6));
    EXPECT_FALSE(c.camera->depthOfField);
    expectPlainApartFrom(c, comp, LayerKind::camera);
}

TEST(LayerFactory, LightsByType) {
    const auto comp = Composition::make("C", 1920, 1080, 30, 8);
    struct Case {
        LightType type;
        double z;
        double cone;
    };
    // Every type but ambient sits at Z = −500, while ambient stays at 0; only a spot light gets a
    // cone of 40, and the others keep 90.
    const std::vector<Case> cases{{LightType::parallel, -500, 90},
                                  {LightType::spot, -500, 40},
                                  {LightType::point, -500, 90},
                                  {LightType::ambient, 0, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(json::rawValue(c.type)));
        const Layer l = LayerFactory::light("L", comp, c.type);
        EXPECT_EQ(l.kind, LayerKind::light);
        EXPECT_TRUE(l.is3D);
        expectAnchor(l, 0, 0, 0);
        expectPosition(l, 960, 540, c.z);
        ASSERT_TRUE(l.light);
        EXPECT_EQ(*l.light, LightSettings(c.type, RGBA::white, 100, 1920, 1080, false));
        EXPECT_EQ(l.light->coneAngle, AnimProp1::constant(c.cone));
        // Shadow casting is written to JSON as an explicit false rather than being left out.
        EXPECT_EQ(json::toJson(l)["light"]["castsShadows"], false);
        expectPlainApartFrom(l, comp, LayerKind::light);
    }
}

TEST(LayerFactory, SolidSizes) {
    const auto comp = Composition::make("C", 1280, 720, 30, 8);
    struct Case {
        const char* name;
        std::optional<double> width, height;
        double sw, sh;
    };
    // A missing dimension falls back to the composition's size, a given one is kept, and zero
    // counts as given rather than missing.
    const std::vector<Case> cases{
        {"composition size", std::nullopt, std::nullopt, 1280, 720},
        {"width only", 200, std::nullopt, 200, 720},
        {"both", 10, 20, 10, 20},
        {"zero width kept", 0, std::nullopt, 0, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Layer l = LayerFactory::solid("S", comp, RGBA::gold, c.width, c.height);
        EXPECT_EQ(l.solidColor, RGBA::gold);
        EXPECT_EQ(l.solidWidth, c.sw);
        EXPECT_EQ(l.solidHeight, c.sh);
        EXPECT_FALSE(l.solidPixelAspect);
        // The anchor is the solid's own centre, for example 200 / 2 = 100 in the width-only case,
        // while the position stays at the composition centre 640, 360.
        expectAnchor(l, c.sw / 2, c.sh / 2, 0);
        expectPosition(l, 640, 360, 0);
        expectPlainApartFrom(l, comp, LayerKind::solid);
    }
}

TEST(LayerFactory, FootageEndsWithItsMovie) {
    const auto comp = Composition::make("C", 1920, 1080, 25, 10);
    struct Case {
        const char* name;
        FootageKind kind;
        double duration;
        std::int64_t width;
        LayerKind layerKind;
        double outPoint;
        double anchorX;
    };
    // The out point is the movie's duration, clamped to the composition's 10 s and raised to one
    // frame (1 / 25 = 0.04) when shorter. A still runs the whole composition and becomes an image
    // layer. A zero-wide item anchors at 0.5, half of one pixel, not half of zero.
    const std::vector<Case> cases{
        {"2 s movie", FootageKind::video, 2, 640, LayerKind::footage, 2, 320},
        {"shorter than a frame", FootageKind::video, 0.01, 640, LayerKind::footage, 0.04, 320},
        {"longer than the comp", FootageKind::video, 30, 640, LayerKind::footage, 10, 320},
        {"still", FootageKind::image, 0, 640, LayerKind::image, 10, 320},
        {"zero width", FootageKind::image, 0, 0, LayerKind::image, 10, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every item here is 480 high, so the Y anchor is 240 in each case.
        const FootageItem item{Uuid::random(), "F", "/f", c.kind, c.width, 480, c.duration, 25, std::nullopt, 0};
        const Layer l = LayerFactory::footage("F", comp, item);
        EXPECT_EQ(l.kind, c.layerKind);
        EXPECT_EQ(l.footageID, item.id);
        EXPECT_EQ(l.outPoint, c.outPoint);
        expectAnchor(l, c.anchorX, 240, 0);
        expectPosition(l, 960, 540, 0);
        expectPlainApartFrom(l, comp, c.layerKind);
    }
}

TEST(LayerFactory, MaskBoxes) {
    struct Case {
        Mask mask;
        const char* name;
        MaskKind kind;
        double x, y, w, h;
    };
    // For a 1000 × 500 layer, the rectangle is inset 15% on each side (150, 75, 700 × 350) and the
    // ellipse 20% (200, 100, 600 × 300). The pen mask's box covers the whole layer.
    const std::vector<Case> cases{
        {LayerFactory::rectangleMask(1000, 500), "Rectangle Mask", MaskKind::rectangle, 150, 75, 700, 350},
        {LayerFactory::ellipseMask(1000, 500), "Ellipse Mask", MaskKind::ellipse, 200, 100, 600, 300},
        {LayerFactory::penMask(1000, 500), "Pen Mask", MaskKind::pen, 0, 0, 1000, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mask& m = c.mask;
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.mode, MaskMode::add);
        EXPECT_FALSE(m.inverted);
        EXPECT_TRUE(m.closed);
        EXPECT_EQ(m.feather, AnimProp1::constant(0));
        EXPECT_EQ(m.opacity, AnimProp1::constant(100));
        EXPECT_EQ(m.expansion, AnimProp1::constant(0));
        EXPECT_EQ(m.x, AnimProp1::constant(c.x));
        EXPECT_EQ(m.y, AnimProp1::constant(c.y));
        EXPECT_EQ(m.width, AnimProp1::constant(c.w));
        EXPECT_EQ(m.height, AnimProp1::constant(c.h));
        // Only the pen mask carries points; the two box kinds are described by x, y, width and
        // height alone.
        EXPECT_EQ(m.points.empty(), c.kind != MaskKind::pen);
    }
    // Two masks made with the same arguments still get different ids.
    EXPECT_NE(LayerFactory::rectangleMask(1, 1).id, LayerFactory::rectangleMask(1, 1).id);
}

TEST(LayerFactory, PenMaskPoints) {
    const Mask m = LayerFactory::penMask(1000, 500);
    ASSERT_EQ(m.points.size(), 4u);
    struct P {
        double x, y, inX, inY, outX, outY;
    };
    // The four points sit left, top, right and bottom of the centre (500, 250), at 20% and 80% of
    // the width and at 25% and 75% of the height. Their handles are 80 long, except the first
    // point's in handle, which is zero.
    const P expected[] = {
        {200, 250, 0, 0, 0, -80}, {500, 125, -80, 0, 80, 0}, {800, 250, 0, -80, 0, 80}, {500, 375, 80, 0, -80, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& p = m.points[i];
        EXPECT_EQ(p.x, expected[i].x);
        EXPECT_EQ(p.y, expected[i].y);
        EXPECT_EQ(p.inX, expected[i].inX);
        EXPECT_EQ(p.inY, expected[i].inY);
        EXPECT_EQ(p.outX, expected[i].outX);
        EXPECT_EQ(p.outY, expected[i].outY);
        // Each point's id differs from the id of every earlier point.
        for (std::size_t k = 0; k < i; ++k) EXPECT_NE(p.id, m.points[k].id);
    }
}

TEST(TextRasterSize, Table) {
    // Builds left-aligned content with an arbitrary font name, so only the text, size and tracking
    // vary.
    auto content = [](std::string s, double size, double tracking) {
        return TextContent(std::move(s), "Any", size, RGBA::white, TextAlign::left, tracking, {});
    };
    struct Case {
        const char* name;
        std::optional<TextContent> content;
        RasterSize expected;
    };
    const std::vector<Case> cases{
        {"no content", std::nullopt, {400, 200}},
        {"empty text, size 0", content("", 0, 0), {480, 480}},
        {"five characters", content("Hello", 100, 0), {890, 715}},
        {"two lines of 2 and 4", content("ab\ncdef", 10, 0), {10 + 4 * 10 * 0.62 + 480, 10 + 2 * 10 * 1.35 + 480}},
        {"trailing line feed adds a line",
         content("ab\n", 10, 0),
         {10 + 2 * 10 * 0.62 + 480, 10 + 2 * 10 * 1.35 + 480}},
        {"positive tracking", content("abc", 10, 5), {10 + (3 * 10 * 0.62 + 2 * 5) + 480, 10 + 10 * 1.35 + 480}},
        {"negative tracking widens alike",
         content("abc", 10, -5),
         {10 + (3 * 10 * 0.62 + 2 * 5) + 480, 10 + 10 * 1.35 + 480}},
        {"one character has no gap", content("a", 10, 5), {10 + 10 * 0.62 + 480, 10 + 10 * 1.35 + 480}},
        // U+00E9 written as e plus a combining accent, a flag (two regional indicators) and a
        // family emoji joined by ZWJ: three user-perceived characters.
        {"grapheme clusters",
         content("e\xCC\x81\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", 100, 0),
         {100 + 3 * 100 * 0.62 + 480, 100 + 100 * 1.35 + 480}},
        {"large negative size raised to 64", content("abc", -1000, 0), {64, 64}},
        {"NaN size", content("abc", std::nan(""), 0), {64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textRasterSize(c.content), c.expected);
    }
}

TEST(TextRasterSize, CountsCharactersNotBytes) {
    // Counts are of user-perceived characters, so a multi-byte UTF-8 sequence counts as one.
    EXPECT_EQ(graphemeCount(""), 0u);
    EXPECT_EQ(graphemeCount("abc"), 3u);
    EXPECT_EQ(graphemeCount("\xC3\xA9t\xC3\xA9"), 3u);         // été
    EXPECT_EQ(graphemeCount("\xE6\x97\xA5\xE6\x9C\xAC"), 2u);  // two CJK characters
    EXPECT_EQ(graphemeCount("\xFF\xFE"), 2u);                  // invalid bytes count one each
}

}  // namespace layer_factories_tests
}  // namespace kavren
