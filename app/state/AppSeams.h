#pragma once

namespace kavren {

class Clock;
class FileDialogs;
class PreferencesStore;
class ShellHooks;
class UrlOpener;

// Everything outside the editor state that it talks to, handed in at construction. None may be
// null; all must outlive the state. The application passes the desktop's versions and the shared
// preferences store, tests recording fakes and a store over a temporary settings file.
struct AppSeams {
    PreferencesStore* preferences = nullptr;
    FileDialogs* dialogs = nullptr;
    UrlOpener* urls = nullptr;
    ShellHooks* shell = nullptr;
    Clock* clock = nullptr;
};

}  // namespace kavren
