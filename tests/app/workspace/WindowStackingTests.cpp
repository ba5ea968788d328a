/*
 * Checks two pure rules for the windows around the main window. One gives the order in which they
 * stack and which window gets the keys; the other decides when a minimised owned window is
 * restored.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/workspace/WindowStacking.h"

namespace kavren::testing {
namespace window_stacking_tests {

TEST(WindowStacking, ThePlanOverTheMainWindow) {
    using R = WindowRole;
    struct Case {
        const char* name;
        std::vector<WindowRole> windows;
        StackingPlan plan;
    };
    // A plan lists window indices from back to front and names the index that takes the keys. For
    // modal, owned, main, the main window goes at the back, the owned one over it and the alert
    // last, in front with the keys: {2, 1, 0} and 0.
    const std::vector<Case> cases = {
        {"the main window alone", {R::main}, {{0}, 0}},
        {"floating panels over it", {R::owned, R::main, R::owned}, {{1, 0, 2}, 1}},
        {"an alert listed first still ends in front, with the keys", {R::modal, R::owned, R::main}, {{2, 1, 0}, 0}},
        {"a dialog that lets it be used: the keys stay with it", {R::dialog, R::main, R::owned}, {{1, 2, 0}, 1}},
        {"two alerts: the later one in front", {R::modal, R::main, R::modal}, {{1, 0, 2}, 2}},
        {"no main window", {R::owned}, {{0}, std::nullopt}},
        {"nothing", {}, {{}, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stackOverMain(c.windows), c.plan);
    }
}

// A floating panel is minimised only with the main window; one the manager minimised on its own, or
// left minimised once the main window is back, comes back.
TEST(WindowStacking, AMinimisedWindowOfTheMainWindowComesBackOnlyWhileItShows) {
    struct Case {
        const char* name;
        MainShown main;
        bool minimised;
        bool bringBack;
    };
    // Of the five cases, only one restores the window: it is minimised while the main window
    // shows.
    const std::vector<Case> cases = {
        {"minimised on its own while the main window shows", MainShown::shown, true, true},
        {"gone with the main window", MainShown::minimised, true, false},
        {"the main window hidden behind the splash or ending", MainShown::hidden, true, false},
        {"shown with the main window", MainShown::shown, false, false},
        {"shown while the main window is minimised", MainShown::minimised, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bringBackFromMinimised(c.main, c.minimised), c.bringBack);
    }
}

}  // namespace window_stacking_tests
}  // namespace kavren::testing
