/*
 * Shows the save question in a warning box with Save, Discard and Cancel, then turns the button
 * the user chose into a SaveChoice.
 */
#include "app/shell/DesktopSavePrompt.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace kavren {

SaveChoice DesktopSavePrompt::ask(const QString& question) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kavren VFX"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    box.setInformativeText(QString::fromUtf8(informativeText));
    // The same words whatever the desktop's theme would call discarding.
    box.button(QMessageBox::Discard)->setText(QString::fromUtf8(dontSaveText));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // exec blocks until the box closes, and Escape yields Cancel. Any answer other than Save or
    // Discard falls to cancel.
    const int answer = box.exec();
    switch (answer) {
    case QMessageBox::Save: return SaveChoice::save;
    case QMessageBox::Discard: return SaveChoice::dontSave;
    default: return SaveChoice::cancel;
    }
}

}  // namespace kavren
