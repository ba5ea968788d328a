/*
 * Checks AppState's layer-attribute commands on a fresh LayerFixture per case: blend, matte, name,
 * switches, label, parent and align. Each case runs one command and compares the project, undo
 * stack, undo key and status line with what the command should leave. Blend, matte, name and align
 * act on the primary layer, so those cases call makePrimary first, while switches, labels and
 * parents take a layer id. The harness clock h.clock.t decides undo merging, so cases set it
 * before a pair of commands to see whether the second joins the first step.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/Evaluate.h"
#include "tests/app/state/LayerFixture.h"

namespace kavren::testing {
namespace layer_attributes_tests {

// Each command runs on three fresh fixtures. With no primary layer it must leave the project as it
// was. On an unlocked primary layer it applies in one undo step. On a locked one it changes
// nothing, adds no step and sets the unlock message for S.
TEST(LayerAttributes, PrimaryLayerEditsAndTheLock) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> command;
        std::function<bool(const Layer&)> applied;
    };
    // The empty-name case shows that a null QString is stored as an empty name rather than
    // refused.
    const std::vector<Case> cases{
        {"blend", [](AppState& s) { s.setBlend(LayerBlendMode::screen); },
         [](const Layer& l) { return l.blendMode == LayerBlendMode::screen; }},
        {"matte", [](AppState& s) { s.setMatte(TrackMatte::lumaInverted); },
         [](const Layer& l) { return l.trackMatte == TrackMatte::lumaInverted; }},
        {"name", [](AppState& s) { s.setName(QStringLiteral("Logo ✦")); },
         [](const Layer& l) { return l.name == "Logo ✦"; }},
        {"empty name", [](AppState& s) { s.setName(QString()); }, [](const Layer& l) { return l.name.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture none;
        const Project untouched = none.s.project();
        c.command(none.s);
        EXPECT_EQ(none.s.project(), untouched) << "no primary layer";

        LayerFixture open;
        open.makePrimary("S");
        c.command(open.s);
        // layers[1] is S, the second layer the fixture adds.
        EXPECT_TRUE(c.applied(open.comp().layers[1]));
        EXPECT_EQ(open.s.undoStack().size(), 1u);

        LayerFixture locked;
        locked.makePrimary("S");
        locked.lock("S");
        const Project before = locked.s.project();
        c.command(locked.s);
        EXPECT_EQ(locked.s.project(), before);
        EXPECT_TRUE(locked.s.undoStack().empty());
        EXPECT_EQ(locked.s.status(), unlockToEdit("S"));
    }
}

// Each command runs twice, 0.2 s apart, and the undo steps are counted. A quick repeat with the
// same key merges into one step. setName opens a new step every time under the key edit, even when
// the name does not change.
TEST(LayerAttributes, UndoStepsPerCommand) {
    struct Case {
        const char* name;
        std::function<void(LayerFixture&)> command;
        std::size_t quickPairSteps;
        QString key;
    };
    const std::vector<Case> cases{
        {"blend merges", [](LayerFixture& f) { f.s.setBlend(LayerBlendMode::add); }, 1, "blend"},
        {"matte merges", [](LayerFixture& f) { f.s.setMatte(TrackMatte::alpha); }, 1, "matte"},
        {"renames never merge, even to the same name", [](LayerFixture& f) { f.s.setName(QStringLiteral("S")); }, 2,
         "edit"},
        {"switches merge", [](LayerFixture& f) { f.s.toggleSwitch(LayerSwitch::solo, f.id("S")); }, 1, "switch"},
        {"labels merge", [](LayerFixture& f) { f.s.cycleLabel(f.id("S")); }, 1, "label"},
        {"parents merge", [](LayerFixture& f) { f.s.setParent(f.id("N"), f.id("S")); }, 1, "parent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.makePrimary("S");
        f.h.clock.t = 5;
        c.command(f);
        // 0.2 s lies inside the merge window; LayerFunnel.UndoKeysMergeWithinTheWindow shows that
        // 0.45 s lies outside it.
        f.h.clock.t += 0.2;
        c.command(f);
        EXPECT_EQ(f.s.undoStack().size(), c.quickPairSteps);
        EXPECT_EQ(f.s.undoKey(), c.key);
    }
}

// Every switch here toggles even on a locked layer and makes one undo step. Turning lock off is
// itself a switch, and hiding leaves the lock on. An absent audio flag is stored as false, while
// absent adjustment and draft flags are stored as true.
TEST(LayerAttributes, SwitchesPassTheLock) {
    struct Case {
        const char* name;
        LayerSwitch which;
        std::function<bool(const Layer&)> after;
    };
    const std::vector<Case> cases{
        {"lock unlocks", LayerSwitch::lock, [](const Layer& l) { return !l.locked; }},
        {"visible hides", LayerSwitch::visible, [](const Layer& l) { return !l.visible && l.locked; }},
        {"absent audio stores off", LayerSwitch::audio, [](const Layer& l) { return l.audioOn == false; }},
        {"absent adjustment on a solid stores on", LayerSwitch::adjustment,
         [](const Layer& l) { return l.adjustmentOn == true; }},
        {"absent draft stores on", LayerSwitch::draft, [](const Layer& l) { return l.draftQuality == true; }},
        {"3D", LayerSwitch::is3D, [](const Layer& l) { return l.is3D; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.lock("S");
        f.s.toggleSwitch(c.which, f.id("S"));
        EXPECT_TRUE(c.after(f.layer("S")));
        EXPECT_EQ(f.s.undoStack().size(), 1u);
    }
    // An id the composition does not hold leaves the project and the undo stack untouched.
    LayerFixture f;
    const Project before = f.s.project();
    f.s.toggleSwitch(LayerSwitch::solo, Uuid::random());
    EXPECT_EQ(f.s.project(), before) << "a layer the composition does not hold";
    EXPECT_TRUE(f.s.undoStack().empty());
}

// The label steps as (label + 1) % 8 with C++'s truncating remainder, so a negative label stays
// negative: -8 gives -7 and -1 gives 0. The maximum gives 0, which is 2^63 mod 8, as if the sum
// were taken without overflow. The minimum is a multiple of 8, so like -8 it gives -7.
TEST(LayerAttributes, CycleLabelStepsThroughEight) {
    constexpr std::int64_t maxLabel = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t minLabel = std::numeric_limits<std::int64_t>::min();
    const std::vector<std::tuple<const char*, std::int64_t, std::int64_t>> cases{
        {"0 to 1", 0, 1},
        {"7 wraps to 0", 7, 0},
        {"9 gives 2", 9, 2},
        {"15 gives 0", 15, 0},
        {"-1 gives 0", -1, 0},
        {"-8 keeps the dividend's sign", -8, -7},
        {"the 64-bit maximum does not overflow", maxLabel, 0},
        {"the 64-bit minimum", minLabel, -7},
    };
    for (const auto& [name, label, expected] : cases) {
        SCOPED_TRACE(name);
        LayerFixture f;
        const std::int64_t start = label;  // clang 14 cannot capture a structured binding
        f.edit("S", [&](Layer& l) {
            l.label = start;
            l.locked = true;  // the label passes the lock
        });
        f.s.cycleLabel(f.id("S"));
        EXPECT_EQ(f.layer("S").label, expected);
    }
}

// Every refused setParent leaves the project and the undo stack as they were. A loop sets
// errorMessage and keeps the status. A locked child sets the status and no error. An unknown child
// changes neither.
TEST(LayerAttributes, SetParentRefusals) {
    const QString loop = QStringLiteral("That parent would make a loop.");
    struct Case {
        const char* name;
        std::function<void(LayerFixture&)> setUp;
        std::function<void(LayerFixture&)> command;
        std::optional<QString> status, error;
    };
    const std::vector<Case> cases{
        {"its own id", nullptr, [](LayerFixture& f) { f.s.setParent(f.id("S"), f.id("S")); }, std::nullopt, loop},
        {"its child's child",
         [](LayerFixture& f) {
             // The chain Cam → N → S makes S an ancestor of Cam, so making S a child of Cam would
             // close a cycle.
             f.edit("N", [&](Layer& l) { l.parentID = f.id("S"); });
             f.edit("Cam", [&](Layer& l) { l.parentID = f.id("N"); });
         },
         [](LayerFixture& f) { f.s.setParent(f.id("Cam"), f.id("S")); }, std::nullopt, loop},
        {"a locked child", [](LayerFixture& f) { f.lock("S"); },
         [](LayerFixture& f) { f.s.setParent(f.id("N"), f.id("S")); }, QStringLiteral("Unlock S to change its parent."),
         std::nullopt},
        {"a child the composition does not hold", nullptr,
         [](LayerFixture& f) { f.s.setParent(f.id("N"), Uuid::random()); }, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        if (c.setUp) c.setUp(f);
        const Project before = f.s.project();
        const QString statusBefore = f.s.status();
        c.command(f);
        EXPECT_EQ(f.s.project(), before);
        EXPECT_TRUE(f.s.undoStack().empty());
        // value_or keeps the status from before the command when the case expects no new one.
        EXPECT_EQ(f.s.status(), c.status.value_or(statusBefore));
        EXPECT_EQ(f.s.errorMessage(), c.error);
    }
}

// setParent writes only parentID: the layer equals its old copy plus the new link, so no transform
// is compensated. The clock then moves to 10 so that the clearing call lands as a second step,
// still keyed parent, instead of merging.
TEST(LayerAttributes, SetParentSetsAndClearsOnlyTheLink) {
    LayerFixture f;
    const Layer before = f.layer("S");
    f.s.setParent(f.id("N"), f.id("S"));
    EXPECT_EQ(f.layer("S").parentID, f.id("N"));
    Layer expected = before;
    expected.parentID = f.id("N");
    EXPECT_EQ(f.layer("S"), expected) << "no transform is adjusted";
    f.h.clock.t = 10;
    f.s.setParent(std::nullopt, f.id("S"));
    EXPECT_EQ(f.layer("S").parentID, std::nullopt);
    EXPECT_EQ(f.s.undoKey(), "parent");
    EXPECT_EQ(f.s.undoStack().size(), 2u);
}

// A null with anchor (50, 50) and position (7, 9) as the primary layer; its source counts as 100 × 100.
struct AlignFixture : LayerFixture {
    AlignFixture() {
        makePrimary("N");
        edit("N", [](Layer& l) {
            l.anchorX.value = 50;
            l.anchorY.value = 50;
            l.positionX.value = 7;
            l.positionY.value = 9;
        });
    }
    // Reads only the position constants; a keyed position does not show here.
    std::pair<double, double> position() const { return {layer("N").positionX.value, layer("N").positionY.value}; }
};

// With a 1920 × 1080 comp and a 100 × 100 source anchored at (50, 50), each side puts the source's
// edge on the comp's edge. Start gives 50. End gives 1920 − 100 + 50 = 1870 on X and 1080 − 100 +
// 50 = 1030 on Y. Centre gives 960 and 540. An axis without a side keeps 7 or 9 and adds no undo
// step.
TEST(LayerAttributes, AlignPlacesByAnchorAndSourceSize) {
    struct Case {
        const char* name;
        std::optional<AlignSide> h, v;
        double x, y;
    };
    const std::vector<Case> cases{
        {"centre in comp", AlignSide::center, AlignSide::center, 960, 540},
        {"left leaves Y", AlignSide::start, std::nullopt, 50, 9},
        {"right", AlignSide::end, std::nullopt, 1870, 9},
        {"top leaves X", std::nullopt, AlignSide::start, 7, 50},
        {"bottom", std::nullopt, AlignSide::end, 7, 1030},
        {"no side changes nothing", std::nullopt, std::nullopt, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlignFixture f;
        f.edit("N", [](Layer& l) { l.scaleX.value = 300; });  // scale does not enter
        f.s.alignSelection(c.h, c.v);
        EXPECT_EQ(f.position(), std::make_pair(c.x, c.y));
        EXPECT_EQ(f.s.undoStack().size(), std::size_t(c.h.has_value()) + std::size_t(c.v.has_value()))
            << "one step per axis";
    }
    // A solid's own size counts.
    LayerFixture solid;
    // The expected values read as the solid's anchor (32, 18) plus the comp size less its own 64 ×
    // 36.
    solid.makePrimary("S");
    solid.s.alignSelection(AlignSide::end, AlignSide::end);
    EXPECT_EQ(solid.layer("S").positionX.value, 32 + 1920 - 64);
    EXPECT_EQ(solid.layer("S").positionY.value, 18 + 1080 - 36);
}

// Align evaluates anchors at the current time. anchorX, keyed from 0 to 100 over one second, reads
// 51 at 0.51, so end on X gives 51 + 1920 − 100. Because positionX is keyed, the result goes in as
// a key at the snapped playhead 0.52 (frame 13 at 25 fps) while the constant stays 7. The unkeyed
// positionY is written as a constant.
TEST(LayerAttributes, AlignReadsAnimatedAnchorsAtThePlayheadAndKeysPosition) {
    AlignFixture f;
    f.edit("N", [](Layer& l) {
        l.anchorX.upsertKey(0, 0, KeyInterpolation::linear);
        l.anchorX.upsertKey(1, 100, KeyInterpolation::linear);
        l.anchorY.expression = "wiggle(2, 10)";
        l.positionX.upsertKey(0, 0, KeyInterpolation::linear);
    });
    f.s.assignCurrentTime(0.51);  // the anchor is read here, the key goes to 0.52
    const Layer before = f.layer("N");
    // The anchorY wiggle is read with the layer's stable seed plus 2. The ASSERT_NE proves that
    // offset changes the value, so the positionY check fails if align uses the bare seed.
    const double seed = stableSeed(before.id);
    const double anchorY = evaluateProp(before.anchorY, 0.51, seed + 2);
    ASSERT_NE(anchorY, evaluateProp(before.anchorY, 0.51, seed)) << "the offset must matter for this check";

    f.s.alignSelection(AlignSide::end, AlignSide::center);
    const Layer& after = f.layer("N");
    ASSERT_EQ(after.positionX.keyframes.size(), 2u);
    EXPECT_DOUBLE_EQ(after.positionX.keyframes[1].time, 0.52);
    EXPECT_DOUBLE_EQ(after.positionX.keyframes[1].value, 51 + 1820);
    EXPECT_EQ(after.positionX.value, 7) << "the constant stays while keyed";
    // Centring on Y puts the anchor at 540, so the position becomes anchorY + 540 − 50.
    EXPECT_DOUBLE_EQ(after.positionY.value, anchorY + 490);
}

// A locked primary layer refuses with the unlock message. A NaN anchor leaves its own axis alone
// while the other axis is still written (top gives 50). With no active composition nothing is
// recorded.
TEST(LayerAttributes, AlignRefusalsAndEdges) {
    AlignFixture locked;
    locked.lock("N");
    locked.s.alignSelection(AlignSide::center, AlignSide::center);
    EXPECT_EQ(locked.position(), std::make_pair(7.0, 9.0));
    EXPECT_EQ(locked.s.status(), unlockToEdit("N"));
    EXPECT_TRUE(locked.s.undoStack().empty());

    AlignFixture nanAnchor;  // only a hand-edited file could hold one; it must not be written
    nanAnchor.edit("N", [](Layer& l) { l.anchorX.value = std::numeric_limits<double>::quiet_NaN(); });
    nanAnchor.s.alignSelection(AlignSide::start, AlignSide::start);
    EXPECT_EQ(nanAnchor.position().first, 7);
    EXPECT_EQ(nanAnchor.position().second, 50);

    AlignFixture noComp;
    noComp.s.setActiveCompID(std::nullopt);
    noComp.s.alignSelection(AlignSide::start, AlignSide::start);
    EXPECT_TRUE(noComp.s.undoStack().empty());
}

}  // namespace layer_attributes_tests
}  // namespace kavren::testing
