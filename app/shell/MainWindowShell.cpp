#include "app/shell/MainWindowShell.h"

namespace kavren {

void MainWindowShell::closeAndRevealMain() {
    if (splash_) {
        splash_->close();
        splash_ = nullptr;
    }
    if (!main_) return;
    main_->show();
    main_->raise();
    main_->activateWindow();
}

}  // namespace kavren
