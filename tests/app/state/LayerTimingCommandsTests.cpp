/*
 * Tests AppState's timing and keying commands on the primary layer B of a TimingFixture: trim,
 * split, reveal, add keys, values taken from expressions, and easy ease. The composition runs at
 * 25 fps, so a frame is 0.04 s; keys go to the playhead snapped to a frame, while split cuts at
 * the raw playhead. Each case edits B directly through editB, sets the playhead with
 * assignCurrentTime and runs one command. It then reads back in and out points, keys, undo stack
 * and key, status, selection and frame cache. Trim, add keys and easy ease refuse a locked B with
 * unlockB, while split ignores the lock.
 */
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/Evaluate.h"
#include "model/effects/EffectInstance.h"
#include "model/effects/PK.h"
#include "model/project/LayerFactories.h"
#include "model/scene/Camera.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/SeedOffsets.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace layer_timing_commands_tests {

// The status a refused edit of the locked layer B leaves.
const QString unlockB = QStringLiteral("Unlock B to edit it. The lock switch still turns it off.");

// A 25 fps, 4 s composition with layers A, B, C from the top; B is the primary layer.
struct TimingFixture {
    TimingFixture() {
        Composition comp = Composition::make("C", 64, 36, 25, 4);
        for (const char* name : {"A", "B", "C"}) comp.layers.push_back(LayerFactory::null(name, comp));
        show(s, Project("P", {}, {comp}, {}, {}));
        s.setPrimaryLayerID(id("B"));
        s.setSelectedLayerIDs({id("B")});
    }
    const Composition& comp() const { return s.project().compositions.front(); }
    const Layer& layer(const std::string& name) const {
        for (const Layer& l : comp().layers)
            if (l.name == name) return l;
        // Unlike LayerFixture, an unknown name throws, so a case naming a missing layer fails
        // instead of reading another layer.
        throw std::runtime_error("no layer " + name);
    }
    Uuid id(const std::string& name) const { return layer(name).id; }
    // Replaces the project in one setProject call, with no undo step, as set-up.
    void editB(const std::function<void(Layer&)>& edit) {
        Project p = s.project();
        for (Layer& l : p.compositions.front().layers)
            if (l.name == "B") edit(l);
        s.setProject(std::move(p));
    }
    StateHarness h;
    AppState& s = *h.state;
};

// ---- Trim

TEST(Trim, MovesOneEdgeToTheClampedPlayhead) {
    // In goes to the playhead clamped to 0 … duration, then to at most one frame before out. Time
    // 3 with out at 2 gives 1.96, and time 9 with out at 4 gives 3.96. The frame limit comes after
    // the clamp to 0, so with out at 0.02 the in point becomes −0.02. Out goes to the playhead, at
    // least one frame after in and at most the duration, so time 1 with in at 2 gives 2.04. Each
    // trim is one step keyed trim.
    struct Case {
        const char* name;
        bool isIn;
        double time, in, out;
        double wantIn, wantOut;
    };
    const std::vector<Case> cases{
        {"in to the playhead", true, 1, 0, 4, 1, 4},
        {"in after the out point stops a frame before it", true, 3, 0, 2, 1.96, 2},
        {"in past the duration", true, 9, 0, 4, 3.96, 4},
        {"in before 0 takes 0", true, -2, 1, 4, 0, 4},
        {"in near 0 may pass 0", true, 0, 0.5, 0.02, 0.02 - 0.04, 0.02},
        {"out to the playhead", false, 2, 0, 4, 0, 2},
        {"out at 0 stops a frame after the in point", false, 0, 0, 4, 0, 0.04},
        {"out past the duration takes the duration", false, 9, 0, 3, 0, 4},
        {"out before the in point", false, 1, 2, 4, 2, 2.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        f.editB([&](Layer& l) {
            l.inPoint = c.in;
            l.outPoint = c.out;
        });
        f.s.assignCurrentTime(c.time);
        f.s.trimEdge(c.isIn);
        EXPECT_DOUBLE_EQ(f.layer("B").inPoint, c.wantIn);
        EXPECT_DOUBLE_EQ(f.layer("B").outPoint, c.wantOut);
        // The trim leaves the playhead, but for one past the composition's end, which the edit
        // takes to the last frame.
        EXPECT_EQ(f.s.currentTime(), c.time > 4 ? 3.96 : c.time);
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("trim"));
    }
}

// Neither edge moves on a locked B; both calls refuse and leave unlockB.
TEST(Trim, LockedLayerIsRefused) {
    TimingFixture f;
    f.editB([](Layer& l) { l.locked = true; });
    const Project before = f.s.project();
    f.s.assignCurrentTime(1);
    f.s.trimEdge(true);
    f.s.trimEdge(false);
    EXPECT_EQ(f.s.project(), before);
    EXPECT_TRUE(f.s.undoStack().empty());
    EXPECT_EQ(f.s.status(), unlockB);
}

TEST(Trim, NothingWithoutAPrimaryLayer) {
    TimingFixture f;
    f.s.setPrimaryLayerID(std::nullopt);
    const Project before = f.s.project();
    f.s.assignCurrentTime(1);
    f.s.trimEdge(true);
    EXPECT_EQ(f.s.project(), before);
    EXPECT_TRUE(f.s.undoStack().empty());
}

// ---- Split

TEST(Split, RefusedUnlessWellInsideTheLayer) {
    // Split needs the playhead more than 0.01 s inside both ends of B. At exactly 0.01 s from an
    // end, on an end or outside, it refuses with the playhead message and keeps the project, the
    // selection and the one cached frame.
    struct Case {
        const char* name;
        double time;
    };
    // The layer spans 1 … 3.
    const std::vector<Case> cases{
        {"0.01 s after the in point", 1 + 0.01},
        {"0.01 s before the out point", 3 - 0.01},
        {"at the in point", 1},
        {"before the layer", 0.5},
        {"after the layer", 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        f.editB([](Layer& l) {
            l.inPoint = 1;
            l.outPoint = 3;
        });
        const Project before = f.s.project();
        f.s.frameCache()[0] = QImage(2, 2, QImage::Format_ARGB32);
        f.s.assignCurrentTime(c.time);
        f.s.splitSelected();
        EXPECT_EQ(f.s.project(), before);
        EXPECT_TRUE(f.s.undoStack().empty());
        EXPECT_EQ(f.s.status(), QStringLiteral("Move the playhead inside the layer to split it."));
        EXPECT_EQ(f.s.selectedLayerIDs(), std::set<Uuid>{f.id("B")});
        EXPECT_EQ(f.s.frameCache().size(), 1u);
    }
}

// 0.011 s from either end is enough, so the margin check excludes exactly 0.01 but passes 0.011.
TEST(Split, JustInsideTheMarginsSucceeds) {
    for (double t : {1 + 0.011, 3 - 0.011}) {
        SCOPED_TRACE(t);
        TimingFixture f;
        f.editB([](Layer& l) {
            l.inPoint = 1;
            l.outPoint = 3;
        });
        f.s.assignCurrentTime(t);
        f.s.splitSelected();
        EXPECT_EQ(f.comp().layers.size(), 4u);
    }
}

// The first half keeps the original id and ends at the raw playhead 1.517. The second half is a
// new layer inserted directly above it; it starts there with the same start time and fresh mask
// and effect ids. The second half becomes primary and selected, and the cache is emptied.
TEST(Split, MakesTwoHalvesAtTheUnsnappedPlayhead) {
    TimingFixture f;
    f.editB([](Layer& l) {
        l.inPoint = 0.5;
        l.outPoint = 3;
        l.locked = true;  // split does not look at the lock
        l.masks.push_back(LayerFactory::rectangleMask(64, 36));
        l.effects.push_back(EffectInstance::make(EffectKind::gaussianBlur));
    });
    const Layer original = f.layer("B");
    f.s.frameCache()[0] = QImage(2, 2, QImage::Format_ARGB32);
    const double t = 1.517;  // between frames
    f.s.assignCurrentTime(t);
    f.s.splitSelected();

    const Composition& comp = f.comp();
    ASSERT_EQ(comp.layers.size(), 4u);
    const Layer& second = comp.layers[1];
    const Layer& first = comp.layers[2];
    EXPECT_EQ(comp.layers[0].name, "A");
    EXPECT_EQ(comp.layers[3].name, "C");

    EXPECT_EQ(first.id, original.id);
    EXPECT_NE(second.id, original.id);
    EXPECT_EQ(first.name, "B");
    EXPECT_EQ(second.name, "B");
    EXPECT_EQ(first.inPoint, 0.5);
    EXPECT_EQ(first.outPoint, t);
    EXPECT_EQ(second.inPoint, t);
    EXPECT_EQ(second.outPoint, 3);
    EXPECT_EQ(second.startTime, original.startTime);
    EXPECT_NE(second.masks[0].id, original.masks[0].id);
    EXPECT_NE(second.effects[0].id, original.effects[0].id);

    EXPECT_EQ(f.s.primaryLayerID(), second.id);
    EXPECT_EQ(f.s.selectedLayerIDs(), std::set<Uuid>{second.id});
    ASSERT_EQ(f.s.undoStack().size(), 1u);
    EXPECT_EQ(f.s.undoKey(), QStringLiteral("split"));
    EXPECT_TRUE(f.s.frameCache().empty());

    // Undo removes the second half and gives back B field for field, lock, mask and effect
    // included.
    f.s.undo();
    EXPECT_EQ(f.comp().layers.size(), 3u);
    EXPECT_EQ(f.layer("B"), original);
}

// The halves are compared with exact equality, not nearness, at times on both sides of the cut.
// Neither half's keys are shifted: the first keeps the original track as it was, and the second
// copies the values under new key ids.
TEST(Split, BothHalvesKeepThePositionAtEveryTime) {
    TimingFixture f;
    f.editB([](Layer& l) {
        l.inPoint = 0;
        l.outPoint = 4;
        // Values that 24 added and taken off again would not give back exactly.
        l.positionX.keyframes.clear();
        l.positionX.upsertKey(0, 0.1, KeyInterpolation::linear);
        l.positionX.upsertKey(2, 333.3, KeyInterpolation::ease);
        l.positionX.upsertKey(4, -7.7, KeyInterpolation::linear);
        l.positionY = AnimProp1::constant(0.3);
    });
    const Layer original = f.layer("B");
    f.s.assignCurrentTime(1.3);
    f.s.splitSelected();
    const Layer& second = f.comp().layers[1];
    const Layer& first = f.comp().layers[2];
    for (double t : {0.0, 0.5, 1.3, 2.0, 2.71, 4.0}) {
        SCOPED_TRACE(t);
        const double x = evaluateProp(original.positionX, t, 0);
        const double y = evaluateProp(original.positionY, t, 0);
        EXPECT_EQ(evaluateProp(first.positionX, t, 0), x);
        EXPECT_EQ(evaluateProp(second.positionX, t, 0), x);
        EXPECT_EQ(evaluateProp(first.positionY, t, 0), y);
        EXPECT_EQ(evaluateProp(second.positionY, t, 0), y);
    }
    ASSERT_EQ(second.positionX.keyframes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(second.positionX.keyframes[i].value, original.positionX.keyframes[i].value);
        EXPECT_NE(second.positionX.keyframes[i].id, original.positionX.keyframes[i].id);
    }
    EXPECT_EQ(first.positionX, original.positionX);
}

// Key ids of a few tracks beyond position, one of each kind of holder.
std::vector<Uuid> someKeyIDs(const Layer& l) {
    // The order is fixed so the original's and the copy's lists compare index by index; at()
    // throws if B lacks the mask, the effect or its radius parameter.
    std::vector<Uuid> ids;
    const auto add = [&](const AnimProp1& p) {
        for (const auto& key : p.keyframes) ids.push_back(key.id);
    };
    add(l.opacity);
    add(l.rotation);
    add(l.masks.at(0).feather);
    add(l.effects.at(0).params.at(std::string(PK::radius)));
    add(l.camera->zoom);
    add(l.text->color.r);
    return ids;
}

// Split and duplicate both leave the copy as primary layer, found here by that id. Each of six
// keys on opacity, rotation, mask, effect, camera and text tracks must carry a new id rather than
// the original's.
TEST(SplitAndDuplicate, TheCopysKeysHaveIdsOfTheirOwn) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> run;
    };
    const std::vector<Case> cases{{"split", [](AppState& s) { s.splitSelected(); }},
                                  {"duplicate", [](AppState& s) { s.duplicateSelected(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        f.editB([&](Layer& l) {
            l.inPoint = 0;
            l.outPoint = 4;
            l.opacity.upsertKey(1, 50, KeyInterpolation::linear);
            l.rotation.upsertKey(2, 90, KeyInterpolation::linear);
            l.masks.push_back(LayerFactory::rectangleMask(64, 36));
            l.masks[0].feather.upsertKey(1, 4, KeyInterpolation::linear);
            l.effects.push_back(EffectInstance::make(EffectKind::gaussianBlur));
            l.effects[0].params[std::string(PK::radius)].upsertKey(1, 8, KeyInterpolation::linear);
            // Only the camera data of a fresh camera layer is taken, so B keeps its kind but gains
            // a zoom track.
            l.camera = LayerFactory::camera("Lens", f.comp(), CameraNodeType::oneNode).camera;
            l.camera->zoom.upsertKey(1, 500, KeyInterpolation::linear);
            l.text = TextContent("Hi", "Font", 20, RGBA::white, TextAlign::left, 0, {});
            l.text->color.r.upsertKey(1, 0.5, KeyInterpolation::linear);
        });
        const Uuid originalID = f.id("B");
        const std::vector<Uuid> original = someKeyIDs(f.layer("B"));
        ASSERT_EQ(original.size(), 6u);
        f.s.assignCurrentTime(1.5);
        c.run(f.s);
        ASSERT_EQ(f.comp().layers.size(), 4u);
        const Layer* copy = nullptr;
        for (const Layer& l : f.comp().layers)
            if (l.id == *f.s.primaryLayerID()) copy = &l;
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->id, originalID);
        const std::vector<Uuid> copied = someKeyIDs(*copy);
        ASSERT_EQ(copied.size(), original.size());
        for (std::size_t i = 0; i < copied.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NE(copied[i], original[i]);
        }
    }
}

// Without a primary layer split adds nothing and leaves the status as it was.
TEST(Split, NothingWithoutAPrimaryLayer) {
    TimingFixture f;
    f.s.setPrimaryLayerID(std::nullopt);
    f.s.setStatus(QStringLiteral("Before"));
    f.s.assignCurrentTime(1);
    f.s.splitSelected();
    EXPECT_EQ(f.comp().layers.size(), 3u);
    EXPECT_EQ(f.s.status(), QStringLiteral("Before"));
}

// ---- Reveal

TEST(Reveal, OpensTheLayerAndSelectsTheFirstProperty) {
    // reveal expands B alongside any layer already open and sets the property filter to the given
    // set. It selects the set's first PropID in declaration order, so anchorZ comes before scaleY
    // and opacity. An empty set still sets an empty filter, rather than none, and selects nothing.
    struct Case {
        const char* name;
        std::set<PropID> props;
        std::optional<PropID> selected;
    };
    const std::vector<Case> cases{
        {"one property", {PropID::rotation}, PropID::rotation},
        {"position", {PropID::positionY, PropID::positionX}, PropID::positionX},
        {"first in declaration order", {PropID::opacity, PropID::scaleY, PropID::anchorZ}, PropID::anchorZ},
        {"empty set", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        f.s.setExpandedLayerIDs({f.id("A")});
        f.s.reveal(c.props);
        EXPECT_EQ(f.s.expandedLayerIDs(), (std::set<Uuid>{f.id("A"), f.id("B")}));
        EXPECT_EQ(f.s.propertyFilter(), std::optional<std::set<PropID>>(c.props));
        EXPECT_EQ(f.s.selectedProp(), c.selected);
    }
}

// With no primary layer all four reveals do nothing: nothing expands, no filter or property is
// set, and the status stays Ready.
TEST(Reveal, NothingWithoutAPrimaryLayer) {
    TimingFixture f;
    f.s.setPrimaryLayerID(std::nullopt);
    f.s.reveal({PropID::rotation});
    f.s.revealKeyframed();
    f.s.revealEffects();
    f.s.revealMasks();
    EXPECT_TRUE(f.s.expandedLayerIDs().empty());
    EXPECT_FALSE(f.s.propertyFilter().has_value());
    EXPECT_FALSE(f.s.selectedProp().has_value());
    EXPECT_EQ(f.s.status(), QStringLiteral("Ready"));
}

// revealKeyframed filters to B's keyed transform properties and selects the first of them. With
// none keyed it shows every transform property for the layer's dimension, eight in 2D and sixteen
// in 3D, and selects anchorX. A key on a 3D-only property of a 2D layer counts as no key.
TEST(Reveal, KeyframedProperties) {
    // false gives the 2D list and true the 3D one; the cases copy them into expected sets.
    const std::vector<PropID>& all2D = transformProperties(false);
    const std::vector<PropID>& all3D = transformProperties(true);
    struct Case {
        const char* name;
        bool is3D;
        std::vector<PropID> keyed;
        std::set<PropID> want;
        PropID selected;
    };
    const std::vector<Case> cases{
        {"2D without keys shows all eight", false, {}, {all2D.begin(), all2D.end()}, PropID::anchorX},
        {"3D without keys shows all sixteen", true, {}, {all3D.begin(), all3D.end()}, PropID::anchorX},
        {"keyed ones only",
         false,
         {PropID::opacity, PropID::positionY},
         {PropID::positionY, PropID::opacity},
         PropID::positionY},
        {"a 3D-only key on a 2D layer is not shown",
         false,
         {PropID::rotationX},
         {all2D.begin(), all2D.end()},
         PropID::anchorX},
        {"a 3D-only key on a 3D layer", true, {PropID::rotationX}, {PropID::rotationX}, PropID::rotationX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        f.editB([&](Layer& l) {
            l.is3D = c.is3D;
            for (PropID id : c.keyed) l.prop(id).upsertKey(1, 5, KeyInterpolation::linear);
        });
        f.s.revealKeyframed();
        EXPECT_EQ(f.s.propertyFilter(), std::optional<std::set<PropID>>(c.want));
        EXPECT_EQ(f.s.selectedProp(), c.selected);
        EXPECT_TRUE(f.s.expandedLayerIDs().contains(f.id("B")));
    }
}

// Without effects, revealEffects clears the selected effect and reports that there are none, yet
// still expands B. With two effects it selects the first and keeps the status.
TEST(Reveal, EffectsWithAndWithout) {
    TimingFixture f;
    f.s.setSelectedEffectID(Uuid::random());
    f.s.revealEffects();
    EXPECT_FALSE(f.s.selectedEffectID().has_value());
    EXPECT_EQ(f.s.status(), QStringLiteral("This layer has no effects."));
    EXPECT_TRUE(f.s.expandedLayerIDs().contains(f.id("B")));

    f.editB([](Layer& l) {
        l.effects.push_back(EffectInstance::make(EffectKind::gaussianBlur));
        l.effects.push_back(EffectInstance::make(EffectKind::gaussianBlur));
    });
    f.s.setStatus(QStringLiteral("Before"));
    f.s.revealEffects();
    EXPECT_EQ(f.s.selectedEffectID(), f.layer("B").effects.front().id);
    EXPECT_EQ(f.s.status(), QStringLiteral("Before"));
}

// revealMasks works the same way for masks but leaves the expanded set empty in both cases.
TEST(Reveal, MasksWithAndWithoutLeaveTheTimelineClosed) {
    TimingFixture f;
    f.s.setSelectedMaskID(Uuid::random());
    f.s.revealMasks();
    EXPECT_FALSE(f.s.selectedMaskID().has_value());
    EXPECT_EQ(f.s.status(), QStringLiteral("This layer has no masks."));

    f.editB([](Layer& l) {
        l.masks.push_back(LayerFactory::ellipseMask(64, 36));
        l.masks.push_back(LayerFactory::rectangleMask(64, 36));
    });
    f.s.setStatus(QStringLiteral("Before"));
    f.s.revealMasks();
    EXPECT_EQ(f.s.selectedMaskID(), f.layer("B").masks.front().id);
    EXPECT_EQ(f.s.status(), QStringLiteral("Before"));
    EXPECT_TRUE(f.s.expandedLayerIDs().empty());
}

// ---- Add keys

std::set<PropID> keyedProps(const Layer& layer) {
    // Walks every PropID case and keeps those whose track holds at least one key.
    std::set<PropID> keyed;
    for (PropID id : json::allCases<PropID>())
        if (!layer.prop(id).keyframes.empty()) keyed.insert(id);
    return keyed;
}

// On a 2D layer, Z and X/Y rotation are skipped. The rest each get one linear key at 1.0, the
// playhead 1.01 snapped to frame 25, holding the property's value. The whole group makes a single
// add-key step.
TEST(AddKeys, SkipsThreeDOnlyPropertiesOnTwoDLayers) {
    using P = PropID;
    struct Case {
        const char* name;
        bool is3D;
        std::vector<PropID> props;
        std::set<PropID> keyed;
    };
    const std::vector<Case> cases{
        {"position 2D", false, {P::positionX, P::positionY, P::positionZ}, {P::positionX, P::positionY}},
        {"position 3D", true, {P::positionX, P::positionY, P::positionZ}, {P::positionX, P::positionY, P::positionZ}},
        {"rotation 2D", false, {P::rotationX, P::rotationY, P::rotation}, {P::rotation}},
        {"rotation 3D", true, {P::rotationX, P::rotationY, P::rotation}, {P::rotationX, P::rotationY, P::rotation}},
        {"anchor 2D", false, {P::anchorX, P::anchorY, P::anchorZ}, {P::anchorX, P::anchorY}},
        {"scale 2D", false, {P::scaleX, P::scaleY, P::scaleZ}, {P::scaleX, P::scaleY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        f.editB([&](Layer& l) { l.is3D = c.is3D; });
        f.s.assignCurrentTime(1.01);
        f.s.addKeys(c.props);
        const Layer& layer = f.layer("B");
        EXPECT_EQ(keyedProps(layer), c.keyed);
        for (PropID id : c.keyed) {
            ASSERT_EQ(layer.prop(id).keyframes.size(), 1u);
            const AnimProp1::Key& key = layer.prop(id).keyframes[0];
            EXPECT_EQ(key.time, 1.0);  // the snapped playhead
            EXPECT_EQ(key.value, layer.prop(id).value);
            EXPECT_EQ(key.interpolation, KeyInterpolation::linear);
        }
        // One step for the whole group.
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("add-key"));
    }
}

// The key holds the value evaluated, expression included, at the snapped time 1.0 with the seed
// trackSeed gives B's opacity track, and the expression itself stays. 80 with value * 0.5 gives
// 40, time * 10 gives 10, and keys 0 at 0 and 100 at 2 give 50 in between.
TEST(AddKeys, HoldsTheValueThePropertyHasThereExpressionIncluded) {
    struct Case {
        const char* name;
        std::function<void(AnimProp1&)> setUp;
    };
    const std::vector<Case> cases{
        {"constant", [](AnimProp1& p) { p = AnimProp1::constant(42); }},
        {"expression on the value",
         [](AnimProp1& p) {
             p = AnimProp1{80, {}, "value * 0.5"};
         }},
        {"expression on time",
         [](AnimProp1& p) {
             p = AnimProp1{80, {}, "time * 10"};
         }},
        {"wiggle seeded as the renderer seeds it",
         [](AnimProp1& p) {
             p = AnimProp1{80, {}, "wiggle(3, 20)"};
         }},
        {"between keys",
         [](AnimProp1& p) {
             p = AnimProp1::constant(0);
             p.upsertKey(0, 0, KeyInterpolation::linear);
             p.upsertKey(2, 100, KeyInterpolation::linear);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        f.editB([&](Layer& l) { c.setUp(l.opacity); });
        const AnimProp1 before = f.layer("B").opacity;
        f.s.assignCurrentTime(1.01);
        f.s.addKeys({PropID::opacity});
        // want is evaluated from the property as it was before the command, so the new key cannot
        // feed its own value.
        const double want = evaluateProp(before, 1.0, trackSeed(f.layer("B"), TrackProp::transform(PropID::opacity)));
        const AnimProp1& after = f.layer("B").opacity;
        EXPECT_EQ(after.expression, before.expression);
        const auto key = after.keyNear(1.0, 1e-9);
        ASSERT_TRUE(key.has_value());
        EXPECT_DOUBLE_EQ(key->value, want);
    }
}

// A key or a shown value taken from a wiggle is the value the renderer draws at that time, for the
// transform (through the layer's matrix) and for a camera's lens.
TEST(ExpressionValues, AreTheOnesTheRendererDraws) {
    constexpr double kTime = 1.0;
    // Applying the layer's local matrix to its anchor point gives where the anchor lands, so x and
    // y are the position the renderer draws.
    const auto drawnPosition = [](const Composition&, const Layer& l) {
        return localMatrix(l, kTime).transformPoint({l.anchorX.value, l.anchorY.value, 0});
    };
    struct Case {
        const char* name;
        std::function<void(Layer&)> setUp;
        std::function<std::optional<double>(TimingFixture&)> taken;
        std::function<double(const Composition&, const Layer&)> drawn;
        std::function<double(const Layer&, double seed)> layerSeedOnly;  // the value under the old seed
    };
    const auto keyAt = [](const AnimProp1& p) -> std::optional<double> {
        const auto key = p.keyNear(kTime, 1e-9);
        return key ? std::optional<double>(key->value) : std::nullopt;
    };
    const std::vector<Case> cases{
        {"key position X", [](Layer& l) { l.positionX.expression = "wiggle(3, 20)"; },
         [&](TimingFixture& f) {
             f.s.addKeys({PropID::positionX});
             return keyAt(f.layer("B").positionX);
         },
         [&](const Composition& c, const Layer& l) { return drawnPosition(c, l).x; },
         [](const Layer& l, double seed) { return evaluateProp(l.positionX, kTime, seed); }},
        {"stopwatch on position Y", [](Layer& l) { l.positionY.expression = "wiggle(2, 30)"; },
         [&](TimingFixture& f) {
             f.s.toggleStopwatch(PropID::positionY);
             return keyAt(f.layer("B").positionY);
         },
         [&](const Composition& c, const Layer& l) { return drawnPosition(c, l).y; },
         [](const Layer& l, double seed) { return evaluateProp(l.positionY, kTime, seed); }},
        {"position X shown", [](Layer& l) { l.positionX.expression = "wiggle(3, 20)"; },
         [](TimingFixture& f) { return std::optional<double>(f.s.propValue(PropID::positionX)); },
         [&](const Composition& c, const Layer& l) { return drawnPosition(c, l).x; },
         [](const Layer& l, double seed) { return evaluateProp(l.positionX, kTime, seed); }},
        {"key on a camera's zoom",
         [](Layer& l) {
             // A and C are nulls, so B becomes the composition's only camera layer and cameraFrame
             // reads its zoom.
             l.kind = LayerKind::camera;
             l.visible = true;
             l.camera->zoom = AnimProp1{800, {}, "wiggle(3, 200)"};
         },
         [&](TimingFixture& f) {
             f.s.toggleTrackKey(TrackProp::cameraZoom(), f.id("B"));
             return keyAt(f.layer("B").camera->zoom);
         },
         [](const Composition& c, const Layer&) { return cameraFrame(c, kTime).zoom; },
         [](const Layer& l, double seed) { return evaluateProp(l.camera->zoom, kTime, seed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        f.editB([&](Layer& l) {
            // Every case gets camera data first, so the zoom case finds a zoom track to replace.
            l.camera = LayerFactory::camera("Lens", f.comp(), CameraNodeType::oneNode).camera;
            c.setUp(l);
        });
        const Composition before = f.comp();
        const Layer& layer = f.layer("B");
        const double drawn = c.drawn(before, layer);
        // The drawn value must differ from the value under the layer's bare stable seed, so taking
        // a value with that seed instead of the track's would fail.
        ASSERT_NE(drawn, c.layerSeedOnly(layer, stableSeed(layer.id))) << "the offset must matter for this check";
        f.s.assignCurrentTime(kTime);
        const std::optional<double> taken = c.taken(f);
        ASSERT_TRUE(taken.has_value());
        // Keys from addKeys, toggleStopwatch and toggleTrackKey, and the shown propValue, must all
        // match the drawn value to within 1e-9.
        EXPECT_NEAR(*taken, drawn, 1e-9);
    }
}

// A key already at the playhead is rewritten rather than added. The hold key of 10 under value + 5
// becomes 15, keeps hold, and the count stays 2.
TEST(AddKeys, AKeyAlreadyThereTakesTheValue) {
    TimingFixture f;
    f.editB([](Layer& l) {
        l.rotation.upsertKey(1.0, 10, KeyInterpolation::hold);
        l.rotation.upsertKey(3.0, 30, KeyInterpolation::linear);
        l.rotation.expression = "value + 5";
    });
    f.s.assignCurrentTime(1.0);
    f.s.addKeys({PropID::rotation});
    const AnimProp1& rotation = f.layer("B").rotation;
    ASSERT_EQ(rotation.keyframes.size(), 2u);
    EXPECT_EQ(rotation.keyframes[0].value, 15);
    EXPECT_EQ(rotation.keyframes[0].interpolation, KeyInterpolation::hold);
}

TEST(AddKeys, LockedLayerIsRefused) {
    TimingFixture f;
    f.editB([](Layer& l) { l.locked = true; });
    const Project before = f.s.project();
    f.s.addKeys({PropID::positionX, PropID::positionY});
    EXPECT_EQ(f.s.project(), before);
    EXPECT_TRUE(f.s.undoStack().empty());
    EXPECT_EQ(f.s.status(), unlockB);
}

// ---- Easy ease

TEST(EasyEase, FindsAKeyWithinHalfAFrame) {
    // easyEase looks for a key within half a frame, 0.02 s, of the playhead on the selected track,
    // or on positionX when no property is selected. 0.4 frames (0.016 s) finds the key at 1, while
    // 0.6 frames (0.024 s) does not. On a hit only that key turns ease; it becomes the selected
    // key, its track the selected property, in one ease step. A miss changes nothing and selects
    // no key.
    struct Case {
        const char* name;
        std::optional<PropID> selectedProp;
        double playhead;
        bool eased;
    };
    const double frame = 1.0 / 25;
    const std::vector<Case> cases{
        {"on the key", std::nullopt, 1.0, true},
        {"0.4 frames after", std::nullopt, 1.0 + 0.4 * frame, true},
        {"0.4 frames before", std::nullopt, 1.0 - 0.4 * frame, true},
        {"0.6 frames away", std::nullopt, 1.0 + 0.6 * frame, false},
        {"the selected track", PropID::rotation, 1.0 + 0.4 * frame, true},
        {"a track without that key", PropID::opacity, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimingFixture f;
        const PropID track = c.selectedProp.value_or(PropID::positionX);
        f.editB([&](Layer& l) {
            // Both tracks get keys at 0, 1 and 2, so the checks can tell which track was eased;
            // index 1 is the key at 1 s.
            for (PropID id : {PropID::positionX, PropID::rotation}) {
                l.prop(id).upsertKey(0, 0, KeyInterpolation::linear);
                l.prop(id).upsertKey(1, 50, KeyInterpolation::linear);
                l.prop(id).upsertKey(2, 80, KeyInterpolation::linear);
            }
        });
        f.s.setSelectedProp(c.selectedProp);
        f.s.assignCurrentTime(c.playhead);
        const Project before = f.s.project();
        f.s.easyEase();
        if (!c.eased) {
            EXPECT_EQ(f.s.project(), before);
            EXPECT_TRUE(f.s.undoStack().empty());
            EXPECT_FALSE(f.s.selectedKeyID().has_value());
            EXPECT_EQ(f.s.selectedProp(), c.selectedProp);
            continue;
        }
        const AnimProp1& prop = f.layer("B").prop(track);
        EXPECT_EQ(f.s.selectedKeyID(), prop.keyframes[1].id);
        EXPECT_EQ(f.s.selectedProp(), track);
        EXPECT_EQ(prop.keyframes[1].interpolation, KeyInterpolation::ease);
        EXPECT_EQ(prop.keyframes[2].interpolation, KeyInterpolation::linear);
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("ease"));
    }
}

// The selected key on the selected track is eased though the playhead at 0 lies 3 s away from it,
// and it stays selected.
TEST(EasyEase, ASelectedKeyIsEasedWhereverThePlayheadIs) {
    TimingFixture f;
    f.editB([](Layer& l) {
        l.scaleX.upsertKey(0, 100, KeyInterpolation::linear);
        l.scaleX.upsertKey(3, 50, KeyInterpolation::hold);
    });
    const Uuid key = f.layer("B").scaleX.keyframes[1].id;
    f.s.setSelectedProp(PropID::scaleX);
    f.s.setSelectedKeyID(key);
    f.s.assignCurrentTime(0);
    f.s.easyEase();
    EXPECT_EQ(f.layer("B").scaleX.keyframes[1].interpolation, KeyInterpolation::ease);
    EXPECT_EQ(f.s.selectedKeyID(), key);
}

TEST(EasyEase, LockedLayerIsRefused) {
    TimingFixture f;
    f.editB([](Layer& l) {
        l.positionX.upsertKey(1, 50, KeyInterpolation::linear);
        l.locked = true;
    });
    const Project before = f.s.project();
    f.s.assignCurrentTime(1);
    f.s.easyEase();
    EXPECT_EQ(f.s.project(), before);
    EXPECT_TRUE(f.s.undoStack().empty());
    EXPECT_EQ(f.s.status(), unlockB);
}

}  // namespace layer_timing_commands_tests
}  // namespace kavren::testing
