#pragma once

#include <QPointer>
#include <QWidget>

#include "app/state/ShellHooks.h"

namespace kavren {

// The shell as the editor state sees it: the splash window, while there is one, and the main
// window it gives way to.
class MainWindowShell final : public ShellHooks {
public:
    void setMainWindow(QWidget* window) { main_ = window; }
    void setSplash(QWidget* splash) { splash_ = splash; }

    void closeAndRevealMain() override;

private:
    QPointer<QWidget> main_;
    QPointer<QWidget> splash_;
};

}  // namespace kavren
