/*
 * Checks that each panel readout of an expression-driven value equals what the renderer computes
 * at the same time. A `wiggle` expression makes any difference in seed or time show up as a
 * different number. Each case builds a layer, reads the value through the Layer panel, and reads
 * the drawn value through the scene functions that draw the frame, comparing the two at `kTime`.
 * The last two tests apply the same check to the Info panel's position readout and to the shared
 * track-row value.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/NumberRow.h"
#include "app/panels/EffectBlockView.h"
#include "app/panels/EffectControlsPanel.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/InspectorRows.h"
#include "app/panels/InspectorSections.h"
#include "app/panels/PanelTexts.h"
#include "app/timeline/PropertyRowRules.h"
#include "model/animation/Evaluate.h"
#include "model/project/LayerFactories.h"
#include "model/scene/Camera.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/Lights.h"
#include "model/scene/SeedOffsets.h"
#include "tests/app/state/PrimaryLayer.h"

namespace kavren::testing {
namespace shown_value_tests {

// One instant, used both for the playhead and for every renderer query, so both sides evaluate the
// same moment.
constexpr double kTime = 1.32;

// A value driven by `wiggle` reads differently under every seed, so a panel that reads it with
// another seed than the renderer shows a number the frame does not draw.
AnimProp1 wiggling(double value, double amount) {
    AnimProp1 anim = AnimProp1::constant(value);
    // `std::to_string` prints the amount with six decimals, for example "wiggle(3, 80.000000)".
    // The constant stays as the base value the wiggle moves from.
    anim.expression = "wiggle(3, " + std::to_string(amount) + ")";
    return anim;
}

struct Case {
    const char* name;
    std::function<Layer(const Composition&)> make;
    // `shown` reads the panel's row model, and `drawn` asks the renderer-side function for the
    // same quantity.
    std::function<double(InspectorPanel&)> shown;
    std::function<double(const Composition&, const Layer&)> drawn;
};

// The first parameter row of the effect controls the Layer panel embeds.
double effectShown(InspectorPanel& panel) {
    // The Layer panel embeds an effect controls panel, so this searches every descendant widget
    // for it and reads the first parameter of the first effect.
    for (QWidget* child : panel.findChildren<QWidget*>())
        if (auto* controls = dynamic_cast<EffectControlsPanel*>(child))
            return controls->blocks().at(0)->paramRows().at(0)->model().value;
    // If no effect controls were found, the case fails and returns 0.
    ADD_FAILURE() << "no effect controls";
    return 0;
}

TEST(ShownValues, EveryPanelShowsTheValueTheRendererDraws) {
    const std::vector<Case> cases{
        {"transform: position X",
         [](const Composition& comp) {
             Layer l = LayerFactory::solid("Solid", comp, RGBA::white, 100, 100);
             l.positionX = wiggling(300, 80);
             return l;
         },
         [](InspectorPanel& p) { return p.transformRows().at(2)->model().value; },
         [](const Composition& comp, const Layer& l) { return anchorWorld(l, comp, kTime).x; }},
        {"camera: zoom",
         [](const Composition& comp) {
             Layer l = LayerFactory::camera("Cam", comp, CameraNodeType::oneNode);
             l.camera->zoom = wiggling(2000, 300);
             return l;
         },
         [](InspectorPanel& p) { return p.cameraSection()->rows().at(1)->model().value; },
         [](const Composition& comp, const Layer&) { return cameraFrame(comp, kTime).zoom; }},
        {"camera: focus distance",
         [](const Composition& comp) {
             Layer l = LayerFactory::camera("Cam", comp, CameraNodeType::oneNode);
             l.camera->focusDistance = wiggling(1500, 300);
             return l;
         },
         [](InspectorPanel& p) { return p.cameraSection()->rows().at(2)->model().value; },
         [](const Composition& comp, const Layer&) { return cameraFrame(comp, kTime).focusDistance; }},
        {"light: intensity",
         [](const Composition& comp) {
             Layer l = LayerFactory::light("Light", comp, LightType::point);
             l.light->intensity = wiggling(100, 40);
             return l;
         },
         [](InspectorPanel& p) { return p.lightSection()->row("intensity")->model().value; },
         [](const Composition& comp, const Layer&) { return evaluateLights(comp, kTime).at(0).intensity; }},
        {"light: cone angle",
         [](const Composition& comp) {
             Layer l = LayerFactory::light("Light", comp, LightType::spot);
             l.light->coneAngle = wiggling(60, 20);
             return l;
         },
         [](InspectorPanel& p) { return p.lightSection()->row("cone")->model().value; },
         [](const Composition& comp, const Layer&) { return evaluateLights(comp, kTime).at(0).coneAngle; }},
        {"effect parameter",
         [](const Composition& comp) {
             Layer l = LayerFactory::solid("Solid", comp, RGBA::white, 100, 100);
             EffectInstance exposure = EffectInstance::make(EffectKind::exposure);
             exposure.params["ev"] = wiggling(0, 2);
             l.effects = {exposure};
             return l;
         },
         effectShown,
         [](const Composition&, const Layer& l) {
             const EffectInstance& fx = l.effects.front();
             // The seed the layer pipeline hands the effect engine, which reads the parameter with it.
             return fx.number("ev", kTime, effectSeed(layerSeed(l), fx), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, so the camera and light cases each see only their own layer
        // in `evaluateLights` and `cameraFrame`.
        const Project project = smallProject("C", 1920, 1080);
        PrimaryLayerFixture f(c.make(project.compositions.front()), project);
        f.s.setCurrentTime(kTime);
        InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
        // Reads from the state's active composition, which holds the layer as the fixture stored
        // it.
        const double drawn = c.drawn(*f.s.activeComposition(), f.layer());
        // The tolerance only absorbs rounding. A different seed or time gives a clearly different
        // number.
        EXPECT_NEAR(c.shown(panel), drawn, 1e-9);
    }
}

// The Info panel's readout of a wiggling layer is where the frame draws it.
TEST(ShownValues, InfoReadsThePositionTheFrameDraws) {
    const Project project = smallProject("C", 1920, 1080);
    Layer solid = LayerFactory::solid("Solid", project.compositions.front(), RGBA::white, 100, 100);
    solid.positionX = wiggling(300, 80);
    PrimaryLayerFixture f(solid, project);
    f.s.setCurrentTime(kTime);
    const Vec3 drawn = anchorWorld(f.layer(), *f.s.activeComposition(), kTime);
    // Info row 2 shows the drawn x and y, each formatted by `displayNumber` under its own field id
    // and joined by ", ".
    EXPECT_EQ(panelTexts::infoContent(f.s).layer.at(2).value, f.s.displayNumber(QStringLiteral("info-x"), drawn.x) +
                                                                  QStringLiteral(", ") +
                                                                  f.s.displayNumber(QStringLiteral("info-y"), drawn.y));
}

// The timeline's property rows and the Layer panel's track rows read one value, the drawn one.
TEST(ShownValues, TrackRowsReadTheStatesTrackValue) {
    const Project project = smallProject("C", 1920, 1080);
    Layer cam = LayerFactory::camera("Cam", project.compositions.front(), CameraNodeType::oneNode);
    cam.camera->aperture = wiggling(20, 5);
    PrimaryLayerFixture f(cam, project);
    f.s.setCurrentTime(kTime);
    // The range only bounds the slider. The test reads the row's value.
    const double shown =
        trackNumberRow(f.s, "Aperture", "aperture", TrackProp::cameraAperture(), ValueRange{0.5, 64}).value;
    EXPECT_DOUBLE_EQ(shown, timeline::trackValueNow(f.s, TrackProp::cameraAperture(), f.id));
    EXPECT_DOUBLE_EQ(shown, cameraFrame(*f.s.activeComposition(), kTime).aperture);
    // Checks that the expression really moved the value away from its base of 20.
    EXPECT_NE(shown, 20) << "the expression moves it";
}

}  // namespace shown_value_tests
}  // namespace kavren::testing
