/*
 * Keeps the main window's title and modified mark in step with the attached state. The window
 * closes only once the state has settled unsaved changes.
 */
#include "app/shell/MainWindow.h"

#include <QCloseEvent>

#include "app/state/AppState.h"

namespace kavren {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) { setMinimumSize(kMinimumSize); }

void MainWindow::attach(AppState& state) {
    state_ = &state;
    connect(&state, &AppState::changed, this, [this](AppState::Field field) {
        if (field == AppState::Field::project || field == AppState::Field::activeCompID ||
            field == AppState::Field::modified)
            showTitle();
    });
    showTitle();
}

QString MainWindow::titleWithMark(const QString& title) {
    QString stored = title;
    // Example: "a [*] b" is stored as "[*]a [*][*] b". While modified, it shows as "*a [*] b".
    stored.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return QStringLiteral("[*]") + stored;
}

void MainWindow::showTitle() {
    if (!state_) return;
    setWindowTitle(titleWithMark(state_->windowTitle()));
    setWindowModified(state_->isModified());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (state_ && !state_->askToSaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // The close callback runs only after the close has been accepted, so a cancelled save question
    // leaves the floating panels in place.
    if (whenClosed_) whenClosed_();
}

}  // namespace kavren
