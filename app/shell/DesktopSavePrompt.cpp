#include "app/shell/DesktopSavePrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/workspace/SheetKeys.h"

namespace kavren {

DesktopSavePrompt::DesktopSavePrompt(QWidget* parent) : parent_(parent), keys_(std::make_unique<SheetKeys>()) {}

DesktopSavePrompt::~DesktopSavePrompt() = default;

SaveChoice DesktopSavePrompt::ask(const QString& question) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kavren VFX"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    box.setInformativeText(QString::fromUtf8(informativeText));
    // The same words whatever the desktop's theme would call discarding.
    box.button(QMessageBox::Discard)->setText(QString::fromUtf8(dontSaveText));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Once the question shows, inside its own event loop: a window manager would otherwise give the
    // keys back to the window it covers, as it does around the sheets.
    QWidget* opener = QApplication::activeWindow();
    if (parent_) QTimer::singleShot(0, &box, [this, &box, opener] { keys_->opened(box, parent_->window(), opener); });
    const int answer = box.exec();
    if (parent_) keys_->closed();
    switch (answer) {
    case QMessageBox::Save: return SaveChoice::save;
    case QMessageBox::Discard: return SaveChoice::dontSave;
    default: return SaveChoice::cancel;
    }
}

}  // namespace kavren
