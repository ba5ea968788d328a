/*
 * Tests two things. First, effectBlocks, which turns a layer's effect instances into display
 * blocks at a playhead time: each block has a name, number rows, colour slots and a LUT button.
 * Second, EffectControlsPanel, which shows those blocks as widgets bound to AppState. The pure
 * tests build a layer with layerWith, call effectBlocks and compare fields against the catalogue
 * and against evaluations of the stored properties. The panel tests build state through
 * PanelFixture, drive the widgets, and read the result back from f.layer(), the undo stack, the
 * dialog requests and the graph selection. Widget pointers are compared before and after edits to
 * show that blocks and rows are updated in place rather than rebuilt.
 */
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "app/controls/ColorWell.h"
#include "app/controls/NumberRow.h"
#include "app/panels/EffectBlockView.h"
#include "app/panels/EffectControlsPanel.h"
#include "model/animation/Evaluate.h"
#include "model/effects/EffectCatalog.h"
#include "model/project/LayerFactories.h"
#include "model/scene/SeedOffsets.h"
#include "tests/app/state/PrimaryLayer.h"
#include "tests/support/Keys.h"

namespace kavren::testing {
namespace effect_controls_tests {

// Builds a 10×10 white solid on a fresh 64×36, 25 fps composition and replaces its effect list, so
// a test controls the effects and nothing else.
Layer layerWith(std::vector<EffectInstance> effects) {
    const Composition comp = Composition::make("C", 64, 36, 25, 8);
    Layer layer = LayerFactory::solid("Solid", comp, RGBA::white, 10, 10);
    layer.effects = std::move(effects);
    return layer;
}

TEST(EffectBlocks, RowsFollowTheCatalogueAtThePlayhead) {
    EffectInstance exposure = EffectInstance::make(EffectKind::exposure);
    exposure.params.erase("gamma");                     // missing: the default, stopwatch off
    exposure.params["stray"] = AnimProp1::constant(9);  // unknown: not shown
    exposure.params["ev"] = AnimProp1::constant(0);
    exposure.params["ev"].keyframes = {key(0.99, -2), key(3, 2)};
    // The playhead is 1.0 s, so the key at 0.99 s is 0.01 s away and the key at 3 s is far off.
    const std::vector<EffectBlock> blocks = effectBlocks(layerWith({exposure}), 1.0);
    ASSERT_EQ(blocks.size(), 1u);
    const EffectBlock& b = blocks[0];
    EXPECT_EQ(b.name, "Exposure");
    EXPECT_FALSE(b.isLUT);
    // Two rows, not three: the unknown "stray" key is dropped, while the erased "gamma" still gets
    // a row from the catalogue. The rows follow the catalogue's order, ev before gamma.
    ASSERT_EQ(b.params.size(), 2u);
    const QString prefix = QString::fromStdString(exposure.id.text()) + ".";
    EXPECT_EQ(b.params[0].key, "ev");
    // The field id is the effect's id text, a dot and the parameter key, so two instances of one
    // kind never share a field id.
    EXPECT_EQ(b.params[0].field, prefix + "ev");
    EXPECT_EQ(b.params[0].range, (ValueRange{-5, 5}));
    EXPECT_TRUE(b.params[0].animated);
    EXPECT_TRUE(b.params[0].keyed) << "a key 0.01 s away lights";
    // The row shows the keyed property evaluated at the playhead, not its constant value of 0.
    EXPECT_NEAR(b.params[0].value, evaluateProp(exposure.params["ev"], 1.0, 0), 1e-12);
    EXPECT_EQ(b.params[1].key, "gamma");
    EXPECT_EQ(b.params[1].value, 1);
    EXPECT_FALSE(b.params[1].animated);

    // The tolerance is strict and narrow.
    struct Case {
        double time;
        bool keyed;
    };
    // The key sits at 0.99 s. At 0.99 (0 s away) and 1.0 (0.01 s away) the row is keyed. At 1.02
    // and 0.96 (both 0.03 s away) and at 1.03 (0.04 s away) it is not. So the window is the same
    // on both sides of the key and lies between 0.01 and 0.03 s.
    for (const Case& c : std::vector<Case>{{0.99, true}, {1.0, true}, {1.02, false}, {1.03, false}, {0.96, false}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(effectBlocks(layerWith({exposure}), c.time)[0].params[0].keyed, c.keyed);
    }
}

TEST(EffectBlocks, ParametersUseTheRenderersSeedAndExpressionsAloneAreNotAnimation) {
    // An expression with no keyframes leaves the row unanimated, yet its value still depends on
    // the seed.
    EffectInstance a = EffectInstance::make(EffectKind::exposure);
    a.params["ev"] = AnimProp1::constant(0);
    a.params["ev"].expression = "wiggle(5, 3)";
    // b is a copy of a with a fresh id, so the id is the only input that separates their seeds and
    // their field ids.
    EffectInstance b = a;
    b.id = Uuid::random();
    const Layer layer = layerWith({a, b});
    const auto blocks = effectBlocks(layer, 2.3);
    EXPECT_FALSE(blocks[0].params[0].animated);
    // The effect's id, its layer's and the parameter's key: the seed the frame is drawn with.
    EXPECT_DOUBLE_EQ(blocks[0].params[0].value, a.number("ev", 2.3, effectSeed(layerSeed(layer), a), 0));
    EXPECT_DOUBLE_EQ(blocks[1].params[0].value, b.number("ev", 2.3, effectSeed(layerSeed(layer), b), 0));
    // Same expression, same time and same key, but different effect ids give different seeds and
    // so different values.
    EXPECT_NE(blocks[0].params[0].value, blocks[1].params[0].value);
    EXPECT_NE(blocks[0].params[0].field, blocks[1].params[0].field);
}

TEST(EffectBlocks, ColoursAndTheLutButton) {
    EffectInstance tint = EffectInstance::make(EffectKind::tint);
    // Removing the "white" slot makes the block fall back to the catalogue's colour for it, shown
    // as the second entry.
    tint.colors.erase("white");
    tint.colors["black"] = AnimColor(RGBA{0.1, 0.2, 0.3, 1});
    EffectInstance lut = EffectInstance::make(EffectKind::lut);
    // A LUT instance with a path chosen. Its title becomes the file name alone, without the
    // folders.
    EffectInstance picked = lut;
    picked.lutPath = "/home/me/looks/Warm Film.cube";
    const auto blocks = effectBlocks(layerWith({tint, lut, picked}), 0);
    ASSERT_EQ(blocks[0].colors.size(), 2u);
    EXPECT_EQ(blocks[0].colors[0].color, (RGBA{0.1, 0.2, 0.3, 1}));
    EXPECT_EQ(blocks[0].colors[1].color, (RGBA{0.93, 0.72, 0.28, 1})) << "a missing slot shows the catalogue colour";
    // The help text puts the slot's label before a fixed instruction.
    EXPECT_EQ(blocks[0].colors[1].help, "Map White: click to change this color");
    EXPECT_FALSE(blocks[0].isLUT);
    EXPECT_TRUE(blocks[1].isLUT);
    EXPECT_EQ(blocks[1].lutTitle, "Choose .cube LUT");
    // With no path the title asks for a file; with a path it is the path's last component.
    EXPECT_EQ(blocks[2].lutTitle, "Warm Film.cube");
}

TEST(EffectBlocks, TheLutRowSaysWhileItsTableIsNotApplied) {
    EffectInstance none = EffectInstance::make(EffectKind::lut);
    EffectInstance good = none, bad = none, gone = none;
    good.lutPath = "/looks/good.cube";
    bad.lutPath = "/looks/bad.cube";
    gone.lutPath = "/looks/gone.cube";
    std::vector<std::string> asked;
    // The check is called with each chosen path. It returns a CubeError to say the table is not
    // applied, or nullopt when it is.
    const LutCheck check = [&](const std::string& path) -> std::optional<CubeError> {
        asked.push_back(path);
        // A nonzero line number adds "(line N)" to the note; a line of 0 leaves that part out, as
        // the "gone" case shows.
        if (path == "/looks/bad.cube") return CubeError{"LUT_3D_SIZE must be at least 2, not 1", 3};
        if (path == "/looks/gone.cube") return CubeError{"the file is missing", 0};
        return std::nullopt;
    };
    const auto blocks = effectBlocks(layerWith({none, good, bad, gone}), 0, check);
    EXPECT_EQ(blocks[0].lutNote, "") << "no file chosen: nothing to say";
    EXPECT_EQ(blocks[1].lutNote, "");
    EXPECT_EQ(blocks[2].lutNote, "Not applied: LUT_3D_SIZE must be at least 2, not 1 (line 3).");
    EXPECT_EQ(blocks[3].lutNote, "Not applied: the file is missing.");
    EXPECT_EQ(blocks[3].lutTitle, "gone.cube") << "the chosen file is still named";
    // The instance with no path is never checked, and the others are checked in the layer's effect
    // order.
    EXPECT_EQ(asked, (std::vector<std::string>{"/looks/good.cube", "/looks/bad.cube", "/looks/gone.cube"}));
}

// A white solid "Glowing" carrying the effects, on the small project's composition.
struct PanelFixture : PrimaryLayerFixture {
    // Hands the glowing layer and the small project to PrimaryLayerFixture, which makes that layer
    // the primary one.
    explicit PanelFixture(std::vector<EffectInstance> effects)
        : PrimaryLayerFixture(glowing(std::move(effects)), smallProject()) {}
    static Layer glowing(std::vector<EffectInstance> effects) {
        const Project project = smallProject();
        Layer layer = LayerFactory::solid("Glowing", project.compositions.front(), RGBA::white, 10, 10);
        layer.effects = std::move(effects);
        return layer;
    }
};

TEST(EffectControlsPanel, EmptyStates) {
    PanelFixture f({});
    EffectControlsPanel panel(f.s, nullptr, true, f.h.shortcuts.get());
    EXPECT_TRUE(panel.emptyText()->isHidden());
    EXPECT_EQ(panel.layerName()->text(), "Glowing");
    EXPECT_FALSE(panel.hint()->isHidden());
    EXPECT_TRUE(panel.blocks().empty());
    // Clearing the primary layer switches the panel to its empty text.
    f.s.setPrimaryLayerID(std::nullopt);
    EXPECT_FALSE(panel.emptyText()->isHidden());
    EXPECT_EQ(panel.emptyText()->text(), "Select a layer to edit its effects.");
}

TEST(EffectControlsPanel, SliderDragIsOneUndoStepAndTheRowsStay) {
    EffectInstance one = EffectInstance::make(EffectKind::exposure);
    EffectInstance two = EffectInstance::make(EffectKind::exposure);
    PanelFixture f({one, two});
    EffectControlsPanel panel(f.s, nullptr, true, f.h.shortcuts.get());
    panel.resize(360, 600);
    panel.show();
    ASSERT_EQ(panel.blocks().size(), 2u);
    EffectBlockView* first = panel.blocks()[0];
    NumberRow* ev = first->paramRows()[0];
    const std::size_t undoBefore = f.s.undoStack().size();

    QSlider* slider = ev->slider();
    // Holding the slider down across both moves makes them one drag. Releasing it commits a single
    // undo step however many positions were passed.
    slider->setSliderDown(true);
    // Three quarters of the way, then the top. The top of the slider maps to 5, the upper end of
    // ev's -5..5 range.
    slider->setSliderPosition(slider->minimum() + (slider->maximum() - slider->minimum()) * 3 / 4);
    slider->setSliderPosition(slider->maximum());
    slider->setSliderDown(false);
    const double stored = evaluateProp(f.layer().effects[0].params.at("ev"), 0, 0);
    EXPECT_NEAR(stored, 5, 1e-9);
    EXPECT_EQ(f.s.undoStack().size(), undoBefore + 1) << "one drag, one step";
    // Pointer equality shows the block and the row widget survived the edit instead of being
    // rebuilt.
    EXPECT_EQ(panel.blocks()[0], first) << "the block is updated in place";
    EXPECT_EQ(first->paramRows()[0], ev);
    EXPECT_EQ(evaluateProp(f.layer().effects[1].params.at("ev"), 0, 0), 0) << "the other instance is untouched";

    // Typed text stays with its own effect.
    ev->valueField()->setFocus();
    ev->valueField()->selectAll();
    QTest::keyClicks(ev->valueField(), "1.5");
    EXPECT_EQ(ev->valueField()->text(), "1.5");
    // Typing into the first instance's field leaves the second instance's field at its stored 0,
    // since the fields are keyed by effect id.
    EXPECT_EQ(panel.blocks()[1]->paramRows()[0]->valueField()->text(), "0");

    // Stopwatch and diamond both toggle animation; the title picks the graph's parameter.
    ev->stopwatchButton()->click();
    EXPECT_FALSE(f.layer().effects[0].params.at("ev").keyframes.empty());
    ev->keyframeButton()->click();
    EXPECT_TRUE(f.layer().effects[0].params.at("ev").keyframes.empty());
    QTest::mouseClick(ev->titleLabel(), Qt::LeftButton);
    ASSERT_TRUE(f.s.graphEffect().has_value());
    // GraphEffect pairs the effect instance id with the parameter key.
    EXPECT_EQ(*f.s.graphEffect(), (GraphEffect{one.id, "ev"}));

    first->enableSwitch()->click();
    EXPECT_FALSE(f.layer().effects[0].enabled);
    // Removing the first effect leaves only "two" in the layer and only one block in the panel.
    first->removeButton()->click();
    ASSERT_EQ(f.layer().effects.size(), 1u);
    EXPECT_EQ(f.layer().effects[0].id, two.id);
    ASSERT_EQ(panel.blocks().size(), 1u);
}

TEST(EffectControlsPanel, LutButtonAsksForAFileAndColourWellsFollow) {
    EffectInstance lut = EffectInstance::make(EffectKind::lut);
    EffectInstance tint = EffectInstance::make(EffectKind::tint);
    PanelFixture f({lut, tint});
    EffectControlsPanel panel(f.s, nullptr, true, f.h.shortcuts.get());
    ASSERT_EQ(panel.blocks().size(), 2u);
    EXPECT_FALSE(panel.blocks()[0]->lutButton()->isHidden());
    EXPECT_EQ(panel.blocks()[0]->lutButton()->text(), "Choose .cube LUT");
    EXPECT_TRUE(panel.blocks()[1]->lutButton()->isHidden());
    // The harness records file-dialog requests instead of opening them; the LUT button asks for an
    // "open" dialog.
    panel.blocks()[0]->lutButton()->click();
    ASSERT_EQ(f.h.dialogs.requests.size(), 1u);
    EXPECT_EQ(f.h.dialogs.requests[0].kind, "open");

    ASSERT_EQ(panel.blocks()[1]->colorWells().size(), 2u);
    // The colour is set through the state, not the well, and the well shows it. "black" is the
    // first of tint's two wells.
    f.s.setEffectColor(tint.id, "black", RGBA{0.5, 0.25, 0, 1});
    EXPECT_EQ(panel.blocks()[1]->colorWells()[0]->color(), (RGBA{0.5, 0.25, 0, 1}));
}

}  // namespace effect_controls_tests
}  // namespace kavren::testing
