#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QList>
#include <QStringList>
#include <QUrl>

#include "app/state/AppPhase.h"

namespace kavren {

class AppState;

// The files named on the command line (a desktop entry's %f, or paths typed in a terminal): every
// argument after the program's name that is not an option ("-…"), a relative path taken from the
// working directory and a "file:" URL as it is. Qt's own options are gone from the list by the
// time QApplication hands it over.
QList<QUrl> openFileArguments(const QStringList& arguments, const QString& workingDirectory);

// Opens the files on later turns of the event loop, each through `AppState::open`, which reports
// a file it cannot read itself. Returns at once.
void queueOpenFiles(AppState& state, const QList<QUrl>& urls);

// What a request to bring the application back (a launcher clicked while it runs) does. Linux
// desktops send no such request to a running program, so nothing calls this yet; it is kept for
// a single-instance launcher. During the splash the splash comes forward; after it the first
// window able to become the main window, in the application's order, is raised; with none the
// request is left to the desktop (`handledHere` false).
struct ReopenChoice {
    bool bringSplashForward = false;
    std::optional<std::size_t> raiseWindow;
    bool handledHere = true;

    static ReopenChoice splash() { return {true, std::nullopt, true}; }
    static ReopenChoice raise(std::size_t window) { return {false, window, true}; }
    static ReopenChoice leftToTheDesktop() { return {false, std::nullopt, false}; }

    friend bool operator==(const ReopenChoice&, const ReopenChoice&) = default;
};
ReopenChoice reopenChoice(AppPhase phase, const std::vector<bool>& canBecomeMain);

}  // namespace kavren
