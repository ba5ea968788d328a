/*
 * Exercises AppState's layer-stack commands on a StackFixture holding nulls A, B and C in a 64 ×
 * 36 composition. The commands are the updateLayer funnel, delete, duplicate, reorder, precompose,
 * selection and expansion. Cases read back the layer order, undo stack and key, status line and
 * frame cache, which the structural commands here empty. updateLayer(id, key, allowLocked, change)
 * returns whether change ran; the lock rule, missing compositions or layers, and the undo-merge
 * window are all checked through it. Multi-layer commands drop locked layers and report
 * lockedLeftAlone, while single-layer ones refuse with a message naming the layer.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace layer_stack_tests {

using Field = AppState::Field;

// The status left when delete or precompose skip locked layers.
const QString lockedLeftAlone = QStringLiteral("Locked layers were left alone. The lock switch still turns them off.");

// A composition with layers A, B, C from the top; `locked` names the locked ones.
struct StackFixture {
    // Each null starts at position X 32, and the funnel expectations below build on that value.
    explicit StackFixture(const std::set<std::string>& locked = {}) {
        Composition comp = Composition::make("C", 64, 36, 25, 4);
        for (const char* name : {"A", "B", "C"}) {
            Layer layer = LayerFactory::null(name, comp);
            layer.locked = locked.contains(name);
            comp.layers.push_back(layer);
        }
        show(s, Project("P", {}, {comp}, {}, {}));
    }
    const Composition& comp() const { return s.project().compositions.front(); }
    Uuid id(const std::string& name) const {
        for (const Layer& layer : comp().layers)
            if (layer.name == name) return layer.id;
        // A name not in the composition gives a default-constructed Uuid.
        return {};
    }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const Layer& layer : comp().layers) names.push_back(layer.name);
        return names;
    }
    void selectNames(const std::vector<std::string>& names, const std::string& primary) {
        std::set<Uuid> ids;
        for (const auto& n : names) ids.insert(id(n));
        s.setSelectedLayerIDs(ids);
        // An empty primary name clears the primary layer instead of looking one up.
        s.setPrimaryLayerID(primary.empty() ? std::nullopt : std::optional<Uuid>(id(primary)));
    }
    StateHarness h;
    AppState& s = *h.state;
};

// The change used by the funnel cases, a countable +10 on position X.
void moveRight(Layer& layer) { layer.positionX.value += 10; }

// updateLayer runs the change only when the layer is unlocked or allowLocked is set. When it runs,
// it makes one undo step and leaves the status alone. When refused, only the status changes.
TEST(LayerFunnel, TheLockRule) {
    struct Case {
        const char* name;
        bool locked;
        bool allow;
        bool runs;
    };
    const std::vector<Case> cases{
        {"unlocked", false, false, true},
        {"locked refuses", true, false, false},
        {"locked lets a switch through", true, true, true},
        {"unlocked with the switch flag", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackFixture f(c.locked ? std::set<std::string>{"B"} : std::set<std::string>{});
        f.s.setStatus(QStringLiteral("Before"));
        const Project before = f.s.project();
        EXPECT_EQ(f.s.updateLayer(f.id("B"), QStringLiteral("prop-positionX"), c.allow, moveRight), c.runs);
        EXPECT_EQ(f.s.undoStack().size(), c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_EQ(f.comp().layers[1].positionX.value, before.compositions.front().layers[1].positionX.value + 10);
            EXPECT_EQ(f.s.status(), "Before");
        } else {
            EXPECT_EQ(f.s.project(), before);
            EXPECT_EQ(f.s.status(), "Unlock B to edit it. The lock switch still turns it off.");
        }
    }
}

// None of these cases reaches the change: updateLayer returns false, records no step, keeps the
// status and leaves the frame cache with its one image.
TEST(LayerFunnel, MissingCompositionOrLayerEndsSilently) {
    struct Case {
        const char* name;
        std::function<void(StackFixture&)> setup;
        std::function<Uuid(StackFixture&)> layer;
    };
    const std::vector<Case> cases{
        {"no active composition", [](StackFixture& f) { f.s.setActiveCompID(std::nullopt); },
         [](StackFixture& f) { return f.id("A"); }},
        {"an active id naming nothing", [](StackFixture& f) { f.s.setActiveCompID(Uuid::random()); },
         [](StackFixture& f) { return f.id("A"); }},
        {"an unknown layer", [](StackFixture&) {}, [](StackFixture&) { return Uuid::random(); }},
        {"an empty composition",
         [](StackFixture& f) {
             Project p = f.s.project();
             p.compositions.front().layers.clear();
             f.s.setProject(p);
         },
         [](StackFixture&) { return Uuid::random(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackFixture f;
        // The id is read before the set-up, while the layers still exist.
        const Uuid id = c.layer(f);
        c.setup(f);
        f.s.setStatus(QStringLiteral("Before"));
        f.s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
        const Project before = f.s.project();
        bool ran = false;
        EXPECT_FALSE(f.s.updateLayer(id, std::nullopt, true, [&](Layer&) { ran = true; }));
        EXPECT_FALSE(ran);
        EXPECT_EQ(f.s.project(), before);
        EXPECT_EQ(f.s.status(), "Before");
        EXPECT_TRUE(f.s.undoStack().empty());
        EXPECT_EQ(f.s.frameCache().size(), 1u);
    }
}

// Edits with the same key merge while each follows the previous one within the window. Edits at 0,
// 0.2 and 0.6 make one step because 0.6 is only 0.4 after 0.2, while a 0.45 s gap opens a second
// step. An edit without a key never merges and records the key edit.
TEST(LayerFunnel, UndoKeysMergeWithinTheWindow) {
    struct Edit {
        double at;
        std::optional<QString> key;
    };
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::size_t steps;
        const char* lastKey;
    };
    const QString x = QStringLiteral("prop-positionX");
    const QString y = QStringLiteral("prop-positionY");
    const std::vector<Case> cases{
        {"same key quickly", {{0, x}, {0.2, x}, {0.6, x}}, 1, "prop-positionX"},
        {"same key after the window", {{0, x}, {0.45, x}}, 2, "prop-positionX"},
        {"different keys", {{0, x}, {0.1, y}}, 2, "prop-positionY"},
        {"no key is always a new step", {{0, std::nullopt}, {0.1, std::nullopt}}, 2, "edit"},
        {"no key after a keyed edit", {{0, x}, {0.1, std::nullopt}}, 2, "edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackFixture f;
        for (const Edit& e : c.edits) {
            f.h.clock.t = e.at;
            f.s.updateLayer(f.id("A"), e.key, false, moveRight);
        }
        EXPECT_EQ(f.s.undoStack().size(), c.steps);
        EXPECT_EQ(f.s.undoKey(), c.lastKey);
        // Merged or not, every edit applies, giving 32 plus 10 per edit.
        EXPECT_EQ(f.comp().layers[0].positionX.value, 32 + 10.0 * double(c.edits.size()));
    }
}

// The change works on a copy, so inside it the state still reports the old position 32 though the
// copy holds 500. One commit emits the project field once and re-renders the viewer, leaving
// selection and time alone. A later edit that changes nothing, 5 s on and outside the window,
// still becomes its own step and empties the frame cache.
TEST(LayerFunnel, ANoOpEditStillCountsAndTheEditSeesTheOldProject) {
    StackFixture f;
    // The workspace is entered so the viewer can render an image to wait for.
    f.h.enterWorkspace();
    f.s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    const Project before = f.s.project();
    Recorder r(f.s);
    std::optional<double> seen;
    f.s.updateLayer(f.id("A"), QStringLiteral("noop"), false, [&](Layer& layer) {
        layer.positionX.value = 500;
        seen = f.s.project().compositions.front().layers.front().positionX.value;
    });
    ASSERT_TRUE(waitForViewer(f.s));
    EXPECT_EQ(seen, 32);
    EXPECT_EQ(std::ranges::count(r.fields, Field::project), 1);
    EXPECT_TRUE(r.saw(Field::viewerImage));
    EXPECT_FALSE(r.saw(Field::selectedLayerIDs));
    EXPECT_FALSE(r.saw(Field::currentTime));

    f.s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    const Project edited = f.s.project();
    f.h.clock.t = 5;
    f.s.updateLayer(f.id("A"), QStringLiteral("noop"), false, [](Layer&) {});
    EXPECT_EQ(f.s.project(), edited);
    EXPECT_EQ(f.s.undoStack().size(), 2u);
    EXPECT_TRUE(f.s.frameCache().empty());
}

// Delete removes the unlocked selected layers in one step keyed delete and empties the cache.
// Locked layers stay and set lockedLeftAlone; with only locked layers no step is made. The
// selection keeps every id, including those of deleted layers.
TEST(DeleteLayers, LockedOnesStay) {
    struct Case {
        const char* name;
        std::set<std::string> locked;
        std::vector<std::string> selected;
        std::vector<std::string> left;
        std::size_t steps;
        bool message;
    };
    const std::vector<Case> cases{
        {"one unlocked", {}, {"B"}, {"A", "C"}, 1, false},
        {"two", {}, {"A", "C"}, {"B"}, 1, false},
        {"one locked, one not", {"A"}, {"A", "B"}, {"A", "C"}, 1, true},
        {"only locked", {"A", "B"}, {"A", "B"}, {"A", "B", "C"}, 0, true},
        {"nothing selected", {}, {}, {"A", "B", "C"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackFixture f(c.locked);
        f.selectNames(c.selected, c.selected.empty() ? "" : c.selected.front());
        const std::set<Uuid> selection = f.s.selectedLayerIDs();
        f.s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
        f.s.setStatus(QStringLiteral("Before"));
        f.s.deleteSelectedLayers();
        EXPECT_EQ(f.order(), c.left);
        EXPECT_EQ(f.s.undoStack().size(), c.steps);
        if (c.steps) {
            EXPECT_EQ(f.s.undoKey(), "delete");
            EXPECT_TRUE(f.s.frameCache().empty());
        }
        // Stale ids stay selected.
        EXPECT_EQ(f.s.selectedLayerIDs(), selection);
        EXPECT_EQ(f.s.status(), c.message ? lockedLeftAlone : QStringLiteral("Before"));
    }
}

// B's id stays selected after B is deleted, so a second delete finds nothing to remove. It reports
// lockedLeftAlone as for a locked layer and adds no step.
TEST(DeleteLayers, AStaleSelectionIsDroppedLikeALockedLayer) {
    StackFixture f;
    f.selectNames({"B"}, "B");
    f.s.deleteSelectedLayers();
    // The primary id now names no layer, so primaryLayer() gives null.
    EXPECT_EQ(f.s.primaryLayer(), nullptr);
    f.s.deleteSelectedLayers();
    EXPECT_EQ(f.s.status(), lockedLeftAlone);
    EXPECT_EQ(f.s.undoStack().size(), 1u);
}

// C is parented to B and loses the link when B goes; after the delete C sits at layers[1].
TEST(DeleteLayers, ChildrenOfADeletedParentAreReleased) {
    StackFixture f;
    Project p = f.s.project();
    p.compositions.front().layers[2].parentID = f.id("B");
    f.s.setProject(p);
    f.selectNames({"B"}, "B");
    f.s.deleteSelectedLayers();
    EXPECT_FALSE(f.comp().layers[1].parentID);
}

// Duplicate copies only the primary layer C, not A. The copy goes on top as C copy with a new id,
// shifted 24 on X (32 + 24) and starting at the playhead. It becomes the only selected layer and
// the primary one.
TEST(DuplicateLayer, ThePrimaryLayerOnly) {
    StackFixture f;
    f.selectNames({"A", "C"}, "C");
    f.s.assignCurrentTime(1);
    f.s.duplicateSelected();
    EXPECT_EQ(f.order(), (std::vector<std::string>{"C copy", "A", "B", "C"}));
    const Layer& copy = f.comp().layers.front();
    EXPECT_NE(copy.id, f.id("C"));
    EXPECT_EQ(copy.positionX.value, 32 + 24);
    EXPECT_EQ(copy.inPoint, 1);  // placed like every new layer
    EXPECT_EQ(f.s.primaryLayerID(), copy.id);
    EXPECT_EQ(f.s.selectedLayerIDs(), std::set<Uuid>{copy.id});
    EXPECT_EQ(f.s.undoKey(), "add");
    EXPECT_EQ(f.s.undoStack().size(), 1u);
}

// A locked primary layer refuses with its own message. A selection without a primary layer does
// nothing and keeps the status.
TEST(DuplicateLayer, RefusalsAndNothing) {
    StackFixture f({"B"});
    f.selectNames({"B"}, "B");
    f.s.duplicateSelected();
    EXPECT_EQ(f.s.status(), "Unlock B to duplicate it.");
    EXPECT_EQ(f.order().size(), 3u);
    EXPECT_TRUE(f.s.undoStack().empty());

    f.selectNames({"A"}, "");
    f.s.setStatus(QStringLiteral("Before"));
    f.s.duplicateSelected();
    EXPECT_EQ(f.order().size(), 3u);
    EXPECT_EQ(f.s.status(), "Before");
}

// A negative direction moves the primary layer up one place; zero or positive moves it down one,
// so only the sign matters. At the top or the bottom the order stays, yet a reorder step is still
// recorded and the cache emptied.
TEST(ReorderLayer, ThePrimaryLayerOnePlace) {
    struct Case {
        const char* name;
        std::string primary;
        int direction;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases{
        {"up", "B", -1, {"B", "A", "C"}},           {"down", "B", 1, {"A", "C", "B"}},
        {"zero is down", "B", 0, {"A", "C", "B"}},  {"only the sign counts", "B", -7, {"B", "A", "C"}},
        {"past the top", "A", -1, {"A", "B", "C"}}, {"past the bottom", "C", 1, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackFixture f;
        f.selectNames({"A", "B", "C"}, c.primary);
        f.s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
        f.s.moveSelected(c.direction);
        EXPECT_EQ(f.order(), c.order);
        // A step even when nothing could move.
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        EXPECT_EQ(f.s.undoKey(), "reorder");
        EXPECT_TRUE(f.s.frameCache().empty());
    }
}

// A locked primary layer refuses with the reorder message. An unknown or absent primary layer does
// nothing and records no step.
TEST(ReorderLayer, RefusalsAndNothing) {
    StackFixture f({"B"});
    f.selectNames({"B"}, "B");
    f.s.moveSelected(1);
    EXPECT_EQ(f.s.status(), "Unlock B to reorder it.");
    EXPECT_TRUE(f.s.undoStack().empty());

    f.s.setPrimaryLayerID(Uuid::random());
    f.s.moveSelected(1);
    f.s.setPrimaryLayerID(std::nullopt);
    f.s.moveSelected(1);
    EXPECT_TRUE(f.s.undoStack().empty());
    EXPECT_EQ(f.order(), (std::vector<std::string>{"A", "B", "C"}));
}

// Precompose nests the unlocked selected layers, or the primary layer when nothing is selected,
// into a new composition named Precomp added after the others. A layer named Precomp takes the
// place of the topmost nested one, so nesting A and C leaves Precomp above B. The new layer
// becomes primary and selected, the active composition stays, and one step is keyed precompose.
// Locked layers stay with lockedLeftAlone; with nothing to nest, no composition or step is added.
TEST(Precompose, TheSelectionOrThePrimaryLayer) {
    struct Case {
        const char* name;
        std::set<std::string> locked;
        std::vector<std::string> selected;
        std::string primary;
        std::vector<std::string> nested;  // empty: nothing happens
        std::vector<std::string> left;
        bool message;
    };
    const std::vector<Case> cases{
        {"two selected", {}, {"A", "C"}, "A", {"A", "C"}, {"Precomp", "B"}, false},
        {"an empty selection uses the primary layer", {}, {}, "B", {"B"}, {"A", "Precomp", "C"}, false},
        {"neither", {}, {}, "", {}, {"A", "B", "C"}, false},
        {"a locked one stays", {"A"}, {"A", "B"}, "A", {"B"}, {"A", "Precomp", "C"}, true},
        {"only locked", {"A"}, {"A"}, "A", {}, {"A", "B", "C"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackFixture f(c.locked);
        f.selectNames(c.selected, c.primary);
        f.s.setStatus(QStringLiteral("Before"));
        const Uuid active = *f.s.activeCompID();
        f.s.precomposeSelected();
        EXPECT_EQ(f.order(), c.left);
        EXPECT_EQ(f.s.activeCompID(), active);
        EXPECT_EQ(f.s.status(), c.message ? lockedLeftAlone : QStringLiteral("Before"));
        if (c.nested.empty()) {
            EXPECT_EQ(f.s.project().compositions.size(), 1u);
            EXPECT_TRUE(f.s.undoStack().empty());
            continue;
        }
        ASSERT_EQ(f.s.project().compositions.size(), 2u);
        const Composition& nested = f.s.project().compositions.back();
        EXPECT_EQ(nested.name, "Precomp");
        std::vector<std::string> names;
        for (const Layer& layer : nested.layers) names.push_back(layer.name);
        EXPECT_EQ(names, c.nested);
        // The fixture finds the new layer by its name.
        const Uuid precomp = f.id("Precomp");
        EXPECT_EQ(f.s.primaryLayerID(), precomp);
        EXPECT_EQ(f.s.selectedLayerIDs(), std::set<Uuid>{precomp});
        EXPECT_EQ(f.s.undoKey(), "precompose");
        EXPECT_EQ(f.s.undoStack().size(), 1u);
    }
}

// Each precompose names both the layer and the composition; the second one becomes Precomp 2
// because Precomp is already taken in the active composition.
TEST(Precompose, NamesCountLayersOfTheActiveComposition) {
    StackFixture f;
    f.selectNames({"A"}, "A");
    f.s.precomposeSelected();
    f.selectNames({"B"}, "B");
    f.s.precomposeSelected();
    EXPECT_EQ(f.order(), (std::vector<std::string>{"Precomp", "Precomp 2", "C"}));
    EXPECT_EQ(f.s.project().compositions.back().name, "Precomp 2");
}

// A plain click replaces the selection, while an additive one toggles the clicked layer in or out.
// Either way the clicked layer becomes primary, and field text, selected property and expression
// error are cleared. Key and effect selections stay, and no undo step is made.
TEST(SelectLayer, AdditiveAndNot) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string clicked;
        bool additive;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases{
        {"a plain click replaces", {"A", "B"}, "C", false, {"C"}},
        {"a plain click on a selected one", {"A", "B"}, "A", false, {"A"}},
        {"additive adds", {"A"}, "C", true, {"A", "C"}},
        {"additive removes, yet it becomes primary", {"A", "C"}, "C", true, {"A"}},
        {"additive on nothing", {}, "B", true, {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackFixture f;
        f.selectNames(c.before, c.before.empty() ? "" : c.before.front());
        f.s.setFieldText({{QStringLiteral("positionX"), QStringLiteral("12")}});
        f.s.setSelectedProp(PropID::opacity);
        f.s.setExpressionError(QStringLiteral("bad"));
        const std::set<Uuid> keys{Uuid::random()};
        f.s.setSelectedKeyIDs(keys);
        const Uuid effect = Uuid::random();
        f.s.setSelectedEffectID(effect);

        f.s.select(f.id(c.clicked), c.additive);
        std::set<Uuid> expected;
        for (const auto& n : c.after) expected.insert(f.id(n));
        EXPECT_EQ(f.s.selectedLayerIDs(), expected);
        EXPECT_EQ(f.s.primaryLayerID(), f.id(c.clicked));
        EXPECT_TRUE(f.s.fieldText().empty());
        EXPECT_FALSE(f.s.selectedProp());
        EXPECT_FALSE(f.s.expressionError());
        EXPECT_EQ(f.s.selectedKeyIDs(), keys);
        EXPECT_EQ(f.s.selectedEffectID(), effect);
        EXPECT_TRUE(f.s.undoStack().empty());
    }
}

// toggleExpanded adds an id not in the set and removes one that is, with no undo step.
TEST(ExpandLayer, Toggles) {
    StackFixture f;
    f.s.toggleExpanded(f.id("A"));
    f.s.toggleExpanded(f.id("B"));
    EXPECT_EQ(f.s.expandedLayerIDs(), (std::set<Uuid>{f.id("A"), f.id("B")}));
    f.s.toggleExpanded(f.id("A"));
    EXPECT_EQ(f.s.expandedLayerIDs(), std::set<Uuid>{f.id("B")});
    EXPECT_TRUE(f.s.undoStack().empty());
}

}  // namespace layer_stack_tests
}  // namespace kavren::testing
