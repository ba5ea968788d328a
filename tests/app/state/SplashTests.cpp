/*
 * Checks the splash timer of the editor state against the fake clock. Progress and status follow
 * the time elapsed since the state was built, and the splash ends either by itself or on
 * dismissSplash. Ending it hands over to the shell and renders the first viewer frame. spinUntil
 * and nextTick drive the Qt event loop until a published change arrives, so each test sets the
 * clock first and then waits for a tick that reads it.
 */
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace splash_tests {

using Field = AppState::Field;

// Runs the event loop until the condition holds. The bound only keeps a broken build from hanging;
// the results never depend on how long anything took (the state reads the fake clock).
bool spinUntil(const std::function<bool()>& done) {
    // The 10 s bound only turns a hang into a false return, which every caller asserts on.
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // Blocks for at most 20 ms waiting for events, then checks the condition again, so a
        // condition met outside any event is still noticed.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Waits for the next tick of the splash timer.
bool nextTick(AppState& state) {
    // The recorder starts before the spin, so only a status published after this call counts as
    // the next tick.
    Recorder r(state);
    return spinUntil([&] { return r.saw(Field::splashStatus); });
}

TEST(Splash, ProgressAndTextFollowTheClock) {
    struct Case {
        const char* name;
        double elapsed;
        double progress;
        const char* text;
        bool ended;
    };
    // The table follows progress = elapsed × 0.625, capped at 1. For example, 0.5 s gives 0.3125,
    // 1.3 s gives 0.8125, and 1.6 s reaches 1.0, where the splash ends.
    const std::vector<Case> cases{
        {"at start", 0.0, 0.0, "Loading the project", false},
        {"0.5 s", 0.5, 0.3125, "Loading the project", false},
        {"1.0 s", 1.0, 0.625, "Preparing the composition", false},
        {"1.3 s", 1.3, 0.8125, "Ready", false},
        {"1.6 s", 1.6, 1.0, "Ready", true},
        {"5 s", 5.0, 1.0, "Ready", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case, so each starts with the clock at 0 and a running splash.
        StateHarness h;
        show(*h.state, smallProject());
        h.clock.t = c.elapsed;
        // The clock is set before the tick is awaited, so the tick reads the case's time.
        ASSERT_TRUE(nextTick(*h.state));
        // Returns at once while no frame was asked for, so the running cases pass straight
        // through; the ended cases wait here for the first frame.
        ASSERT_TRUE(waitForViewer(*h.state));
        EXPECT_DOUBLE_EQ(h.state->splashProgress(), c.progress);
        EXPECT_EQ(h.state->splashStatus(), c.text);
        EXPECT_EQ(h.state->phase(), c.ended ? AppPhase::workspace : AppPhase::splash);
        EXPECT_EQ(h.state->splashRunning(), !c.ended);
        EXPECT_EQ(h.shell.calls, c.ended ? 1 : 0);
        EXPECT_EQ(h.state->viewerImage().isNull(), !c.ended);
    }
}

TEST(Splash, TheTextIsAssignedOnEveryTick) {
    StateHarness h;
    Recorder r(*h.state);
    // Two status publications while the text stays the same show that the status is published on
    // every tick, not only when it changes.
    ASSERT_TRUE(spinUntil([&] { return std::count(r.fields.begin(), r.fields.end(), Field::splashStatus) >= 2; }));
    EXPECT_EQ(h.state->splashStatus(), "Loading the project");
}

TEST(Splash, TheClockStartsAtConstruction) {
    StateFakes fakes;
    fakes.clock.t = 100;
    TestSettings settings;
    PreferencesStore store(settings.open());
    ShortcutStore shortcuts(settings.open());
    // The state was built at 100 s, so 100.5 s is 0.5 s elapsed and gives the same 0.3125 as the
    // table.
    AppState state(fakes.seams(store, shortcuts));
    fakes.clock.t = 100.5;
    ASSERT_TRUE(nextTick(state));
    EXPECT_DOUBLE_EQ(state.splashProgress(), 0.3125);
}

TEST(Splash, EarlyDismissRendersOnceAndStopsTheClock) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    h.clock.t = 0.3;
    s.dismissSplash();
    ASSERT_TRUE(waitForViewer(s));
    EXPECT_EQ(s.phase(), AppPhase::workspace);
    EXPECT_EQ(h.shell.calls, 1);
    // Half of the small project's 64×36 composition.
    EXPECT_EQ(s.viewerImage().size(), QSize(32, 18));
    EXPECT_FALSE(s.splashRunning());

    // Past the splash's end a tick queued before the click finds the clock stopped: no progress,
    // no status, no second hand-over.
    Recorder r(s);
    // 2.0 s would be past the 1.6 s end if the clock were still running.
    h.clock.t = 2.0;
    QCoreApplication::processEvents();
    EXPECT_EQ(h.shell.calls, 1);
    EXPECT_FALSE(r.saw(Field::splashProgress));
    EXPECT_FALSE(r.saw(Field::splashStatus));
    EXPECT_FALSE(r.saw(Field::viewerImage));
    EXPECT_EQ(s.phase(), AppPhase::workspace);
}

TEST(Splash, ASecondDismissRendersNothing) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    s.dismissSplash();
    Recorder r(s);
    s.dismissSplash();
    // The shell hook runs on each dismiss, but the second dismiss publishes only the phase and
    // renders no frame.
    EXPECT_EQ(h.shell.calls, 2);
    EXPECT_FALSE(r.saw(Field::viewerImage));
    EXPECT_FALSE(r.saw(Field::status));
    EXPECT_EQ(r.fields, std::vector<Field>{Field::phase});
}

TEST(Splash, TheDefaultProjectsFirstFrameAtHalfScale) {
    StateHarness h;
    h.state->dismissSplash();
    ASSERT_TRUE(waitForViewer(*h.state));
    // The default project's 1920×1080 composition, rendered at half scale.
    EXPECT_EQ(h.state->viewerImage().size(), QSize(960, 540));
    EXPECT_EQ(h.state->status(), QStringLiteral("Comp 1  1920\u00D71080  00:00:00:00"));
}

}  // namespace splash_tests
}  // namespace kavren::testing
