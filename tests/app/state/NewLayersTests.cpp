/*
 * Exercises how the application state names, places and records new layers: plain adds, the create
 * commands, shape, solid, light and camera layers, and the drafts behind their settings sheets.
 * Most tests build a fresh StateHarness, show a project from named() or a shared helper, call one
 * AppState command, then read the active composition's layer list, whose front element is the
 * topmost layer. Several commands make a composition called Comp 1 when none exists, so tests also
 * check which of them push an undo step. Table-driven cases run under SCOPED_TRACE so a failing
 * row names itself.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace new_layers_tests {

using Field = AppState::Field;

// A project whose one composition holds layers of these names.
Project named(const std::vector<const char*>& names, double duration = 8) {
    // The 8-second default duration is the end that AddLayer.TimingByPreference clips out points
    // against; names are pushed in order, so the first name ends up topmost.
    Composition comp = Composition::make("C", 64, 36, 25, duration);
    for (const char* name : names) comp.layers.push_back(LayerFactory::null(name, comp));
    return Project("P", {}, {comp}, {}, {});
}

// No composition at all, none active.
void showNothing(AppState& s) {
    s.setProject(Project("Empty", {}, {}, {}, {}));
    // Clearing the active id as well leaves AppState with no composition to target, the case in
    // which several commands create Comp 1.
    s.setActiveCompID(std::nullopt);
}

// Preferences are edited as a copy and written back whole with setData; the flag decides whether
// add() starts a layer at time zero or at the playhead.
void setStartPreference(StateHarness& h, bool atStart) {
    AppPreferences prefs = h.preferences->data();
    prefs.createLayersAtCompositionStart = atStart;
    h.preferences->setData(prefs);
}

// nextName counts layers whose names begin with the base text, case-sensitively: zero matches
// return the base itself, n matches return the base plus n + 1. It counts rather than looking for
// a free number, so {Solid, Solid 3} gives Solid 3 again, and Solidity counts while Red Solid does
// not.
TEST(NextName, CountsPlainPrefixes) {
    struct Case {
        const char* name;
        std::vector<const char*> layers;
        const char* result;
    };
    const std::vector<Case> cases{
        {"none", {}, "Solid"},
        {"one", {"Solid"}, "Solid 2"},
        {"two", {"Solid", "Solid 2"}, "Solid 3"},
        {"after Solid 2 is gone", {"Solid"}, "Solid 2"},
        {"may repeat an existing name", {"Solid", "Solid 3"}, "Solid 3"},
        {"a plain prefix test", {"Solidity", "Red Solid"}, "Solid 2"},
        {"case-sensitive", {"solid"}, "Solid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        show(*h.state, named(c.layers));
        EXPECT_EQ(h.state->nextName(QStringLiteral("Solid")), c.result);
    }
    // With no composition shown there is nothing to count, so the base name comes back unchanged.
    StateHarness h;
    showNothing(*h.state);
    EXPECT_EQ(h.state->nextName(QStringLiteral("Solid")), "Solid");
}

// add() rewrites a layer's timing: the new in point is the playhead, or 0 when the preference asks
// for the composition start; the out point is that plus the layer's own length (out minus in), cut
// off at the 8-second end, and the start time follows the in point. A length of zero or less
// becomes 0.05, so in 4, out 4 at playhead 1 gives 1 to 1.05.
TEST(AddLayer, TimingByPreference) {
    struct Case {
        const char* name;
        bool atStart;
        double playhead;
        double in;
        double out;
        double newIn;
        double newOut;
        double newStart;
    };
    const std::vector<Case> cases{
        {"at the playhead, clipped", false, 7.5, 0, 8, 7.5, 8, 7.5},
        {"at the very end", false, 8, 0, 8, 8, 8, 8},
        {"a short layer at the playhead", false, 2, 0, 1, 2, 3, 2},
        {"the length, not the in point, counts", false, 1, 5, 6, 1, 2, 1},
        {"at the start whatever the playhead", true, 7.5, 0, 8, 0, 8, 0},
        {"at the start, clipped", true, 3, 0, 20, 0, 8, 0},
        {"zero length is 0.05", false, 1, 4, 4, 1, 1.05, 1},
        {"negative length is 0.05", true, 1, 4, 3, 0, 0.05, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        setStartPreference(h, c.atStart);
        show(s, named({"Below"}));
        // The playhead only matters for rows with atStart false.
        s.assignCurrentTime(c.playhead);
        Layer layer = LayerFactory::null("New", s.project().compositions.front());
        layer.inPoint = c.in;
        layer.outPoint = c.out;
        // A start time of 99 shows that add() replaces whatever start time the layer carries.
        layer.startTime = 99;
        s.add(layer, false);
        // add() inserts at the front, above the existing Below layer.
        const Layer& added = s.project().compositions.front().layers.front();
        EXPECT_EQ(added.id, layer.id);
        EXPECT_DOUBLE_EQ(added.inPoint, c.newIn);
        EXPECT_DOUBLE_EQ(added.outPoint, c.newOut);
        EXPECT_DOUBLE_EQ(added.startTime, c.newStart);
    }
}

// With recordUndo true, add() pushes the whole pre-add project as one undo step, makes the new
// layer the primary and only selection, and empties the frame cache.
TEST(AddLayer, OnTopSelectedWithItsOwnStep) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, named({"Below"}));
    s.setSelectedLayerIDs({s.project().compositions.front().layers.front().id});
    // A cached frame is planted so that its removal by add() can be seen.
    s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    // The snapshot is compared with the undo stack's top, so it must be taken before add().
    const Project before = s.project();
    const Layer layer = LayerFactory::null("New", before.compositions.front());
    s.add(layer, true);
    const Composition& comp = s.project().compositions.front();
    ASSERT_EQ(comp.layers.size(), 2u);
    EXPECT_EQ(comp.layers[0].id, layer.id);
    EXPECT_EQ(comp.layers[1].name, "Below");
    EXPECT_EQ(s.primaryLayerID(), layer.id);
    EXPECT_EQ(s.selectedLayerIDs(), std::set<Uuid>{layer.id});
    EXPECT_TRUE(s.frameCache().empty());
    EXPECT_EQ(s.undoKey(), "add");
    ASSERT_EQ(s.undoStack().size(), 1u);
    EXPECT_EQ(s.undoStack().back(), before);

    // Never merged, however quick; without recordUndo no step.
    s.add(LayerFactory::null("Second", before.compositions.front()), true);
    EXPECT_EQ(s.undoStack().size(), 2u);
    s.add(LayerFactory::null("Third", before.compositions.front()), false);
    EXPECT_EQ(s.undoStack().size(), 2u);
    // recordUndo false still inserts the layer and only skips the step, hence four layers.
    EXPECT_EQ(s.project().compositions.front().layers.size(), 4u);
}

// An active id that matches no composition counts as none: add() changes nothing, records nothing
// and selects nothing.
TEST(AddLayer, NothingWithoutAnActiveComposition) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    // A random id stands for a composition that the shown project does not contain.
    s.setActiveCompID(Uuid::random());
    const Project before = s.project();
    s.add(LayerFactory::null("New", before.compositions.front()), true);
    EXPECT_EQ(s.project(), before);
    EXPECT_TRUE(s.undoStack().empty());
    EXPECT_FALSE(s.primaryLayerID());
}

// Adapter with the (name, composition) shape that createLayer takes as its layer factory.
Layer makeNull(const std::string& name, const Composition& comp) { return LayerFactory::null(name, comp); }

// createLayer names the layer with nextName, builds it with the given factory and adds it on top
// with one undo step; the existing Null makes the new one Null 2.
TEST(CreateLayer, InTheActiveComposition) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, named({"Null"}));
    const Uuid id = s.createLayer(QStringLiteral("Null"), makeNull);
    const Layer& top = s.project().compositions.front().layers.front();
    EXPECT_EQ(top.id, id);
    EXPECT_EQ(top.name, "Null 2");
    EXPECT_EQ(top.kind, LayerKind::nullObject);
    EXPECT_EQ(s.primaryLayerID(), id);
    s.undo();
    EXPECT_EQ(s.project().compositions.front().layers.size(), 1u);
}

// With no composition, createLayer first makes Comp 1 and builds the layer for it, yet records
// only one step, so undo keeps the composition and removes just the layer.
TEST(CreateLayer, WithoutACompositionMakesComp1AndOneUndoRemovesOnlyTheLayer) {
    StateHarness h;
    AppState& s = *h.state;
    showNothing(s);
    const Uuid id = s.createLayer(QStringLiteral("Null"), makeNull);
    ASSERT_EQ(s.project().compositions.size(), 1u);
    const Composition& comp = s.project().compositions.front();
    EXPECT_EQ(comp.name, "Comp 1");
    EXPECT_EQ(s.activeCompID(), comp.id);
    ASSERT_EQ(comp.layers.size(), 1u);
    EXPECT_EQ(comp.layers.front().id, id);
    EXPECT_EQ(comp.layers.front().name, "Null");
    // The layer was made for Comp 1: centred in 1920 × 1080.
    EXPECT_EQ(comp.layers.front().positionX.value, 960);
    ASSERT_EQ(s.undoStack().size(), 1u);
    s.undo();
    ASSERT_EQ(s.project().compositions.size(), 1u);
    EXPECT_EQ(s.project().compositions.front().name, "Comp 1");
    EXPECT_TRUE(s.project().compositions.front().layers.empty());
}

// Each shape command adds a shape layer with gold fill and white stroke, named through nextName;
// the rectangle and ellipse carry one item of the listed size, the empty shape none.
TEST(ShapeCommands, EachMakesItsShapeLayer) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> command;
        const char* layerName;
        std::optional<ShapeItemKind> kind;  // none: no item
        double width;
        double height;
        double radius;
    };
    const std::vector<Case> cases{
        {"rectangle", [](AppState& s) { s.addRectangle(); }, "Rectangle", ShapeItemKind::rectangle, 500, 280, 12},
        {"ellipse", [](AppState& s) { s.addEllipse(); }, "Ellipse", ShapeItemKind::ellipse, 360, 360, 0},
        {"empty", [](AppState& s) { s.addEmptyShape(); }, "Shape Layer", std::nullopt, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        // Seeding a layer already named like the command forces the new name to take the suffix 2.
        show(s, named({c.layerName}));
        c.command(s);
        const Layer& layer = s.project().compositions.front().layers.front();
        EXPECT_EQ(layer.name, std::string(c.layerName) + " 2");
        EXPECT_EQ(layer.kind, LayerKind::shape);
        ASSERT_TRUE(layer.shape);
        EXPECT_EQ(layer.shape->fill.r.value, RGBA::gold.r);
        EXPECT_EQ(layer.shape->stroke.r.value, RGBA::white.r);
        if (!c.kind) {
            EXPECT_TRUE(layer.shape->items.empty());
        } else {
            ASSERT_EQ(layer.shape->items.size(), 1u);
            const ShapeItem& item = layer.shape->items.front();
            EXPECT_EQ(item.kind, *c.kind);
            EXPECT_EQ(item.width, c.width);
            EXPECT_EQ(item.height, c.height);
            EXPECT_EQ(item.cornerRadius, c.radius);
            // The item is fresh: no points, no origin set and a non-nil id.
            EXPECT_TRUE(item.points.empty());
            EXPECT_FALSE(item.originX);
            EXPECT_FALSE(item.id.isNil());
        }
        EXPECT_EQ(s.undoKey(), "add");
        EXPECT_EQ(s.primaryLayerID(), layer.id);
    }
}

// With the workspace entered, the empty-shape hint must still be the status once addEmptyShape
// returns.
TEST(ShapeCommands, TheEmptyShapeMessageOutlivesTheRefresh) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    h.enterWorkspace();
    s.addEmptyShape();
    EXPECT_EQ(s.status(), "Empty shape layer. Drag with the rectangle, ellipse, or pen tool.");
}

// Shape commands share the Comp 1 fallback, and the first Rectangle in the new composition needs
// no suffix.
TEST(ShapeCommands, ARectangleWithoutACompositionMakesComp1) {
    StateHarness h;
    AppState& s = *h.state;
    showNothing(s);
    s.addRectangle();
    ASSERT_EQ(s.project().compositions.size(), 1u);
    EXPECT_EQ(s.project().compositions.front().name, "Comp 1");
    EXPECT_EQ(s.project().compositions.front().layers.front().name, "Rectangle");
}

// ensureShapeLayer returns the primary layer's id only when it is an unlocked shape layer, adding
// no undo step; in every other row it adds an empty Shape Layer on top and shows the empty-shape
// hint.
TEST(EnsureShapeLayer, ThePrimaryShapeOrANewEmptyOne) {
    struct Case {
        const char* name;
        LayerKind kind;
        bool locked;
        bool primary;
        bool reused;
    };
    const std::vector<Case> cases{
        {"an unlocked shape is reused", LayerKind::shape, false, true, true},
        {"a locked shape is not", LayerKind::shape, true, true, false},
        {"a null is not", LayerKind::nullObject, false, true, false},
        {"no primary layer", LayerKind::shape, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        // The single layer is built by hand so that its kind and lock can vary per row.
        Project p = named({});
        Composition& comp = p.compositions.front();
        Layer layer = c.kind == LayerKind::shape
                          ? LayerFactory::shape("Mine", comp, ShapeItem{}, RGBA::white, RGBA::white)
                          : LayerFactory::null("Mine", comp);
        layer.locked = c.locked;
        comp.layers.push_back(layer);
        show(s, p);
        if (c.primary) s.setPrimaryLayerID(layer.id);
        const auto id = s.ensureShapeLayer();
        const auto& layers = s.project().compositions.front().layers;
        if (c.reused) {
            EXPECT_EQ(id, layer.id);
            EXPECT_EQ(layers.size(), 1u);
            EXPECT_TRUE(s.undoStack().empty());
        } else {
            ASSERT_EQ(layers.size(), 2u);
            EXPECT_EQ(id, layers.front().id);
            EXPECT_EQ(layers.front().name, "Shape Layer");
            EXPECT_TRUE(layers.front().shape->items.empty());
            EXPECT_EQ(s.status(), "Empty shape layer. Drag with the rectangle, ellipse, or pen tool.");
        }
    }
}

// beginSolidSettings discards the previous draft: the name comes from nextName and the size is the
// active composition's 64 × 36 written as text, while all other fields take SolidDraft defaults.
TEST(SolidSheet, BeginFillsFromTheComposition) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, named({"Solid"}));
    SolidDraft changed;
    changed.color = RGBA::black;
    s.setSolidDraft(changed);
    s.beginSolidSettings();
    SolidDraft expected;
    expected.name = "Solid 2";
    expected.width = "64";
    expected.height = "36";
    EXPECT_EQ(s.solidDraft(), expected);
    EXPECT_TRUE(s.showSolidSettings());

    // Without a composition the sheet makes one, 1920 wide, to fill from, and records no undo step
    // for it.
    showNothing(s);
    s.beginSolidSettings();
    EXPECT_EQ(s.project().compositions.size(), 1u);
    EXPECT_EQ(s.solidDraft().width, "1920");
    EXPECT_TRUE(s.undoStack().empty());
}

// applySolidSettings reads the size fields clamped to 1…16384: infinities and overflow land on a
// bound, while unreadable text or NaN falls back to the composition's size. An empty draft name
// still yields Solid.
TEST(SolidSheet, SizesFallBackAndClamp) {
    struct Case {
        const char* name;
        const char* text;
        double size;  // the composition is 64 × 36
    };
    const std::vector<Case> cases{
        {"typed", "100", 100},
        {"fractional", "16383.5", 16383.5},
        {"zero is 1", "0", 1},
        {"negative is 1", "-20", 1},
        {"too large", "99999", 16384},
        {"unreadable takes the composition's", "abc", 64},
        {"blank", " 100", 64},
        {"infinite is held", "inf", 16384},
        {"overflowing is held", "1e999", 16384},
        {"negative infinity is held", "-inf", 1},
        {"NaN takes the composition's", "nan", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        show(s, named({}));
        SolidDraft d;
        d.width = QString::fromUtf8(c.text);
        d.height = QString::fromUtf8(c.text);
        // Pixel aspect and colour are expected on the layer exactly as given.
        d.pixelAspect = 2;
        d.name = "";
        d.color = RGBA{1, 0, 0, 1};
        s.setSolidDraft(d);
        s.setShowSolidSettings(true);
        s.applySolidSettings();
        const Layer& layer = s.project().compositions.front().layers.front();
        EXPECT_EQ(layer.name, "Solid");
        EXPECT_EQ(layer.kind, LayerKind::solid);
        EXPECT_EQ(layer.solidWidth, c.size);
        // The height's fallback is the composition's height.
        EXPECT_EQ(layer.solidHeight, c.size == 64 ? 36 : c.size);
        EXPECT_EQ(layer.solidPixelAspect, 2);
        EXPECT_EQ(layer.solidColor, (RGBA{1, 0, 0, 1}));
        EXPECT_FALSE(s.showSolidSettings());
        EXPECT_EQ(s.undoKey(), "add");
    }
}

// Unlike the solid sheet, beginLightSettings resets the draft to defaults and makes no composition
// when none exists.
TEST(LightSheet, BeginMakesNoComposition) {
    StateHarness h;
    AppState& s = *h.state;
    showNothing(s);
    LightDraft changed;
    changed.intensity = "5";
    s.setLightDraft(changed);
    s.beginLightSettings();
    EXPECT_EQ(s.lightDraft(), LightDraft());
    EXPECT_TRUE(s.showLightSettings());
    EXPECT_TRUE(s.project().compositions.empty());

    // With a composition present, the name goes through nextName.
    show(s, named({"Light"}));
    s.beginLightSettings();
    EXPECT_EQ(s.lightDraft().name, "Light 2");
}

// applyLightSettings reads its four numbers without a clamp: unreadable or non-finite text takes
// the draft default (intensity 100, cone angle 40, feather 50, falloff 0), and the cone angle is
// kept even for an ambient light.
TEST(LightSheet, NumbersFallBackUnclamped) {
    struct Case {
        const char* name;
        LightType type;
        std::vector<const char*> texts;  // intensity, cone angle, feather, falloff
        std::vector<double> values;
    };
    const std::vector<Case> cases{
        {"typed", LightType::spot, {"80", "30", "10", "5"}, {80, 30, 10, 5}},
        {"unreadable", LightType::point, {"abc", "abc", "abc", "abc"}, {100, 40, 50, 0}},
        {"not clamped", LightType::spot, {"-50", "400", "-1", "1e6"}, {-50, 400, -1, 1e6}},
        {"non-finite is unreadable", LightType::parallel, {"inf", "nan", "-inf", "1e999"}, {100, 40, 50, 0}},
        {"the cone angle for every type", LightType::ambient, {"100", "12", "50", "0"}, {100, 12, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        show(s, named({}));
        LightDraft d;
        d.name = "";
        d.type = c.type;
        d.color = RGBA{0.5, 0.5, 1, 1};
        d.intensity = QString::fromUtf8(c.texts[0]);
        d.coneAngle = QString::fromUtf8(c.texts[1]);
        d.coneFeather = QString::fromUtf8(c.texts[2]);
        d.falloff = QString::fromUtf8(c.texts[3]);
        d.castsShadows = true;
        s.setLightDraft(d);
        s.setShowLightSettings(true);
        s.applyLightSettings();
        const Layer& layer = s.project().compositions.front().layers.front();
        EXPECT_EQ(layer.name, "Light");
        ASSERT_TRUE(layer.light);
        const LightSettings& light = *layer.light;
        EXPECT_EQ(light.lightType, c.type);
        EXPECT_EQ(light.color, d.color);
        EXPECT_EQ(light.intensity, AnimProp1::constant(c.values[0]));
        EXPECT_EQ(light.coneAngle, AnimProp1::constant(c.values[1]));
        EXPECT_EQ(light.coneFeather, AnimProp1::constant(c.values[2]));
        EXPECT_EQ(light.falloff, AnimProp1::constant(c.values[3]));
        EXPECT_EQ(light.castsShadows, true);
        // The point of interest starts at the composition's centre, 64 / 2 = 32.
        EXPECT_EQ(light.pointOfInterestX.value, 32);
        EXPECT_FALSE(s.showLightSettings());
    }
}

// beginCameraSettings resets the draft, keeping lens 50, and derives zoom = width × lens / 36 with
// one decimal, angle = 2·atan(18 / lens) in degrees with two, and focus equal to the zoom: 1920 ×
// 50 / 36 = 2666.7, 64 × 50 / 36 = 88.9, and angle 39.60 for both.
TEST(CameraSheet, BeginDerivesTheLens) {
    struct Case {
        const char* name;
        std::int64_t width;
        const char* zoom;
        const char* angle;
    };
    const std::vector<Case> cases{
        {"1920 wide", 1920, "2666.7", "39.60"},
        {"64 wide", 64, "88.9", "39.60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        show(s, smallProject("C", c.width, 36));
        CameraDraft changed;
        changed.lens = 80;
        changed.aperture = "2";
        s.setCameraDraft(changed);
        s.beginCameraSettings();
        CameraDraft expected;
        expected.zoom = c.zoom;
        expected.angle = c.angle;
        expected.focus = c.zoom;
        EXPECT_EQ(s.cameraDraft(), expected);
        EXPECT_TRUE(s.showCameraSettings());
    }
}

// Each sync rederives the other two fields from the edited one, with zoom = width × lens / 36 and
// angle = 2·atan(width / 2 / zoom), and leaves the edited text as typed. An unreadable, non-finite
// or below-1 zoom counts as 1, an unreadable angle counts as 40, and a width of 0 gives lens 50.
// Focus is never touched.
TEST(CameraSheet, Syncs) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> sync;
        CameraDraft before;
        double lens;
        const char* zoom;
        const char* angle;
    };
    // Fields the sync should overwrite start as placeholders (lens 1, text x), so a stale value
    // would show.
    auto draft = [](double lens, const char* zoom, const char* angle) {
        CameraDraft d;
        d.lens = lens;
        d.zoom = zoom;
        d.angle = angle;
        return d;
    };
    // Worked rows: zoom 1920 on width 1920 gives lens 36 and angle 2·atan(0.5) = 53.13; angle 40
    // gives zoom 960 / tan 20° = 2637.6; zoom 1 gives an expected angle of 170.00 although the
    // formula nears 180.
    const std::vector<Case> cases{
        {"lens 50 on 1920", [](AppState& s) { s.syncCameraLens(1920); }, draft(50, "", ""), 50, "2666.7", "39.60"},
        {"lens 0 gives zoom 1", [](AppState& s) { s.syncCameraLens(1920); }, draft(0, "", ""), 0, "1.0", "170.00"},
        {"zoom typed", [](AppState& s) { s.syncCameraZoom(1920); }, draft(1, "1920", "x"), 36, "1920", "53.13"},
        {"zoom unreadable is 1", [](AppState& s) { s.syncCameraZoom(1920); }, draft(1, "abc", "x"), 36.0 / 1920, "abc",
         "170.00"},
        {"zoom below 1 is 1", [](AppState& s) { s.syncCameraZoom(1920); }, draft(1, "0.5", "x"), 36.0 / 1920, "0.5",
         "170.00"},
        {"zoom infinite is unreadable", [](AppState& s) { s.syncCameraZoom(1920); }, draft(1, "inf", "x"), 36.0 / 1920,
         "inf", "170.00"},
        {"zoom with width 0 gives lens 50", [](AppState& s) { s.syncCameraZoom(0); }, draft(1, "1920", "x"), 50, "1920",
         "0.00"},
        {"zoom with a negative width", [](AppState& s) { s.syncCameraZoom(-5); }, draft(1, "100", "x"), 50, "100",
         "-2.86"},
        {"angle typed", [](AppState& s) { s.syncCameraAngle(1920); }, draft(1, "x", "53.13"), 36.0 * 1920.0 / 1920,
         "1920.0", "53.13"},
        {"angle unreadable is 40", [](AppState& s) { s.syncCameraAngle(1920); }, draft(1, "x", "abc"), -1, "2637.6",
         "abc"},
        {"angle with width 0 gives lens 50", [](AppState& s) { s.syncCameraAngle(0); }, draft(1, "x", "40"), 50, "1.0",
         "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        s.setCameraDraft(c.before);
        c.sync(s);
        // A negative expected lens marks a row whose lens is not checked.
        if (c.lens >= 0) {
            EXPECT_NEAR(s.cameraDraft().lens, c.lens, 1e-3);
        }
        EXPECT_EQ(s.cameraDraft().zoom, c.zoom);
        EXPECT_EQ(s.cameraDraft().angle, c.angle);
        EXPECT_EQ(s.cameraDraft().focus, c.before.focus);
    }
}

// applyCameraSettings raises a zoom below 1 to 1, falls back to the lens-derived zoom when the
// text is unreadable or non-finite, takes focus from the final zoom when unreadable, and uses
// aperture 5.6 when unreadable. The camera sits at z = −zoom and x = 32, the centre of the 64-wide
// composition, and the focal length stays 50.
TEST(CameraSheet, ApplyFallsBackAndRaisesTheZoom) {
    struct Case {
        const char* name;
        const char* zoom;
        const char* focus;
        const char* aperture;
        double zoomValue;
        double focusValue;
        double apertureValue;
    };
    // The composition is 64 wide: lens 50 gives 64 × 50 / 36.
    const double fromLens = 64.0 * 50.0 / 36.0;
    const std::vector<Case> cases{
        {"typed", "500", "300", "2.8", 500, 300, 2.8},
        {"zoom below 1 is 1", "0.5", "300", "2.8", 1, 300, 2.8},
        {"unreadable zoom comes from the lens", "abc", "300", "2.8", fromLens, 300, 2.8},
        {"infinite zoom is unreadable", "inf", "300", "2.8", fromLens, 300, 2.8},
        {"unreadable focus is the zoom", "500", "abc", "2.8", 500, 500, 2.8},
        {"NaN focus is unreadable", "500", "nan", "2.8", 500, 500, 2.8},
        {"unreadable aperture is 5.6", "500", "300", "f/2", 500, 300, 5.6},
        {"overflowing aperture is unreadable", "500", "300", "1e999", 500, 300, 5.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        show(s, named({}));
        CameraDraft d;
        d.name = "";
        d.node = CameraNodeType::oneNode;
        d.zoom = QString::fromUtf8(c.zoom);
        d.focus = QString::fromUtf8(c.focus);
        d.aperture = QString::fromUtf8(c.aperture);
        d.depthOfField = true;
        s.setCameraDraft(d);
        s.setShowCameraSettings(true);
        s.applyCameraSettings();
        const Layer& layer = s.project().compositions.front().layers.front();
        EXPECT_EQ(layer.name, "Camera");
        ASSERT_TRUE(layer.camera);
        const CameraSettings& camera = *layer.camera;
        EXPECT_EQ(camera.nodeType, CameraNodeType::oneNode);
        EXPECT_DOUBLE_EQ(camera.zoom.value, c.zoomValue);
        EXPECT_EQ(camera.focalLength.value, 50);
        EXPECT_DOUBLE_EQ(camera.focusDistance.value, c.focusValue);
        EXPECT_EQ(camera.aperture, AnimProp1::constant(c.apertureValue));
        EXPECT_TRUE(camera.depthOfField);
        EXPECT_EQ(layer.positionZ, AnimProp1::constant(-c.zoomValue));
        EXPECT_EQ(layer.positionX.value, 32);
        EXPECT_FALSE(s.showCameraSettings());
    }
}

// A new AppState starts with these drafts; the camera's 2666.7 and 39.60 are lens 50 on a
// 1920-wide frame, and the solid's 1920 × 1080 matches a fresh Comp 1.
TEST(LayerDrafts, AFreshStateHoldsTheDefaults) {
    StateHarness h;
    const AppState& s = *h.state;
    const SolidDraft& solid = s.solidDraft();
    EXPECT_EQ(solid.name, "Solid");
    EXPECT_EQ(solid.width, "1920");
    EXPECT_EQ(solid.height, "1080");
    EXPECT_EQ(solid.pixelAspect, 1.0);
    EXPECT_EQ(solid.color, (RGBA{0.2, 0.45, 0.85, 1}));
    const LightDraft& light = s.lightDraft();
    EXPECT_EQ(light.name, "Light");
    EXPECT_EQ(light.type, LightType::parallel);
    EXPECT_EQ(light.color, RGBA::white);
    EXPECT_EQ(light.intensity, "100");
    EXPECT_EQ(light.coneAngle, "40");
    EXPECT_EQ(light.coneFeather, "50");
    EXPECT_EQ(light.falloff, "0");
    EXPECT_FALSE(light.castsShadows);
    const CameraDraft& camera = s.cameraDraft();
    EXPECT_EQ(camera.name, "Camera");
    EXPECT_EQ(camera.node, CameraNodeType::twoNode);
    EXPECT_EQ(camera.lens, 50.0);
    EXPECT_EQ(camera.zoom, "2666.7");
    EXPECT_EQ(camera.angle, "39.60");
    EXPECT_FALSE(camera.depthOfField);
    EXPECT_EQ(camera.focus, "2666.7");
    EXPECT_EQ(camera.aperture, "5.6");
}

// Each draft setter refuses a draft holding any non-finite number as a whole and keeps the
// previous one, so two refused solid drafts in a row leave the default in place.
TEST(LayerDrafts, NonFiniteNumbersAreRefusedWhole) {
    StateHarness h;
    AppState& s = *h.state;
    const double inf = std::numeric_limits<double>::infinity();
    SolidDraft solid;
    solid.pixelAspect = inf;
    s.setSolidDraft(solid);
    solid = SolidDraft();
    solid.color.g = std::nan("");
    s.setSolidDraft(solid);
    EXPECT_EQ(s.solidDraft(), SolidDraft());
    LightDraft light;
    light.color.a = inf;
    s.setLightDraft(light);
    EXPECT_EQ(s.lightDraft(), LightDraft());
    CameraDraft camera;
    camera.lens = std::nan("");
    s.setCameraDraft(camera);
    EXPECT_EQ(s.cameraDraft(), CameraDraft());
}

// Cameras are named Camera through nextName, while lights take their name from their type. Each
// add is one undo step, so six undos empty the composition.
TEST(NewLayers, CamerasAndLightsAreNamedByTheirKind) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, named({}));
    s.addCamera(CameraNodeType::oneNode);
    s.addCamera(CameraNodeType::twoNode);
    const auto& layers = s.activeComposition()->layers;
    ASSERT_EQ(layers.size(), 2u);
    // The second camera went on top, so index 0 holds the newer one.
    EXPECT_EQ(layers[1].name, "Camera");
    EXPECT_EQ(layers[0].name, "Camera 2");
    EXPECT_EQ(layers[1].camera->nodeType, CameraNodeType::oneNode);
    EXPECT_EQ(layers[0].camera->nodeType, CameraNodeType::twoNode);

    struct Case {
        LightType type;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{{LightType::parallel, "Parallel Light"},
                                           {LightType::point, "Point Light"},
                                           {LightType::spot, "Spot Light"},
                                           {LightType::ambient, "Ambient Light"}}) {
        SCOPED_TRACE(c.name);
        s.addLight(c.type);
        const Layer& top = s.activeComposition()->layers.front();
        EXPECT_EQ(top.name, c.name);
        EXPECT_EQ(top.light->lightType, c.type);
    }
    for (int i = 0; i < 6; ++i) s.undo();
    EXPECT_TRUE(s.activeComposition()->layers.empty());
}

}  // namespace new_layers_tests
}  // namespace kavren::testing
