#pragma once

namespace kavren {

class Clock;
class FileDialogs;
class PreferencesStore;
class SavePrompt;
class ShellHooks;
class ShortcutStore;
class UrlOpener;

// Everything outside the editor state that it talks to, handed in at construction. None may be
// null; all must outlive the state. The application passes the desktop's versions and the shared
// preferences and shortcut stores, tests recording fakes and stores over a temporary settings file.
struct AppSeams {
    PreferencesStore* preferences = nullptr;
    FileDialogs* dialogs = nullptr;
    SavePrompt* savePrompt = nullptr;
    UrlOpener* urls = nullptr;
    ShellHooks* shell = nullptr;
    Clock* clock = nullptr;
    ShortcutStore* shortcuts = nullptr;
};

}  // namespace kavren
