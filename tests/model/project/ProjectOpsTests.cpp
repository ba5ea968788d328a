/*
 * Tests the ProjectOps edits deleting, moving and precompose. Each takes a Project and a
 * composition id and returns a new Project, so the input stays usable for later calls in the same
 * test. The helpers build a project whose first composition, Main, is the one every test edits;
 * its second, Other, is a control that must come back equal. Parent links are wired by layer index
 * through parent(), and results are read back in stacking order with names() or by name with
 * named(). Cases that should change nothing are checked with whole-project equality, not just
 * layer names.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/ProjectOps.h"

namespace kavren {
namespace project_ops_tests {

namespace ops = ProjectOps;

// A project with a 1280 × 720 composition of `n` solids named L0…, and a second composition.
Project projectWith(int n) {
    // Main holds n solids named L0, L1 and so on in index order, so names() shows the stacking
    // order directly. Its 1280 width and the final 8 reappear in the precompose expectations.
    Composition main = Composition::make("Main", 1280, 720, 30, 8);
    for (int i = 0; i < n; ++i) main.layers.push_back(Layer("L" + std::to_string(i), LayerKind::solid, 1280, 720, 8));
    // Other supplies a layer id that belongs to no layer of Main, and a composition that no edit
    // of Main may alter.
    Composition other = Composition::make("Other", 640, 360, 25, 4);
    other.layers.push_back(Layer("X", LayerKind::solid, 640, 360, 4));
    // Main goes first, which mainComp() relies on when it reads front().
    return Project("Test", {}, {main, other}, {}, {});
}

const Composition& mainComp(const Project& p) { return p.compositions.front(); }
// at() throws on a bad index, so a wrong index in a test fails loudly instead of reading past the
// vector.
const Uuid& idOf(const Project& p, int i) { return mainComp(p).layers.at(static_cast<std::size_t>(i)).id; }
// Points the child layer at the id of the layer at parentIndex; only Main is touched.
void parent(Project& p, int child, int parentIndex) {
    p.compositions.front().layers.at(static_cast<std::size_t>(child)).parentID = idOf(p, parentIndex);
}

std::vector<std::string> names(const Composition& c) {
    std::vector<std::string> out;
    for (const auto& l : c.layers) out.push_back(l.name);
    return out;
}

// Returns the first Main layer with that name; a missing name throws, which gtest reports as a
// failure of the running test.
const Layer& named(const Project& p, const std::string& name) {
    for (const auto& l : mainComp(p).layers)
        if (l.name == name) return l;
    throw std::runtime_error("no layer " + name);
}

TEST(ProjectOpsDeleting, ChildFollowsTheDeletedLayersParent) {
    Project p = projectWith(4);
    parent(p, 0, 1);  // L0 → L1 → L2
    parent(p, 1, 2);
    parent(p, 3, 1);  // L3 → L1
    const Uuid l2 = idOf(p, 2);
    // Deleting L1 hands its own parent, L2, to both of L1's children, L0 and L3.
    const Project out = ops::deleting({idOf(p, 1)}, p, mainComp(p).id);
    EXPECT_EQ(names(mainComp(out)), (std::vector<std::string>{"L0", "L2", "L3"}));
    EXPECT_EQ(named(out, "L0").parentID, l2);
    EXPECT_EQ(named(out, "L3").parentID, l2);
    EXPECT_EQ(named(out, "L2").parentID, std::nullopt);

    // A deleted layer without a parent leaves its children without one.
    const Project top = ops::deleting({idOf(p, 2)}, p, mainComp(p).id);
    // The second delete runs on the untouched p, not on out. L1's parent L2 had no parent itself,
    // so L1 ends with none, while L0 still points at L1, which survives.
    EXPECT_EQ(named(top, "L1").parentID, std::nullopt);
    EXPECT_EQ(named(top, "L0").parentID, idOf(p, 1));
}

// Builds R → L1 → L2 → L3 and deletes L1 and L2 together, in both list orders. L3 must land on the
// first surviving ancestor, R or nothing, and never on an id that the same delete removed.
TEST(ProjectOpsDeleting, SeveralDeletedAncestorsNeverLeaveADanglingParent) {
    struct Row {
        std::string name;
        bool l1Listed;   // L1 stands above L2 in the list
        bool grandroot;  // L1 has a surviving parent R
    };
    const Row rows[] = {
        {"L1 met first, no root", true, false},
        {"L2 met first, no root", false, false},
        {"L1 met first, with root", true, true},
        {"L2 met first, with root", false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Composition comp = Composition::make("Main", 100, 100, 25, 2);
        Layer l1("L1", LayerKind::solid, 100, 100, 2), l2("L2", LayerKind::solid, 100, 100, 2);
        Layer l3("L3", LayerKind::solid, 100, 100, 2), root("R", LayerKind::nullObject, 100, 100, 2);
        // Links are set before the layers are copied into the composition, so the copies carry
        // them.
        l3.parentID = l2.id;
        l2.parentID = l1.id;
        if (r.grandroot) l1.parentID = root.id;
        // R always comes first; only the order of L1 and L2 changes between rows.
        comp.layers = r.l1Listed ? std::vector<Layer>{root, l1, l2, l3} : std::vector<Layer>{root, l2, l1, l3};
        const Project p("Test", {}, {comp}, {}, {});
        const Project out = ops::deleting({l1.id, l2.id}, p, comp.id);
        EXPECT_EQ(names(mainComp(out)), (std::vector<std::string>{"R", "L3"}));
        EXPECT_EQ(named(out, "L3").parentID, r.grandroot ? std::optional<Uuid>(root.id) : std::nullopt);
    }
}

TEST(ProjectOpsDeleting, EdgeLinksAmongDeletedLayers) {
    Project p = projectWith(4);
    // A removed layer whose parent names no layer hands that id on, as a single delete always did.
    const Uuid ghost = Uuid::random();
    p.compositions.front().layers[1].parentID = ghost;
    parent(p, 0, 1);
    Project out = ops::deleting({idOf(p, 1)}, p, mainComp(p).id);
    EXPECT_EQ(named(out, "L0").parentID, ghost);

    // A loop of removed layers has no surviving ancestor.
    Project looped = projectWith(4);
    // L1 and L2 name each other as parent and L0 hangs under L1, so a walk up from L0 through
    // removed layers would cycle unless it stops; the expected result is no parent.
    parent(looped, 1, 2);
    parent(looped, 2, 1);
    parent(looped, 0, 1);
    out = ops::deleting({idOf(looped, 1), idOf(looped, 2)}, looped, mainComp(looped).id);
    EXPECT_EQ(named(out, "L0").parentID, std::nullopt);
    // L3 had no parent before and keeps none.
    EXPECT_EQ(named(out, "L3").parentID, std::nullopt);
}

TEST(ProjectOpsDeleting, NothingToDeleteChangesNothing) {
    Project p = projectWith(3);
    parent(p, 0, 1);
    const Uuid otherLayer = p.compositions[1].layers[0].id;
    // An empty id set returns a project equal to the input.
    EXPECT_EQ(ops::deleting({}, p, mainComp(p).id), p);
    // Ids from Other, or from no layer at all, match nothing in Main.
    EXPECT_EQ(ops::deleting({otherLayer, Uuid::random()}, p, mainComp(p).id), p);
    // An unknown composition id changes nothing either.
    EXPECT_EQ(ops::deleting({idOf(p, 1)}, p, Uuid::random()), p);
    // Only the named composition changes.
    const Project out = ops::deleting({idOf(p, 2), otherLayer}, p, mainComp(p).id);
    EXPECT_EQ(out.compositions[1], p.compositions[1]);
    EXPECT_EQ(names(mainComp(out)), (std::vector<std::string>{"L0", "L1"}));
    // L0 still names L1, which survives, so its record is equal field for field.
    EXPECT_EQ(mainComp(out).layers[0], mainComp(p).layers[0]);
}

// Only the sign of direction counts. Zero or positive moves the layer one place down the list,
// negative moves it one place up, and a move past either end leaves the project equal to the
// input. For example, L1 with -7 swaps only with L0.
TEST(ProjectOpsMoving, OneStepBySign) {
    struct Row {
        std::string name;
        int layer, direction;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> unchanged{"L0", "L1", "L2"};
    const std::vector<Row> rows{
        {"down", 0, 1, {"L1", "L0", "L2"}},
        {"zero moves down", 1, 0, {"L0", "L2", "L1"}},
        {"five moves one", 0, 5, {"L1", "L0", "L2"}},
        {"up", 2, -1, {"L0", "L2", "L1"}},
        {"far up moves one", 1, -7, {"L1", "L0", "L2"}},
        {"top up", 0, -1, unchanged},
        {"bottom down", 2, 0, unchanged},
    };
    const Project p = projectWith(3);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Project out = ops::moving(idOf(p, r.layer), r.direction, p, mainComp(p).id);
        EXPECT_EQ(names(mainComp(out)), r.expected);
        if (r.expected == unchanged) {
            // Edge moves must return an equal project, not just the same names.
            EXPECT_EQ(out, p);
        }
    }
    // An unknown layer id or composition id also leaves the project as it was.
    EXPECT_EQ(ops::moving(Uuid::random(), 1, p, mainComp(p).id), p);
    EXPECT_EQ(ops::moving(idOf(p, 0), 1, p, Uuid::random()), p);
}

TEST(ProjectOpsPrecompose, ReplacesTheChosenLayersWithANestedComposition) {
    Project p = projectWith(5);
    auto& main = p.compositions.front();
    main.motionBlurEnabled = true;  // settings of the parent are not carried over
    main.pixelAspect = 2;
    main.background = RGBA::gold;
    main.layers[3].inPoint = 1.5;
    // L3 is listed twice and after L1, yet the nested composition holds each chosen layer once, in
    // stacking order.
    const Project out = ops::precompose(p, main.id, {idOf(p, 3), idOf(p, 1), idOf(p, 3)}, "Pre-comp 1");

    // The new composition is appended after the existing two.
    ASSERT_EQ(out.compositions.size(), 3u);
    const Composition& parentComp = mainComp(out);
    // The holder takes the place of the topmost chosen layer, L1.
    EXPECT_EQ(names(parentComp), (std::vector<std::string>{"L0", "Pre-comp 1", "L2", "L4"}));
    EXPECT_EQ(out.compositions[1], p.compositions[1]);

    const Composition& nested = out.compositions.back();
    // The expected composition takes Main's size and the 30 and 8, a clear background, and this
    // constructor's defaults for everything else, so whole-composition equality checks each
    // setting changed above.
    Composition expected(nested.id, "Pre-comp 1", 1280, 720, 30, 8, RGBA::clear);
    // Chosen layers move over unchanged, including their ids and L3's inPoint of 1.5.
    expected.layers = {mainComp(p).layers[1], mainComp(p).layers[3]};
    EXPECT_EQ(nested, expected);
    EXPECT_NE(nested.id, main.id);

    const Layer& holder = parentComp.layers[1];
    EXPECT_EQ(holder.kind, LayerKind::precomp);
    EXPECT_EQ(holder.precompID, nested.id);
    // 640 is half of Main's 1280 width.
    EXPECT_EQ(holder.anchorX, AnimProp1::constant(640));
    // The holder's outPoint matches the 8 passed to Composition::make for Main.
    EXPECT_EQ(holder.outPoint, 8);
}

TEST(ProjectOpsPrecompose, ParentLinksSurviveOnlyInsideTheNewComposition) {
    Project p = projectWith(5);
    parent(p, 0, 2);                                             // L0 → L2: both precomposed, kept
    parent(p, 2, 4);                                             // L2 → L4: L4 stays behind, cleared
    p.compositions.front().layers[3].parentID = Uuid::random();  // L3 → nothing: cleared
    parent(p, 1, 0);                                             // L1 stays and keeps naming L0
    const Uuid l0 = idOf(p, 0), l2 = idOf(p, 2);
    // L0, L2 and L3 are chosen, so the nested layers come out in that stacking order.
    const Project out = ops::precompose(p, mainComp(p).id, {l0, l2, idOf(p, 3)}, "Nested");

    const Composition& nested = out.compositions.back();
    ASSERT_EQ(nested.layers.size(), 3u);
    EXPECT_EQ(nested.layers[0].parentID, l2);
    EXPECT_EQ(nested.layers[1].parentID, std::nullopt);
    EXPECT_EQ(nested.layers[2].parentID, std::nullopt);
    // The holder takes L0's place at the top of Main.
    EXPECT_EQ(names(mainComp(out)), (std::vector<std::string>{"Nested", "L1", "L4"}));
    // Main no longer holds a layer with id l0, yet L1's link is left as it was rather than
    // cleared.
    EXPECT_EQ(named(out, "L1").parentID, l0);
}

TEST(ProjectOpsPrecompose, NothingChosenChangesNothing) {
    const Project p = projectWith(3);
    // With nothing to move, no empty composition is appended and the project compares equal.
    EXPECT_EQ(ops::precompose(p, mainComp(p).id, {}, "N"), p);
    EXPECT_EQ(ops::precompose(p, mainComp(p).id, {Uuid::random(), p.compositions[1].layers[0].id}, "N"), p);
    EXPECT_EQ(ops::precompose(p, Uuid::random(), {idOf(p, 0)}, "N"), p);
}

TEST(ProjectOpsPrecompose, TheWholeStackAndTheBoundsOfTheNewComposition) {
    Project p = projectWith(2);
    p.compositions.front().fps = 0.5;  // assigned past the bounds; the new composition clamps
    const Project out = ops::precompose(p, mainComp(p).id, {idOf(p, 1), idOf(p, 0)}, "All");
    ASSERT_EQ(mainComp(out).layers.size(), 1u);
    EXPECT_EQ(mainComp(out).layers[0].name, "All");
    // Main's fps of 0.5 comes out as 1 in the nested composition.
    EXPECT_EQ(out.compositions.back().fps, 1);
    // The ids were given as L1 then L0, but the nested layers keep stacking order.
    EXPECT_EQ(names(out.compositions.back()), (std::vector<std::string>{"L0", "L1"}));
}

}  // namespace project_ops_tests
}  // namespace kavren
