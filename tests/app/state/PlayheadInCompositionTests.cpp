/*
 * Checks that every route which shortens or replaces the active composition keeps the playhead
 * inside it. Each case builds a fresh `TwoComps`, runs one action, and then compares
 * `currentTime()` with the start of the composition's last frame, or with the unchanged time when
 * the playhead already fits. Settings changes go through the composition-settings sheet in a fixed
 * order: begin, read the draft, edit it, set it back, apply.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/ProjectSelection.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace playhead_in_composition_tests {

// `smallProject()`'s composition "Small" (25 fps, 4 s), active, then "Short" (25 fps, 1 s).
struct TwoComps {
    // Small is the first composition and the active one, so its id is kept for the deletion case.
    TwoComps() {
        Project project = smallProject();
        project.compositions.push_back(Composition::make("Short", 64, 36, 25, 1));
        show(s, project);
        small = project.compositions[0].id;
    }
    // The active composition's settings, with the draft changed by `f`, applied through the sheet.
    void applySettings(const std::function<void(CompSettingsDraft&)>& f) {
        // The draft is read only after the sheet is begun, so `f` edits the active composition's
        // current settings rather than a stale draft.
        s.beginCompSettings();
        CompSettingsDraft d = s.compDraft();
        f(d);
        s.setCompDraft(d);
        s.applyCompSettings();
    }
    void setDuration(const char* seconds) {
        applySettings([&](CompSettingsDraft& d) { d.duration = QString::fromUtf8(seconds); });
    }
    QString token(const Uuid& id) const { return ProjectToken{ProjectToken::Kind::comp, id}.text(); }

    StateHarness h;
    AppState& s = *h.state;
    Uuid small;
    // Used only by the file-opening case, to hold the other project's file.
    ProjectFolder folder;
};

// Whatever leaves the playhead past the end of the active composition moves it to the start of the
// composition's last frame; a playhead within the composition, or at its end, stays.
TEST(PlayheadInComposition, EveryPathThatShortensTheActiveCompositionHoldsThePlayhead) {
    struct Case {
        const char* name;
        std::function<void(TwoComps&)> run;
        double playhead;
    };
    const std::vector<Case> cases{
        {"the sheet shortens it",
         [](TwoComps& t) {
             t.s.setCurrentTime(3.5);
             // Two seconds at 25 fps: the last frame starts at 49/25 = 1.96, so the playhead at
             // 3.5 lands there.
             t.setDuration("2");
         },
         49.0 / 25},
        {"the sheet, to a duration between frames",
         [](TwoComps& t) {
             t.s.setCurrentTime(3.5);
             // Frames fall every 0.04 s, so the last frame that starts within 2.01 s is the one at
             // 2.0.
             t.setDuration("2.01");
         },
         2.0},
        {"the sheet, to a timecode at a new rate",
         [](TwoComps& t) {
             t.s.setCurrentTime(3.5);
             // The timecode is read at the new rate: 1 s and 15 frames at 30 fps is 1.5 s, so the
             // last frame starts at 44/30.
             t.applySettings([](CompSettingsDraft& d) {
                 d.fps = 30;
                 d.duration = QStringLiteral("00:00:01:15");
             });
         },
         44.0 / 30},
        {"the sheet, to one frame",
         [](TwoComps& t) {
             t.s.setCurrentTime(3.5);
             // A zero duration leaves a single frame, starting at 0.
             t.setDuration("0");
         },
         0.0},
        {"undo of a lengthening",
         [](TwoComps& t) {
             t.setDuration("8");
             t.s.setCurrentTime(6);
             // Undo brings back the 4 s duration while the playhead sits at 6, so the playhead
             // moves to 99/25 = 3.96.
             t.s.undo();
         },
         99.0 / 25},
        {"redo of a shortening",
         [](TwoComps& t) {
             t.setDuration("2");
             t.s.undo();
             t.s.setCurrentTime(3.5);
             // Redo applies the 2 s duration again after the playhead was set past it.
             t.s.redo();
         },
         49.0 / 25},
        {"deleting the active composition makes a shorter one active",
         [](TwoComps& t) {
             t.s.setCurrentTime(3.5);
             t.s.setSelectedProjectIDs({t.token(t.small)});
             // Small goes and Short (1 s) becomes active, so the playhead moves to 24/25.
             t.s.deleteSelectedProjectItems();
         },
         24.0 / 25},
        {"opening a file",
         [](TwoComps& t) {
             t.s.setCurrentTime(3.5);
             Project other = smallProject("Other");
             other.compositions.front().duration = 1;
             t.s.open(t.folder.putProject(QStringLiteral("Other.kavrenvfx"), other));
             ASSERT_TRUE(waitForDocuments(t.s));
             ASSERT_EQ(t.s.activeComposition()->name, "Other");
         },
         0.0},
        {"a playhead within the shortened composition stays",
         [](TwoComps& t) {
             t.s.setCurrentTime(1.5);
             t.setDuration("2");
         },
         1.5},
        {"a playhead at the end stays",
         [](TwoComps& t) {
             t.s.perform(CommandID::goToEnd);
             t.setDuration("4");
         },
         4.0},
        {"an edit of another composition leaves it",
         [](TwoComps& t) {
             t.s.setCurrentTime(3.5);
             Project project = t.s.project();
             project.compositions[1].duration = 0.5;
             // Only Short changes; Small stays active and 3.5 lies within its 4 s.
             t.s.setProject(project);
         },
         3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoComps t;
        c.run(t);
        EXPECT_NEAR(t.s.currentTime(), c.playhead, 1e-9);
        const Composition* comp = t.s.activeComposition();
        ASSERT_NE(comp, nullptr);
        // Whatever the case, the playhead never lies past the active composition's end.
        EXPECT_LE(t.s.currentTime(), comp->duration);
    }
}

}  // namespace playhead_in_composition_tests
}  // namespace kavren::testing
