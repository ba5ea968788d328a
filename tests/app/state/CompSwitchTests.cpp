/*
 * Checks AppState::setCompSwitch, which sets a composition-wide flag (hide shy layers, or motion
 * blur) on the active composition. switchOf reads back whichever flag a case names, so one loop
 * covers both switches. The second test shows that the project is untouched when the active id is
 * empty or names no composition.
 */
#include <gtest/gtest.h>

#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace comp_switch_tests {

using CompSwitch = AppState::CompSwitch;

bool switchOf(const Composition& comp, CompSwitch which) {
    return which == CompSwitch::hideShy ? comp.hideShy : comp.motionBlurEnabled;
}

// The header's two check boxes: no undo step, the redo stack kept, the selection kept, the RAM
// preview emptied and the playhead snapped to a frame.
TEST(CompSwitch, WritesTheActiveCompositionWithoutUndo) {
    for (CompSwitch which : {CompSwitch::hideShy, CompSwitch::motionBlur}) {
        SCOPED_TRACE(which == CompSwitch::hideShy ? "hideShy" : "motionBlur");
        StateHarness h;
        AppState& s = *h.state;
        show(s, smallProject());
        const Uuid layer = s.activeComposition()->layers.front().id;
        s.select(layer, false);
        // Toggling a layer switch and undoing it leaves exactly one redo entry, so the test can
        // show that setCompSwitch does not clear it.
        s.toggleSwitch(LayerSwitch::shy, layer);
        s.undo();  // one redo step to keep
        ASSERT_EQ(s.redoStack().size(), 1u);
        // The undo count is recorded after the undo, so any entry that setCompSwitch pushed would
        // show as a difference.
        const std::size_t undos = s.undoStack().size();
        s.frameCache()[0] = QImage(2, 2, QImage::Format_ARGB32);
        s.assignCurrentTime(1.01);  // 25 fps: between frames 25 and 26

        s.setCompSwitch(which, true);
        EXPECT_TRUE(switchOf(*s.activeComposition(), which));
        EXPECT_EQ(s.undoStack().size(), undos);
        EXPECT_EQ(s.redoStack().size(), 1u);
        EXPECT_TRUE(s.frameCache().empty());
        EXPECT_EQ(s.selectedLayerIDs(), std::set<Uuid>{layer});
        // 1.01 s at 25 fps is frame 25.25, which is snapped to frame 25, that is 1.0 s.
        EXPECT_DOUBLE_EQ(s.currentTime(), 1.0);

        s.setCompSwitch(which, false);
        EXPECT_FALSE(switchOf(*s.activeComposition(), which));
    }
}

TEST(CompSwitch, NothingWithoutAnActiveComposition) {
    struct Case {
        const char* name;
        std::optional<Uuid> active;
    };
    for (const Case& c : std::vector<Case>{{"none", std::nullopt}, {"unknown id", Uuid::random()}}) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        show(s, smallProject());
        s.setActiveCompID(c.active);
        // Comparing the whole project catches a write to any composition, not only the first.
        const Project before = s.project();
        s.setCompSwitch(CompSwitch::hideShy, true);
        s.setCompSwitch(CompSwitch::motionBlur, true);
        EXPECT_EQ(s.project(), before);
    }
}

}  // namespace comp_switch_tests
}  // namespace kavren::testing
