// Undo snapshots that share what their edits did not change: edits reach only the layer they
// change, undo restores exactly, and the history is bounded in bytes as well as in steps.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "model/project/ProjectSharing.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace shared_snapshot_tests {

// Two compositions of three layers each; the first is shown with its middle layer primary.
class SharedSnapshots : public ::testing::Test {
protected:
    void SetUp() override {
        Project p = smallProject();
        Composition& comp = p.compositions.front();
        for (const char* name : {"B", "C"}) comp.layers.push_back(LayerFactory::null(name, comp));
        Composition other = Composition::make("Other", 64, 36, 25, 4);
        for (const char* name : {"X", "Y", "Z"}) other.layers.push_back(LayerFactory::null(name, other));
        p.compositions.push_back(other);
        show(s, p);
        for (const Layer& layer : s.project().compositions.front().layers) ids.push_back(layer.id);
    }
    void selectLayer(std::size_t i) { s.select(ids[i], false); }
    // Each edit its own step: the clock moves past the merge window.
    void step() { h.clock.t += 10; }

    StateHarness h;
    AppState& s = *h.state;
    std::vector<Uuid> ids;
};

TEST_F(SharedSnapshots, UndoAcrossTwoEditedLayersRestoresBothExactly) {
    const Project original = s.project();
    selectLayer(0);
    s.setProp(PropID::positionX, 11);
    const Project afterA = s.project();
    step();
    selectLayer(2);
    s.setName(QStringLiteral("Renamed"));
    ASSERT_EQ(s.undoStack().size(), 2u);

    // The newest snapshot still holds A's edit and not B's; the oldest holds neither.
    EXPECT_EQ(s.undoStack().back(), afterA);
    EXPECT_EQ(s.undoStack().front(), original);
    EXPECT_EQ(s.project().compositions.front().layers[2].name, "Renamed");
    EXPECT_EQ(s.project().compositions.front().layers[0].positionX.value, 11);

    s.undo();
    EXPECT_EQ(s.project(), afterA);
    EXPECT_EQ(s.project().compositions.front().layers[2].name, "C");
    s.undo();
    EXPECT_EQ(s.project(), original);
    EXPECT_NE(s.project().compositions.front().layers[0].positionX.value, 11);
    s.redo();
    s.redo();
    EXPECT_EQ(s.project().compositions.front().layers[2].name, "Renamed");
    EXPECT_EQ(s.project().compositions.front().layers[0].positionX.value, 11);
}

TEST_F(SharedSnapshots, AnEditCopiesOnlyTheLayerAndCompositionItChanges) {
    selectLayer(1);
    s.setProp(PropID::positionY, 5);
    const Project& now = s.project();
    const Project& before = s.undoStack().back();
    // The untouched composition and the untouched layers are the very same objects.
    EXPECT_EQ(&now.compositions[1], &before.compositions[1]);
    EXPECT_NE(&now.compositions[0], &before.compositions[0]);
    EXPECT_EQ(&now.compositions[0].layers[0], &before.compositions[0].layers[0]);
    EXPECT_NE(&now.compositions[0].layers[1], &before.compositions[0].layers[1]);
    EXPECT_EQ(&now.compositions[0].layers[2], &before.compositions[0].layers[2]);
}

TEST_F(SharedSnapshots, AStackMoveSharesBothMovedLayers) {
    selectLayer(1);
    s.moveSelected(1);
    const Composition& now = s.project().compositions.front();
    const Composition& before = s.undoStack().back().compositions.front();
    EXPECT_EQ(now.layers[2].id, ids[1]);
    EXPECT_EQ(&now.layers[2], &before.layers[1]);
    EXPECT_EQ(&now.layers[1], &before.layers[2]);
    s.undo();
    EXPECT_EQ(s.project().compositions.front().layers[1].id, ids[1]);
}

// Each edit gives the layer a fresh track of a thousand keys, so every snapshot holds one such
// layer of its own (the first, before any edit, a small one).
TEST_F(SharedSnapshots, TheOldestStepsGoOnceTheByteBoundIsPassed) {
    const auto bigEdit = [&](int i) {
        step();
        s.updateLayer(ids[0], std::nullopt, false, [i](Layer& l) {
            l.name = "Step " + std::to_string(i);
            l.opacity.keyframes = std::vector<AnimProp1::Key>(1000, AnimProp1::Key{});
        });
    };
    bigEdit(-1);
    const std::size_t layerBytes = approxBytes(s.project().compositions.front().layers[0]);
    ASSERT_GT(layerBytes, 1000 * sizeof(AnimProp1::Key));
    // Room for three such snapshots of their own and a half; the newest counts from the next push.
    s.setUndoByteLimit(3 * layerBytes + layerBytes / 2);
    for (int i = 0; i < 8; ++i) bigEdit(i);

    std::vector<std::string> kept;
    for (const Project& p : s.undoStack()) kept.push_back(p.compositions.front().layers[0].name);
    EXPECT_EQ(kept, (std::vector<std::string>{"Step 3", "Step 4", "Step 5", "Step 6"}));
    EXPECT_LE(s.undoBytes(), s.undoByteLimit());
    EXPECT_GE(s.undoBytes(), 3 * layerBytes);
    s.undo();
    EXPECT_EQ(s.project().compositions.front().layers[0].name, "Step 6");
}

TEST_F(SharedSnapshots, AHugeBoundKeepsEveryStepUpToThePreference) {
    h.setUndoLevels(5);
    selectLayer(0);
    for (int i = 0; i < 9; ++i) {
        step();
        s.setProp(PropID::positionX, i);
    }
    EXPECT_EQ(s.undoStack().size(), 5u);
    EXPECT_GT(s.undoBytes(), 0u);
    EXPECT_EQ(s.undoByteLimit(), AppState::kDefaultUndoByteLimit);
}

}  // namespace shared_snapshot_tests
}  // namespace kavren::testing
