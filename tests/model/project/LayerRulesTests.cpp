/*
 * Checks the layer rules. These are the lock rule and the guarded edit that applies it, the pixel
 * size of a layer's source by kind, the mapping from composition time to source time, whether a
 * layer is active at a time under visibility and solo, and the parent cycle check. Most tests are
 * row tables over one free function. chain builds compositions in which each null layer parents
 * the next, and the cycle tests walk these, including long chains and a loop that does not reach
 * the child.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerRules.h"
#include "tests/support/NonFinite.h"

namespace kavren {
namespace layer_rules_tests {

// Builds a layer for a 1920 × 1080 frame lasting 10 s.
Layer makeLayer(LayerKind kind, const std::string& name = "Layer") { return Layer(name, kind, 1920, 1080, 10); }

TEST(LayerEditing, LockRule) {
    struct Row {
        bool locked, isSwitch, allowed;
    };
    // A change is refused only when the layer is locked and the change is not a switch, so
    // switches stay usable on locked layers.
    const Row rows[] = {{false, false, true}, {false, true, true}, {true, true, true}, {true, false, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << "locked " << r.locked << " switch " << r.isSwitch);
        EXPECT_EQ(LayerEditing::allowsChange(r.locked, r.isSwitch), r.allowed);
    }
}

TEST(LayerEditing, GuardedEditRunsOnlyOnUnlockedLayers) {
    Layer open = makeLayer(LayerKind::solid);
    EXPECT_TRUE(applyLayerEdit(open, [](Layer& l) { l.name = "Renamed"; }));
    EXPECT_EQ(open.name, "Renamed");

    Layer locked = makeLayer(LayerKind::solid);
    locked.locked = true;
    const Layer before = locked;
    bool ran = false;
    // The edit is not even called on a locked layer, so an edit that would clear the lock cannot
    // get past it.
    EXPECT_FALSE(applyLayerEdit(locked, [&](Layer& l) {
        ran = true;
        l.locked = false;
    }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(locked, before);
}

TEST(LayerRules, SourcePixelSizeByKind) {
    Project project;
    FootageItem wide;
    wide.id = Uuid::random();
    wide.width = 3840;
    wide.height = 2160;
    FootageItem flat;
    flat.id = Uuid::random();
    flat.width = 0;
    flat.height = 720;
    project.footage = {wide, flat};
    const Composition nested = Composition::make("Nested", 800, 600, 25, 5);
    project.compositions = {nested};
    // The composition passed to the rule is 1280 × 720, unlike the 1920 × 1080 the layers are
    // built with, so each fallback in the table visibly comes from it.
    const Composition comp = Composition::make("Main", 1280, 720, 30, 10);

    struct Row {
        std::string name;
        Layer layer;
        PixelSize expected;
    };
    auto with = [](LayerKind kind, auto change) {
        Layer l = makeLayer(kind);
        change(l);
        return l;
    };
    auto same = [](Layer&) {};
    TextContent fiveChars("Hello", "Helvetica Neue", 100, RGBA::white, TextAlign::center, 0, {});
    // Footage and precomp sizes come from the project's item or composition and fall back to the
    // composition when the id is absent or unknown. A side below 1 rises to 1, so the zero-wide
    // item gives 1 × 720.
    const std::vector<Row> rows{
        {"footage item", with(LayerKind::footage, [&](Layer& l) { l.footageID = wide.id; }), {3840, 2160}},
        {"zero-wide item", with(LayerKind::image, [&](Layer& l) { l.footageID = flat.id; }), {1, 720}},
        {"unknown item", with(LayerKind::footage, [](Layer& l) { l.footageID = Uuid::random(); }), {1280, 720}},
        {"no footage id", with(LayerKind::image, same), {1280, 720}},
        {"solid", with(LayerKind::solid, [](Layer& l) { l.solidWidth = 200, l.solidHeight = 50; }), {200, 50}},
        {"thin solid", with(LayerKind::solid, [](Layer& l) { l.solidWidth = 0.5, l.solidHeight = 2.5; }), {1, 2.5}},
        {"NaN solid", with(LayerKind::solid, [](Layer& l) { l.solidWidth = kNaN, l.solidHeight = -4; }), {1, 1}},
        {"solid without size", with(LayerKind::solid, same), {1280, 720}},
        {"text", with(LayerKind::text, [&](Layer& l) { l.text = fiveChars; }), {890, 715}},
        {"text without content", with(LayerKind::text, same), {400, 200}},
        {"shape", with(LayerKind::shape, same), {1280, 720}},
        {"adjustment", with(LayerKind::adjustment, same), {1280, 720}},
        {"null", with(LayerKind::nullObject, same), {100, 100}},
        {"camera", with(LayerKind::camera, same), {100, 100}},
        {"light", with(LayerKind::light, same), {100, 100}},
        {"precomp", with(LayerKind::precomp, [&](Layer& l) { l.precompID = nested.id; }), {800, 600}},
        {"unknown precomp", with(LayerKind::precomp, [](Layer& l) { l.precompID = Uuid::random(); }), {1280, 720}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const PixelSize size = sourcePixelSize(r.layer, project, comp);
        EXPECT_EQ(size.width, r.expected.width);
        EXPECT_EQ(size.height, r.expected.height);
    }
}

TEST(LayerRules, SourceTime) {
    struct Row {
        std::string name;
        double stretch, start, compTime, expected;
    };
    // Source time is (composition time − start) × 100 / stretch: (3 − 1) × 100 / 200 = 1 at half
    // speed, and (5 − 2) × 100 / −100 = −3 reversed. Stretches too close to zero in either sign
    // give 0 instead of dividing, while 0.0002 still divides, giving 1 × 100 / 0.0002 = 500000.
    const Row rows[] = {
        {"normal speed", 100, 1, 3, 2},
        {"half speed", 200, 1, 3, 1},
        {"reversed", -100, 2, 5, -3},
        {"zero stretch", 0, 1, 3, 0},
        {"tiny stretch", 0.00009, 1, 3, 0},
        {"tiny negative stretch", -0.00009, 1, 3, 0},
        {"just above the floor", 0.0002, 0, 1, 500000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Layer l = makeLayer(LayerKind::solid);
        l.timeStretch = r.stretch;
        l.startTime = r.start;
        EXPECT_DOUBLE_EQ(sourceTime(l, r.compTime), r.expected);
    }
}

TEST(LayerRules, ActiveAtATime) {
    struct Row {
        std::string name;
        LayerKind kind;
        bool visible, solo, soloActive;
        double time;
        bool expected;
    };
    // The active span runs from in point 2 up to but not including out point 5, with a small
    // tolerance at both ends. So 1.99999995 counts as having reached 2, and 4.99999995 as having
    // reached 5, while 1.9999998 and 4.9999998 do not.
    const Row rows[] = {
        {"just before in, within tolerance", LayerKind::solid, true, false, false, 1.99999995, true},
        {"before in", LayerKind::solid, true, false, false, 1.9999998, false},
        {"inside", LayerKind::solid, true, false, false, 3, true},
        {"just before out", LayerKind::solid, true, false, false, 4.9999998, true},
        {"within tolerance of out", LayerKind::solid, true, false, false, 4.99999995, false},
        {"at out", LayerKind::solid, true, false, false, 5, false},
        {"hidden", LayerKind::solid, false, false, false, 3, false},
        {"hidden soloed", LayerKind::solid, false, true, true, 3, false},
        {"unsoloed solid under solo", LayerKind::solid, true, false, true, 3, false},
        {"soloed solid under solo", LayerKind::solid, true, true, true, 3, true},
        {"unsoloed camera under solo", LayerKind::camera, true, false, true, 3, true},
        {"unsoloed light under solo", LayerKind::light, true, false, true, 3, true},
        {"unsoloed null under solo", LayerKind::nullObject, true, false, true, 3, true},
        {"camera under solo, past out", LayerKind::camera, true, false, true, 6, false},
        {"soloed but solo not in force", LayerKind::solid, true, true, false, 3, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Layer l = makeLayer(r.kind);
        l.visible = r.visible;
        l.solo = r.solo;
        l.inPoint = 2;
        l.outPoint = 5;
        EXPECT_EQ(layerIsActive(l, r.time, r.soloActive), r.expected);
    }
}

// Layers 0…n−1 where layer i is parented to layer i + 1.
Composition chain(int n) {
    Composition comp = Composition::make("Chain", 100, 100, 25, 1);
    for (int i = 0; i < n; ++i) comp.layers.push_back(makeLayer(LayerKind::nullObject, "L" + std::to_string(i)));
    // The last layer keeps no parent, so a walk up from any layer ends there.
    for (int i = 0; i + 1 < n; ++i) comp.layers[i].parentID = comp.layers[i + 1].id;
    return comp;
}

TEST(LayerRules, ParentCycleCheck) {
    const Composition comp = chain(3);  // L0 → L1 → L2
    const Uuid l0 = comp.layers[0].id, l1 = comp.layers[1].id, l2 = comp.layers[2].id;
    struct Row {
        std::string name;
        Uuid child;
        std::optional<Uuid> parent;
        bool expected;
    };
    // The check follows the proposed parent's own parents and reports a cycle only if that walk
    // reaches the child. Giving L2 the parent L0 walks L0 → L1 → L2, while giving L0 the parent L2
    // stops at once, since L2 has no parent. A missing parent, an unknown parent id or a child
    // outside the composition never cycles.
    const Row rows[] = {
        {"no parent", l0, std::nullopt, false},
        {"itself", l1, l1, true},
        {"parent naming no layer", l0, Uuid::random(), false},
        {"direct loop", l1, l0, true},
        {"loop over two links", l2, l0, true},
        {"down the chain", l0, l2, false},
        {"a new layer", Uuid::random(), l0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(parentWouldCycle(r.child, r.parent, comp), r.expected);
    }
}

TEST(LayerRules, ParentCycleCheckFollowsLongChainsToTheEnd) {
    // The lengths 64 and 65 sit either side of 64 steps and 200 is far beyond them, so the walk
    // must reach the end however long the chain is.
    for (const int n : {2, 64, 65, 200}) {
        SCOPED_TRACE(n);
        const Composition comp = chain(n);
        EXPECT_TRUE(parentWouldCycle(comp.layers.back().id, comp.layers.front().id, comp));
        EXPECT_FALSE(parentWouldCycle(comp.layers.front().id, comp.layers.back().id, comp));
    }
}

TEST(LayerRules, ParentCycleCheckEndsOnALoopThatLeavesTheChildOut) {
    Composition comp = chain(4);  // L0 → L1 → L2 → L3, then close L3 → L1
    // L1 → L2 → L3 → L1 now loops without reaching L0 or the outsider, so the walk must end on its
    // own and report false.
    comp.layers[3].parentID = comp.layers[1].id;
    const Uuid outsider = Uuid::random();
    EXPECT_FALSE(parentWouldCycle(outsider, comp.layers[0].id, comp));
    // L2 lies on the loop, so the walk from L0 through L1 finds it.
    EXPECT_TRUE(parentWouldCycle(comp.layers[2].id, comp.layers[0].id, comp));
}

}  // namespace layer_rules_tests
}  // namespace kavren
