#pragma once

#include <cstddef>
#include <optional>
#include <vector>

class QWidget;

namespace kavren {

// What a window is to the main window when the main window comes forward.
enum class WindowRole {
    main,    // the main window itself
    owned,   // a window it owns that is no dialog: a floating panel's tool window
    dialog,  // a dialog over it that lets it be used meanwhile
    modal,   // a dialog or alert that holds its input until answered
};

// The order in which to raise windows so that each ends where it belongs, and the one that takes the
// keys. The main window goes first, then the windows it owns, then its dialogs, the modal ones last:
// an alert waiting for an answer is never hidden behind the window it blocks. The keys go to the
// last modal window, else to the main window; with neither, to none.
struct StackingPlan {
    std::vector<std::size_t> raise;  // indices into the windows given, bottom first
    std::optional<std::size_t> activate;

    friend bool operator==(const StackingPlan&, const StackingPlan&) = default;
};
StackingPlan stackOverMain(const std::vector<WindowRole>& windows);

// Where the main window is, for the windows it owns.
enum class MainShown {
    hidden,     // not shown at all: behind the launch splash, or the editor ending
    minimised,  // minimised by the user or the window manager
    shown,
};

// Whether a window the main window owns (a floating panel), found minimised, is brought back. It
// may be minimised only with the main window: managers minimise and restore a transient window
// with the window it belongs to, and the main window is in the taskbar to bring them back. One
// minimised on its own (it skips the taskbar, so nothing would show it again) or left minimised
// once the main window is back comes back at once; nothing is done while the main window is hidden.
bool bringBackFromMinimised(MainShown main, bool minimised);
MainShown mainShown(const QWidget* main);

// The role of a top-level widget towards `main`; nothing for one that is not its concern (a menu, a
// tooltip, a window of its own) or for no window.
std::optional<WindowRole> roleOf(const QWidget* window, const QWidget* main);

// Brings `main` forward as the plan says, with the visible windows that belong to it: the windows it
// owns and the dialogs over it. Nothing without a main window.
void bringMainForward(QWidget* main);

}  // namespace kavren
