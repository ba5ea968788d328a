/*
 * Builds a table of every colour well in the panels, each with a layer maker, a panel maker and a
 * finder that locates the well inside the built panel. Three tests run over it. The first checks
 * undo and redo with a well's dialog open. The second runs two panels over the same keyed text
 * colour. The third crosses every well with every way it can go away, listed in the goings table.
 * The finders are called again after each state change, because a redraw may replace the ColorWell
 * the test held.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QColorDialog>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/panels/CharacterPanel.h"
#include "app/panels/EffectBlockView.h"
#include "app/panels/EffectControlsPanel.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/InspectorSections.h"
#include "app/panels/ShapeSection.h"
#include "app/panels/TextSection.h"
#include "model/project/LayerFactories.h"
#include "tests/app/ColourDialogFields.h"
#include "tests/app/panels/RisingRed.h"
#include "tests/app/state/PrimaryLayer.h"

// Every colour well of the panels, with its dialog open, over the editor state: an undo or a redo
// moves the well and the dialog to the colour the state holds, and the dialog hands the state only
// what the user picks in it, never the colour it was shown; when the well goes, its dialog goes too.

namespace kavren::testing {
namespace colour_wells_follow_tests {

Composition comp() { return Composition::make("C", 1920, 1080, 25, 8); }

// A solid with one Tint effect, whose block view carries the "Map White" well.
Layer tinted() {
    Layer layer = LayerFactory::solid("Solid", comp(), RGBA::white, 100, 100);
    layer.effects = {EffectInstance::make(EffectKind::tint)};
    return layer;
}

// Searches every descendant for an EffectBlockView and returns the well at the same index as the
// colour whose key is "white". It assumes colorWells() is indexed like block().colors, and returns
// null when no block has that colour.
ColorWell* mapWhiteOf(QWidget* panel) {
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<EffectBlockView*>(w))
            for (std::size_t i = 0; i < block->block().colors.size(); ++i)
                if (block->block().colors[i].key == "white") return block->colorWells()[i];
    return nullptr;
}

struct Case {
    const char* name;
    std::function<Layer()> make;
    // Builds the panel under test over the fixture's state; the unique_ptr owns it, so resetting
    // it deletes the panel.
    std::function<std::unique_ptr<QWidget>(PrimaryLayerFixture&)> panel;
    std::function<ColorWell*(QWidget*)> well;  // found afresh: a redraw may rebuild it
};

std::unique_ptr<QWidget> layerPanel(PrimaryLayerFixture& f) {
    return std::make_unique<InspectorPanel>(f.s, nullptr, f.h.shortcuts.get());
}

template <class Section>
std::function<ColorWell*(QWidget*)> inLayerPanel(Section* (InspectorPanel::*section)() const,
                                                 ColorWell* (Section::*well)() const) {
    // Calls the section accessor on the Inspector panel, then the well accessor on that section,
    // each time the finder runs.
    return [=](QWidget* panel) { return (((static_cast<InspectorPanel*>(panel)->*section)())->*well)(); };
}

// Every colour well of the panels, on a layer that has it.
std::vector<Case> wells() {
    // Each maker builds a fresh layer, so every case starts from an unedited state.
    const auto text = [] { return LayerFactory::text("Words", comp(), "Hi", 80); };
    const auto shape = [] {
        return LayerFactory::shape("Box", comp(), ShapeItem::box(ShapeItemKind::rectangle, 200, 100, 0),
                                   RGBA{0.2, 0.4, 0.6, 1}, RGBA::black);
    };
    return {
        {"Effect Controls: Tint's Map White", tinted,
         [](PrimaryLayerFixture& f) -> std::unique_ptr<QWidget> {
             return std::make_unique<EffectControlsPanel>(f.s, nullptr, true, f.h.shortcuts.get());
         },
         mapWhiteOf},
        {"Layer panel: Tint's Map White", tinted, layerPanel, mapWhiteOf},
        {"Layer panel: text Color", text, layerPanel,
         inLayerPanel(&InspectorPanel::textSection, &TextSection::colorWell)},
        {"Character panel: Color", text,
         [](PrimaryLayerFixture& f) -> std::unique_ptr<QWidget> { return std::make_unique<CharacterPanel>(f.s); },
         [](QWidget* panel) { return static_cast<CharacterPanel*>(panel)->colorWell(); }},
        {"Layer panel: shape Fill", shape, layerPanel,
         inLayerPanel(&InspectorPanel::shapeSection, &ShapeSection::fillWell)},
        {"Layer panel: shape Stroke", shape, layerPanel,
         inLayerPanel(&InspectorPanel::shapeSection, &ShapeSection::strokeWell)},
        {"Layer panel: light Color", [] { return LayerFactory::light("Light", comp(), LightType::spot); }, layerPanel,
         inLayerPanel(&InspectorPanel::lightSection, &LightSection::colorWell)},
    };
}

TEST(ColourWellsFollow, AnUndoWithTheDialogOpenMovesWellAndDialogAndIsNeverPickedBack) {
    const std::vector<Case> cases = wells();
    const RGBA red{1, 0, 0, 1};
    const auto inDialog = [](ColorWell* well) { return well->dialog()->currentColor().rgba(); };
    // Colours are compared as 8-bit QColor values, because the dialog keeps 8 bits a channel and
    // double RGBA values would not match exactly.
    const auto qrgba = [](const RGBA& c) { return ColorWell::toQColor(c).rgba(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimaryLayerFixture f(c.make());
        const std::unique_ptr<QWidget> panel = c.panel(f);
        panel->resize(360, 1400);
        panel->show();
        ColorWell* well = c.well(panel.get());
        ASSERT_NE(well, nullptr);
        const RGBA start = well->color();
        // The start colour must differ from red, or the pick below could not be seen.
        ASSERT_NE(qrgba(start), qrgba(red));
        well->openDialog();
        well->dialog()->setCurrentColor(QColor(Qt::red));
        ASSERT_EQ(c.well(panel.get())->color(), red) << "the pick reached the state";
        const Layer picked = f.layer();

        // The clock step keeps the undo separate from the pick that came just before.
        f.h.clock.t += 10;
        f.s.undo();
        // The undo may have rebuilt the well, so it is found again.
        well = c.well(panel.get());
        ASSERT_TRUE(well->picking()) << "the dialog stays open";
        EXPECT_EQ(qrgba(well->color()), qrgba(start));
        EXPECT_EQ(inDialog(well), qrgba(start));
        f.s.redo();
        EXPECT_EQ(well->color(), red);
        EXPECT_EQ(inDialog(well), qrgba(red));
        EXPECT_TRUE(f.layer() == picked);
        f.s.undo();
        // Lets any queued signals from the dialog run, so a late echo of red would show up in the
        // checks below.
        QApplication::processEvents();
        const Layer undone = f.layer();
        EXPECT_EQ(inDialog(well), qrgba(start));

        // Touched, the dialog changes what it shows: the undone red never comes back.
        auto* alpha = colourDialogField<QSpinBox>(well->dialog(), kAlphaLabel);
        ASSERT_NE(alpha, nullptr);
        // Lowering alpha from 255 to 254 is the user's own change; the well must take the start
        // colour with that alpha, not the undone red.
        QTest::keyClick(alpha, Qt::Key_Down);
        EXPECT_EQ(qrgba(well->color()), qrgba(RGBA{start.r, start.g, start.b, 254.0 / 255}))
            << ColorWell::toQColor(well->color()).name(QColor::HexArgb).toStdString();
        // Undoing that single edit must land exactly on the undone state, so the alpha change was
        // one pick with no extra edit.
        f.s.undo();
        EXPECT_TRUE(f.layer() == undone) << "one pick, one undo";
        well->dialog()->close();
    }
}

// The text colour shown by two panels at once, keyed over time, on one of two text layers: the
// Character panel's open dialog follows an edit made in the Layer panel, the playhead and the
// primary layer, and picks nothing for any of them.
TEST(ColourWellsFollow, AnOpenDialogFollowsAnotherPanelTheTimeAndTheLayer) {
    // The keyed layer's red is 0.5 at time 1.
    Layer keyed = LayerFactory::text("Keyed", comp(), "Hi", 80);
    keyed.text->color = risingRed();
    PrimaryLayerFixture f(keyed);
    Layer other = LayerFactory::text("Other", comp(), "Yo", 80);
    other.text->color = AnimColor(RGBA{0, 0, 1, 1});
    CharacterPanel character(f.s);
    InspectorPanel layer(f.s, nullptr, f.h.shortcuts.get());
    character.show();
    layer.show();
    ColorWell* well = character.colorWell();
    well->openDialog();
    // A colour is shown only when both the well and its open dialog agree on it.
    const auto shows = [&](const RGBA& c) {
        return well->color() == c && well->dialog()->currentColor().rgba() == ColorWell::toQColor(c).rgba();
    };
    const std::size_t undos = f.s.undoStack().size();

    f.s.setCurrentTime(1);
    EXPECT_TRUE(shows(RGBA{0.5, 0, 0, 1})) << "the playhead moved";

    ColorWell* elsewhere = layer.textSection()->colorWell();
    elsewhere->openDialog();
    // The pick replaces the keyframes with constant green, which the character well then shows at
    // any time.
    elsewhere->dialog()->setCurrentColor(QColor(Qt::green));
    elsewhere->dialog()->close();
    EXPECT_TRUE(shows(RGBA{0, 1, 0, 1})) << "the Layer panel's pick";
    const std::size_t afterEdit = f.s.undoStack().size();
    EXPECT_EQ(afterEdit, undos + 1);

    // Adds the second layer by showing a rebuilt project, then makes it primary; the character
    // well must switch to its blue.
    Project project = f.s.project();
    project.compositions.front().layers.push_back(other);
    show(f.s, project);
    makePrimary(f.s, other.id);
    well = character.colorWell();
    ASSERT_TRUE(well->picking());
    EXPECT_TRUE(shows(RGBA{0, 0, 1, 1})) << "another layer";
    QApplication::processEvents();
    // After the switch, neither layer's colour may have been written by the open dialog.
    EXPECT_TRUE(layerIn(f.s, other.id).text->color == AnimColor(RGBA{0, 0, 1, 1})) << "nothing picked";
    EXPECT_TRUE(layerIn(f.s, f.id).text->color == AnimColor(RGBA{0, 1, 0, 1})) << "nothing picked";
    well->dialog()->close();
}

// How a well goes while its dialog is open; the panel is the one that holds the well.
struct Going {
    const char* name;
    std::function<void(PrimaryLayerFixture&, std::unique_ptr<QWidget>& panel)> go;
};

std::vector<Going> goings() {
    // Puts the layer at the front of the active composition, reloads the project and makes the
    // layer primary.
    const auto primaryOf = [](PrimaryLayerFixture& f, const Layer& layer) {
        Project project = f.s.project();
        auto& layers = project.compositions.front().layers;
        layers.insert(layers.begin(), layer);
        show(f.s, project);
        makePrimary(f.s, layer.id);
    };
    return {
        {"another layer without the well: a solid without effects",
         [=](PrimaryLayerFixture& f, auto&) {
             primaryOf(f, LayerFactory::solid("Plain", comp(), RGBA::white, 10, 10));
         }},
        {"no layer selected",
         [](PrimaryLayerFixture& f, auto&) {
             f.s.setPrimaryLayerID(std::nullopt);
             f.s.setSelectedLayerIDs({});
         }},
        {"the layer deleted", [](PrimaryLayerFixture& f, auto&) { f.s.deleteSelectedLayers(); }},
        {"another composition opened",
         [](PrimaryLayerFixture& f, auto&) {
             Project project = f.s.project();
             project.compositions.push_back(Composition::make("Other", 640, 360, 25, 4));
             show(f.s, project);
             f.s.openComp(project.compositions.back().id);
         }},
        {"the composition deleted",
         [](PrimaryLayerFixture& f, auto&) {
             f.s.setSelectedProjectIDs(
                 ProjectSelection{ProjectToken{ProjectToken::Kind::comp, *f.s.activeCompID()}.text()});
             f.s.deleteSelectedProjectItems();
         }},
        {"the project closed by File > New", [](PrimaryLayerFixture& f, auto&) { f.s.newProject(); }},
        {"the panel closed", [](PrimaryLayerFixture&, std::unique_ptr<QWidget>& panel) { panel->hide(); }},
        {"the panel deleted", [](PrimaryLayerFixture&, std::unique_ptr<QWidget>& panel) { panel.reset(); }},
    };
}

// A well's open dialog closes when the well goes, whatever takes it away, and a pick made in the
// dialog after that reaches nothing and says nothing.
TEST(ColourWellsFollow, AnOpenDialogClosesWhenItsWellGoes) {
    // Seven wells times eight goings gives 56 runs, each from a fresh fixture and panel.
    for (const Case& c : wells()) {
        for (const Going& going : goings()) {
            SCOPED_TRACE(std::string(c.name) + ", " + going.name);
            PrimaryLayerFixture f(c.make());
            std::unique_ptr<QWidget> panel = c.panel(f);
            panel->resize(360, 1400);
            panel->show();
            ColorWell* well = c.well(panel.get());
            ASSERT_NE(well, nullptr);
            well->openDialog();
            // A QPointer becomes null if the dialog is deleted, so the checks below cover both a
            // hidden and a deleted dialog.
            const QPointer<QColorDialog> dialog = well->dialog();
            ASSERT_TRUE(dialog && dialog->isVisible());

            going.go(f, panel);
            // Lets deferred deletes and queued signals run before the dialog is checked.
            QApplication::processEvents();
            EXPECT_FALSE(dialog && dialog->isVisible()) << "the dialog outlived its well";

            const Project project = f.s.project();
            const QString status = f.s.status();
            const std::size_t undos = f.s.undoStack().size();
            // A pick is sent only if the dialog still exists; whether or not it does, the project,
            // status and undo stack must stay as they were.
            if (dialog) dialog->setCurrentColor(QColor(Qt::green));
            QApplication::processEvents();
            EXPECT_TRUE(f.s.project() == project) << "a pick applied";
            EXPECT_EQ(f.s.status(), status);
            EXPECT_EQ(f.s.undoStack().size(), undos);
        }
    }
}

}  // namespace colour_wells_follow_tests
}  // namespace kavren::testing
