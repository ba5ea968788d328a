/*
 * Exercises AppState's undo history. pushUndo snapshots the whole Project onto the undo stack,
 * coalesceUndo merges repeated edits under one key, and undo and redo swap the current project
 * with the top of the other stack. The tests tell snapshots apart by project name through rename,
 * control time through the harness clock and the limit through setUndoLevels, and watch published
 * fields with a Recorder. The Prune fixture builds a composition with two layers and checks how
 * undo drops selection state that points at layers, keys or compositions missing from the restored
 * project, while leaving other view state alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace undo_tests {

using Field = AppState::Field;

// The project under a new name: a cheap way to tell snapshots apart.
void rename(AppState& s, const std::string& name) {
    Project p = s.project();
    p.name = name;
    s.setProject(p);
}

// Reduces a stack to its names, oldest first, so whole stacks compare as plain string lists.
std::vector<std::string> names(const std::vector<Project>& stack) {
    std::vector<std::string> out;
    for (const Project& p : stack) out.push_back(p.name);
    return out;
}

// The stack keeps at least one snapshot even with zero or negative levels, and each push trims at
// most one. For example, a limit of 3 with four pushes drops only P1.
TEST(UndoLimit, EachPushRemovesAtMostOneSnapshot) {
    struct Case {
        const char* name;
        std::int64_t levels;
        int pushes;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases{
        {"zero levels keep one", 0, 5, {"P5"}},
        {"negative levels keep one", -4, 3, {"P3"}},
        {"limit 3 after four pushes", 3, 4, {"P2", "P3", "P4"}},
        {"under the limit", 50, 2, {"P1", "P2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        h.setUndoLevels(c.levels);
        for (int i = 1; i <= c.pushes; ++i) {
            // Renaming before each push stamps the snapshot P1, P2 and so on, so the kept names
            // show which pushes survived.
            rename(*h.state, "P" + std::to_string(i));
            h.state->pushUndo(QStringLiteral("edit"));
        }
        EXPECT_EQ(names(h.state->undoStack()), c.kept);
    }
}

// After 30 pushes under the default limit, lowering it to 10 does not cut the stack to 10. The
// next push adds one snapshot and trims one, which leaves 30.
TEST(UndoLimit, ALoweredLimitIsReadAtTheNextPushAndTrimsOnlyOne) {
    StateHarness h;
    for (int i = 0; i < 30; ++i) h.state->pushUndo(QStringLiteral("edit"));
    h.setUndoLevels(10);
    h.state->pushUndo(QStringLiteral("edit"));
    EXPECT_EQ(h.state->undoStack().size(), 30u);
}

// A push stores its key and the current clock time as undoKey and undoTime, and clears the redo
// stack.
TEST(UndoPush, RecordsKeyAndTimeAndEmptiesRedo) {
    StateHarness h;
    AppState& s = *h.state;
    s.pushUndo(QStringLiteral("a"));
    // The rename gives undo a distinct project to move onto the redo stack.
    rename(s, "changed");
    s.undo();
    ASSERT_EQ(s.redoStack().size(), 1u);
    // The clock moves to 7 only now, so an undoTime of 7 can only come from the second push.
    h.clock.t = 7;
    Recorder r(s);
    s.pushUndo(QStringLiteral("b"));
    EXPECT_TRUE(s.redoStack().empty());
    EXPECT_EQ(s.undoKey(), "b");
    EXPECT_EQ(s.undoTime(), 7);
    // The push itself publishes nothing.
    EXPECT_TRUE(r.fields.empty());
}

// coalesceUndo pushes a snapshot unless the key matches the last one and less than 0.45 s has
// passed since the previous call. The window is measured from the latest call, so steps 0.4 s
// apart stay one snapshot however long the gesture runs. For example, at 0, 0.3 and 0.8 the last
// gap is 0.5, which makes two snapshots.
TEST(UndoMerge, SameKeyWithinTheWindowIsOneStep) {
    struct Step {
        double at;
        const char* key;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::size_t snapshots;
    };
    const std::vector<Case> cases{
        {"same key 0.3 s apart", {{0, "prop-positionX"}, {0.3, "prop-positionX"}}, 1},
        {"then 0.5 s later", {{0, "prop-positionX"}, {0.3, "prop-positionX"}, {0.8, "prop-positionX"}}, 2},
        {"a long gesture of short steps", {{0, "k"}, {0.4, "k"}, {0.8, "k"}, {1.2, "k"}, {1.6, "k"}}, 1},
        {"exactly 0.45 s starts a new step", {{0, "k"}, {0.45, "k"}}, 2},
        {"two properties 0.1 s apart", {{0, "prop-positionX"}, {0.1, "prop-positionY"}}, 2},
        {"the first edit at clock 0 is recorded", {{0, "k"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        for (const Step& step : c.steps) {
            h.clock.t = step.at;
            h.state->coalesceUndo(QString::fromLatin1(step.key));
        }
        EXPECT_EQ(h.state->undoStack().size(), c.snapshots);
        // undoTime follows the latest call even when that call merged, which is what lets a steady
        // gesture keep extending the window.
        EXPECT_EQ(h.state->undoTime(), c.steps.back().at);
    }
}

// Mended: after undo the same key within 0.45 s used to merge into nothing, leaving that edit
// without an undo step while a stale redo stayed. Undo and redo now forget the key.
TEST(UndoMerge, AnEditRightAfterUndoOrRedoIsItsOwnStep) {
    // Both paths end with an undo back at the original project. The next same-key edit must then
    // push a fresh snapshot.
    for (bool viaRedo : {false, true}) {
        SCOPED_TRACE(viaRedo ? "after redo" : "after undo");
        StateHarness h;
        AppState& s = *h.state;
        rename(s, "original");
        s.coalesceUndo(QStringLiteral("prop-opacity"));
        rename(s, "edited");
        h.clock.t = 0.1;
        s.undo();
        if (viaRedo) {
            s.redo();
            s.undo();
        }
        EXPECT_EQ(s.project().name, "original");
        // At 0.2 the edit is still within 0.45 s of the first one, so only undo or redo dropping
        // the key makes it push.
        h.clock.t = 0.2;
        s.coalesceUndo(QStringLiteral("prop-opacity"));
        rename(s, "edited again");
        // The new push clears the redo left by undo, and its single snapshot restores the
        // original.
        EXPECT_TRUE(s.redoStack().empty());
        ASSERT_EQ(s.undoStack().size(), 1u);
        s.undo();
        EXPECT_EQ(s.project().name, "original");
    }
}

// Undo moves the current project onto redo and restores the top of undo, and redo does the
// reverse. Neither changes undoTime, the active composition or the current time.
TEST(UndoRedo, SwapTheProjectBetweenTheStacks) {
    StateHarness h;
    AppState& s = *h.state;
    rename(s, "one");
    s.pushUndo(QStringLiteral("edit"));
    rename(s, "two");
    // The current time must still read 1.5 after undo.
    s.assignCurrentTime(1.5);
    const auto active = s.activeCompID();
    // Moving the clock shows that undo does not restamp undoTime.
    h.clock.t = 3;
    const double undoTime = s.undoTime();

    s.undo();
    EXPECT_EQ(s.project().name, "one");
    EXPECT_EQ(names(s.redoStack()), std::vector<std::string>{"two"});
    EXPECT_TRUE(s.undoStack().empty());
    EXPECT_EQ(s.undoTime(), undoTime);
    EXPECT_EQ(s.activeCompID(), active);
    EXPECT_EQ(s.currentTime(), 1.5);

    s.redo();
    EXPECT_EQ(s.project().name, "two");
    EXPECT_EQ(names(s.undoStack()), std::vector<std::string>{"one"});
    EXPECT_TRUE(s.redoStack().empty());
}

// On empty stacks, undo and redo must publish no field and leave the status alone. A real undo
// would overwrite that status (see the viewer test below).
TEST(UndoRedo, EmptyStacksChangeNothing) {
    StateHarness h;
    AppState& s = *h.state;
    h.enterWorkspace();
    s.setStatus(QStringLiteral("Kept"));
    Recorder r(s);
    s.undo();
    s.redo();
    EXPECT_TRUE(r.fields.empty());
    EXPECT_EQ(s.status(), "Kept");
}

// Three snapshots, one undone, then the limit cut to 1: redo pushes back onto undo without
// trimming, so it holds three again.
TEST(UndoRedo, TheTargetStackIsNeverTrimmed) {
    StateHarness h;
    AppState& s = *h.state;
    for (int i = 0; i < 3; ++i) s.pushUndo(QStringLiteral("edit"));
    s.undo();
    h.setUndoLevels(1);
    s.redo();
    EXPECT_EQ(s.undoStack().size(), 3u);
}

// One dummy image stored at key 0 before each call proves that undo and redo each empty the cache.
TEST(UndoRedo, BothEmptyTheFrameCache) {
    StateHarness h;
    AppState& s = *h.state;
    s.pushUndo(QStringLiteral("edit"));
    s.frameCache()[0] = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    s.undo();
    EXPECT_TRUE(s.frameCache().empty());
    s.frameCache()[0] = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    s.redo();
    EXPECT_TRUE(s.frameCache().empty());
}

// After undo, the status is rewritten with the shown composition's name, size and timecode,
// replacing Edited.
TEST(UndoRedo, RefreshesTheViewer) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    h.enterWorkspace();
    s.pushUndo(QStringLiteral("edit"));
    s.setStatus(QStringLiteral("Edited"));
    s.undo();
    EXPECT_EQ(s.status(), QStringLiteral("Small  64\u00D736  00:00:00:00"));
}

// The fixture is smallProject plus a null layer named Second in its first composition, which is
// made active; a and b hold the two layer IDs.
class Prune : public ::testing::Test {
protected:
    void SetUp() override {
        s.setProject(smallProject());
        // Edits go to a local copy and take effect only through setProject.
        Project p = s.project();
        Composition& comp = p.compositions.front();
        a = comp.layers.front().id;
        Layer second = LayerFactory::null("Second", comp);
        b = second.id;
        comp.layers.push_back(second);
        s.setProject(p);
        s.setActiveCompID(comp.id);
    }
    // Applies the edit to the project, as a command would after its push.
    template <class F>
    void edit(F f) {
        Project p = s.project();
        f(p.compositions.front());
        s.setProject(p);
    }

    StateHarness h;
    AppState& s = *h.state;
    Uuid a, b;
};

// Undo removes the composition added after the snapshot. The active ID is kept even though it no
// longer resolves, and every layer and key selection is cleared.
TEST_F(Prune, UndoingTheActiveCompositionsCreationEmptiesTheSelection) {
    h.enterWorkspace();
    s.pushUndo(QStringLiteral("new-comp"));
    Project p = s.project();
    Composition added = Composition::make("Added", 32, 32, 25, 2);
    added.layers.push_back(LayerFactory::null("Inside", added));
    const Uuid inside = added.layers.front().id;
    p.compositions.push_back(added);
    s.setProject(p);
    s.setActiveCompID(added.id);
    s.setSelectedLayerIDs({inside});
    s.setPrimaryLayerID(inside);
    s.setSelectedKeyIDs({Uuid::random()});
    // A first render gives a non-null image, so the null image after undo is a change and not the
    // starting state.
    s.refreshViewer();
    ASSERT_TRUE(waitForViewer(s));
    const QImage image = s.viewerImage();
    s.setStatus(QStringLiteral("Made it"));

    s.undo();
    ASSERT_TRUE(waitForViewer(s));
    EXPECT_EQ(s.activeCompID(), added.id);
    EXPECT_EQ(s.activeComposition(), nullptr);
    EXPECT_TRUE(s.selectedLayerIDs().empty());
    EXPECT_FALSE(s.primaryLayerID());
    EXPECT_TRUE(s.selectedKeyIDs().empty());
    // No composition to show: the viewer is empty and says so.
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(s.viewerImage().isNull());
    EXPECT_EQ(s.status(), "No composition is open.");
}

// Both a and b exist in the snapshot, so nothing is pruned. The primary layer stays primary even
// though it is not in the selection.
TEST_F(Prune, APrimaryLayerStillPresentStaysPrimaryWhenDeselected) {
    s.pushUndo(QStringLiteral("edit"));
    s.setSelectedLayerIDs({b});
    s.setPrimaryLayerID(a);
    s.undo();
    EXPECT_EQ(s.primaryLayerID(), a);
    EXPECT_EQ(s.selectedLayerIDs(), std::set<Uuid>{b});
}

// A layer missing from the snapshot is dropped from the selection. If it was primary, a remaining
// selected layer takes over, and with none left the primary is cleared.
TEST_F(Prune, AGonePrimaryHandsOverToASelectedLayer) {
    s.pushUndo(QStringLiteral("edit"));
    const Uuid added = Uuid::random();
    s.setSelectedLayerIDs({a, added});
    s.setPrimaryLayerID(added);
    s.undo();
    EXPECT_EQ(s.selectedLayerIDs(), std::set<Uuid>{a});
    EXPECT_EQ(s.primaryLayerID(), a);

    s.pushUndo(QStringLiteral("edit"));
    s.setSelectedLayerIDs({added});
    s.setPrimaryLayerID(added);
    s.undo();
    EXPECT_TRUE(s.selectedLayerIDs().empty());
    EXPECT_FALSE(s.primaryLayerID());
}

TEST_F(Prune, KeysSurviveOnlyOnTheShownTransformAndCameraTracks) {
    // Only keys on tracks the primary layer shows survive undo. Its rotation and camera zoom keys
    // stay, while its hidden X rotation key, the other layer's key and an unknown ID are dropped.
    Uuid rotationKey, hiddenKey, zoomKey, otherLayerKey;
    edit([&](Composition& comp) {
        Layer& first = *comp.layer(a);
        first.rotation.upsertKey(1, 30, KeyInterpolation::linear);
        rotationKey = first.rotation.keyframes.front().id;
        // A 2D layer does not show its X rotation: a key there is not kept.
        first.rotationX.upsertKey(1, 10, KeyInterpolation::linear);
        hiddenKey = first.rotationX.keyframes.front().id;
        // The camera settings are created so that the zoom track exists to hold a key.
        first.camera = CameraSettings();
        first.camera->zoom.upsertKey(2, 900, KeyInterpolation::linear);
        zoomKey = first.camera->zoom.keyframes.front().id;
        Layer& second = *comp.layer(b);
        second.opacity.upsertKey(1, 50, KeyInterpolation::linear);
        otherLayerKey = second.opacity.keyframes.front().id;
    });
    s.pushUndo(QStringLiteral("edit"));
    const Uuid gone = Uuid::random();
    s.setPrimaryLayerID(a);
    s.setSelectedKeyIDs({rotationKey, hiddenKey, zoomKey, otherLayerKey, gone});
    s.setSelectedKeyID(hiddenKey);
    s.undo();
    EXPECT_EQ(s.selectedKeyIDs(), (std::set<Uuid>{rotationKey, zoomKey}));
    // When the single selected key is dropped, the first remaining ID in set order takes its
    // place.
    EXPECT_EQ(s.selectedKeyID(), *s.selectedKeyIDs().begin());

    // The same keys on a 3D layer: the X rotation is shown and its key is kept.
    edit([&](Composition& comp) { comp.layer(a)->is3D = true; });
    s.pushUndo(QStringLiteral("edit"));
    s.setSelectedKeyIDs({rotationKey, hiddenKey});
    s.setSelectedKeyID(rotationKey);
    s.undo();
    EXPECT_EQ(s.selectedKeyIDs(), (std::set<Uuid>{rotationKey, hiddenKey}));
    EXPECT_EQ(s.selectedKeyID(), rotationKey);
}

// With no primary layer, every selected key is dropped.
TEST_F(Prune, WithoutAPrimaryLayerNoKeyStaysSelected) {
    s.pushUndo(QStringLiteral("edit"));
    s.setSelectedKeyIDs({Uuid::random()});
    s.setSelectedKeyID(std::nullopt);
    s.undo();
    EXPECT_TRUE(s.selectedKeyIDs().empty());
    EXPECT_FALSE(s.selectedKeyID());
}

// Undo prunes only layer and key selections. The selected property, effect, expanded layers and
// field text stay as set, even though the effect and expanded IDs exist nowhere.
TEST_F(Prune, OtherSelectionFieldsAreLeftAlone) {
    s.pushUndo(QStringLiteral("edit"));
    const Uuid effect = Uuid::random();
    s.setSelectedProp(PropID::scaleX);
    s.setSelectedEffectID(effect);
    s.setExpandedLayerIDs({Uuid::random()});
    s.setFieldText({{QStringLiteral("f"), QStringLiteral("1")}});
    s.undo();
    EXPECT_EQ(s.selectedProp(), PropID::scaleX);
    EXPECT_EQ(s.selectedEffectID(), effect);
    EXPECT_EQ(s.expandedLayerIDs().size(), 1u);
    EXPECT_EQ(s.fieldText().size(), 1u);
}

}  // namespace undo_tests
}  // namespace kavren::testing
