#pragma once

namespace kavren {

// What the editor state asks of the application shell.
class ShellHooks {
public:
    virtual ~ShellHooks() = default;

    // Closes the splash window when it is still up, then brings the main window forward. Safe to
    // call again: a second call only raises the main window.
    virtual void closeAndRevealMain() = 0;

protected:
    ShellHooks() = default;
    ShellHooks(const ShellHooks&) = default;
    ShellHooks& operator=(const ShellHooks&) = default;
};

}  // namespace kavren
