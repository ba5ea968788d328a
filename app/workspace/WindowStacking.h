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

// The role of a top-level widget towards `main`; nothing for one that is not its concern (a menu, a
// tooltip, a window of its own) or for no window.
std::optional<WindowRole> roleOf(const QWidget* window, const QWidget* main);

// Brings `main` forward as the plan says, with the visible windows that belong to it: the windows it
// owns and the dialogs over it. Nothing without a main window.
void bringMainForward(QWidget* main);

}  // namespace kavren
