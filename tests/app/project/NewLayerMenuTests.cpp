/*
 * Checks the New layer menu's item table and what running each item does to an AppState built by
 * StateHarness. Each item is found by title through item(), run with runNewLayerItem, and then
 * judged by the active composition's layers, the selection, the undo stack and the status text.
 * Items fall into two groups: create items add one layer directly, and Solid, Light and Camera
 * only open a settings sheet. The last test builds the real QMenu from makeNewLayerMenu against
 * the harness shortcuts and checks that tooltips follow later binding changes.
 */
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>

#include "app/project/NewLayerMenu.h"
#include "model/effects/EffectInstance.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace new_layer_menu_tests {

// What a create item must leave: the new top layer's name and kind, and whether it carries the
// particles effect alone.
struct Made {
    const char* name;
    LayerKind kind;
    bool particles;
};

// Leaves a project with no compositions and no active one, the state in which a create item must
// first make a composition.
void showNoComposition(AppState& s) {
    s.setProject(Project("Empty", {}, {}, {}, {}));
    s.setActiveCompID(std::nullopt);
}

// Looks items up by visible title, so the tests stay valid if the table is reordered; an unknown
// title throws with that title, which fails the running test and names it.
const NewLayerItem& item(const char* title) {
    for (const NewLayerItem& i : newLayerItems())
        if (i.title == QLatin1String(title)) return i;
    throw std::runtime_error(title);
}

TEST(NewLayerMenu, TableInMenuOrder) {
    struct Row {
        const char* title;
        const char* help;
        CommandID command;
        const char* status;
    };
    // The full table in menu order; a row added, dropped or moved fails the size check or the row
    // whose trace names it.
    const std::vector<Row> expected{
        {"Text", "Text: add a text layer", CommandID::newText, "Text"},
        {"Solid", "Solid: add a solid color layer", CommandID::newSolid, "New Solid"},
        {"Light", "Light: add a parallel light", CommandID::newLight, "New Light"},
        {"Camera", "Camera: add a two-node camera", CommandID::newCamera, "New Camera"},
        {"Null Object", "Null Object: add an empty parent for a rig", CommandID::newNull, "New Null Object"},
        {"Shape Layer", "Shape Layer: add an empty shape you can draw into", CommandID::newShape, "Shape Layer"},
        {"Adjustment Layer", "Adjustment Layer: effects on this layer affect everything below",
         CommandID::newAdjustment, "Adjustment Layer"},
        {"Particle Layer", "Particle Layer: add a particle system", CommandID::newParticle, "Particle Layer"},
    };
    const auto& items = newLayerItems();
    ASSERT_EQ(items.size(), expected.size());
    // Rows are compared by index, so order matters as much as content.
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(items[i].title, expected[i].title);
        EXPECT_EQ(items[i].help, expected[i].help);
        EXPECT_EQ(items[i].command, expected[i].command);
        EXPECT_EQ(items[i].status, expected[i].status);
    }
}

TEST(NewLayerMenu, CreateItemsAddOneUndoableLayerAndSetTheirStatus) {
    struct Case {
        const char* title;
        Made first;
        const char* second;
    };
    // Each create item's expected first name and kind, then the name a second run must pick: a
    // repeated name gets " 2", so "Text" then "Text 2". The particle item makes an adjustment-kind
    // layer whose only effect is particles.
    const std::vector<Case> cases{
        {"Text", {"Text", LayerKind::text, false}, "Text 2"},
        {"Null Object", {"Null", LayerKind::nullObject, false}, "Null 2"},
        {"Adjustment Layer", {"Adjustment", LayerKind::adjustment, false}, "Adjustment 2"},
        {"Particle Layer", {"Particles", LayerKind::adjustment, true}, "Particles 2"},
        {"Shape Layer", {"Shape Layer", LayerKind::shape, false}, "Shape Layer 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh harness per case, so counts, names and undo history never carry over between
        // items.
        StateHarness h;
        AppState& s = *h.state;
        show(s, smallProject());
        const std::size_t before = s.activeComposition()->layers.size();
        runNewLayerItem(item(c.title), s);
        const Composition* comp = s.activeComposition();
        ASSERT_EQ(comp->layers.size(), before + 1);
        // A new layer is expected at the front of the layer list, the top of the stack.
        const Layer& top = comp->layers.front();
        EXPECT_EQ(top.name, c.first.name);
        EXPECT_EQ(top.kind, c.first.kind);
        // The new layer must become the whole selection, replacing any earlier one.
        EXPECT_EQ(s.selectedLayerIDs(), std::set<Uuid>{top.id});
        if (c.first.particles) {
            ASSERT_EQ(top.effects.size(), 1u);
            EXPECT_EQ(top.effects[0].kind, EffectKind::particles);
        } else if (c.first.kind == LayerKind::adjustment) {
            EXPECT_TRUE(top.effects.empty());
        }
        // The status must match the table's status text, so "Null Object" sets "New Null Object".
        EXPECT_EQ(s.status(), item(c.title).status);

        runNewLayerItem(item(c.title), s);
        EXPECT_EQ(s.activeComposition()->layers.front().name, c.second);
        // Two undos after two creations must restore the original count, so each creation is
        // exactly one undo step.
        s.undo();
        s.undo();
        EXPECT_EQ(s.activeComposition()->layers.size(), before);
    }
}

TEST(NewLayerMenu, WithoutACompositionCreatingMakesCompOne) {
    // Each of these items must create "Comp 1" at 1920×1080, 30 fps and 8 long, holding only the
    // new layer, when no composition is active.
    for (const char* title : {"Text", "Null Object", "Adjustment Layer", "Particle Layer"}) {
        SCOPED_TRACE(title);
        StateHarness h;
        AppState& s = *h.state;
        showNoComposition(s);
        runNewLayerItem(item(title), s);
        const Composition* comp = s.activeComposition();
        ASSERT_NE(comp, nullptr);
        EXPECT_EQ(comp->name, "Comp 1");
        EXPECT_EQ(comp->width, 1920);
        EXPECT_EQ(comp->height, 1080);
        EXPECT_EQ(comp->fps, 30);
        EXPECT_EQ(comp->duration, 8);
        EXPECT_EQ(comp->layers.size(), 1u);
    }
}

TEST(NewLayerMenu, SheetItemsOnlyOpenTheirSheet) {
    struct Case {
        const char* title;
        // A pointer to the AppState getter that reports whether that item's sheet is showing.
        bool (AppState::*shown)() const;
        const char* status;
    };
    const std::vector<Case> cases{
        {"Solid", &AppState::showSolidSettings, "New Solid"},
        {"Light", &AppState::showLightSettings, "New Light"},
        {"Camera", &AppState::showCameraSettings, "New Camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        StateHarness h;
        AppState& s = *h.state;
        show(s, smallProject());
        const std::size_t before = s.activeComposition()->layers.size();
        runNewLayerItem(item(c.title), s);
        EXPECT_TRUE((s.*c.shown)());
        // Opening a sheet must not add a layer; creation is left to the sheet.
        EXPECT_EQ(s.activeComposition()->layers.size(), before);
        EXPECT_EQ(s.status(), c.status);
    }
}

TEST(NewLayerMenu, MenuHasNoKeysAndItsTooltipsFollowTheBindings) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    // The menu gets no parent widget, so the unique_ptr owns it and deletes it at the end of the
    // test.
    std::unique_ptr<QMenu> menu(makeNewLayerMenu(s, *h.shortcuts, nullptr));
    EXPECT_EQ(menu->title(), "New");
    EXPECT_TRUE(menu->toolTipsVisible());
    const QList<QAction*> actions = menu->actions();
    // One action per table row, eight in all, with no separators between them.
    ASSERT_EQ(actions.size(), 8);
    for (QAction* a : actions) {
        EXPECT_FALSE(a->isSeparator());
        // Actions carry no shortcut of their own; key chords show only in the tooltip text.
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
        EXPECT_TRUE(a->isEnabled());
    }
    // Shape has no built-in chord: the help text stands alone until one is bound.
    EXPECT_EQ(actions[5]->toolTip(), "Shape Layer: add an empty shape you can draw into");
    h.shortcuts->assign(CommandID::newShape, KeyChord{"j", 38, false, false, false, true}, true);
    // A chord bound after the menu was built must appear in parentheses after the help text, so
    // tooltips track the shortcut set live.
    EXPECT_TRUE(actions[5]->toolTip().startsWith("Shape Layer: add an empty shape you can draw into ("));
    h.shortcuts->clear(CommandID::newText);
    // Clearing Text's binding removes the suffix, leaving the bare help text.
    EXPECT_EQ(actions[0]->toolTip(), "Text: add a text layer");

    // Index 4 is Null Object in table order; triggering the action must create the layer and set
    // the status just as runNewLayerItem does.
    actions[4]->trigger();
    EXPECT_EQ(s.activeComposition()->layers.front().name, "Null");
    EXPECT_EQ(s.status(), "New Null Object");
}

}  // namespace new_layer_menu_tests
}  // namespace kavren::testing
