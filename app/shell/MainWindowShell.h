#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "app/state/ShellHooks.h"

class QObject;
class QWindow;

namespace kavren {

class AppState;

// The shell as the editor state sees it, and the launch splash's hand-over: the splash window,
// while there is one, and the main window it gives way to. While the splash is up every other
// window of the application stays hidden; when it ends, the main window and every window the
// splash hid (the floating panels) come back.
class MainWindowShell final : public ShellHooks {
public:
    MainWindowShell();
    ~MainWindowShell() override;
    MainWindowShell(const MainWindowShell&) = delete;
    MainWindowShell& operator=(const MainWindowShell&) = delete;

    void setMainWindow(QWidget* window) { main_ = window; }
    // A splash window made elsewhere, closed by the next `closeAndRevealMain`.
    void setSplash(QWidget* splash) {
        splash_ = splash;
        ownsSplash_ = false;
    }
    QWidget* splash() const { return splash_; }

    // Builds the splash over `state`, centred on the primary screen's available area, hides every
    // other visible window and, until the splash ends, hides any other window that becomes active
    // while the state's phase is `splash` (on a later turn of the event loop). Nothing while a
    // splash is showing.
    void showSplash(AppState& state);
    // Raises and activates the splash when there is one.
    void bringForward();

    // Stops watching, closes the splash when it is still up, then shows the windows the splash
    // hid and brings the main window forward with the windows that belong to it in front of it (a
    // waiting alert frontmost, with the keys). A second call only raises them again; with no main
    // window the splash still closes.
    void closeAndRevealMain() override;

    // The frame of a window of `size` centred in `available`.
    static QRect centredIn(const QRect& available, QSize size);
    // The geometry the splash takes on this desktop: centred in the primary screen's available
    // area; with no screen, at the origin.
    static QRect splashGeometry(QSize size);

private:
    void hideWhileSplashing(QWindow* window);

    QPointer<QWidget> main_;
    QPointer<QWidget> splash_;
    // Whether `splash_` was built by `showSplash`, and so is the shell's to delete.
    bool ownsSplash_ = false;
    QPointer<AppState> state_;
    // Alive while the splash watches activations; dropping it ends the watch.
    std::unique_ptr<QObject> watcher_;
    std::vector<QPointer<QWidget>> hidden_;
};

}  // namespace kavren
