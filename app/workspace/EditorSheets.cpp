#include "app/workspace/EditorSheets.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/Theme.h"
#include "app/workspace/SheetFrame.h"

namespace kavren {

namespace {

constexpr int kPlaceholderWidth = 360;
constexpr int kPlaceholderPadding = 18;

Presentation::Maker placeholder(const char* title) {
    return [title](QWidget* parent) { return placeholderSheet(QString::fromUtf8(title), parent); };
}

}  // namespace

QDialog* placeholderSheet(const QString& title, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    QVBoxLayout* column = SheetFrame::column(*dialog, kPlaceholderWidth, kPlaceholderPadding, Theme::panel());
    column->addWidget(SheetFrame::title(title));
    auto* note = new QLabel(QStringLiteral("This sheet is not available in this build yet."));
    note->setWordWrap(true);
    column->addWidget(note);
    QPushButton* close = SheetFrame::button(QStringLiteral("Close"), QStringLiteral("Close this window"), true);
    column->addLayout(SheetFrame::buttonRow({close}));
    SheetFrame::fixHeight(*dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    return dialog;
}

EditorSheets editorSheets(AppState&) {
    return {
        .compSettings = placeholder("Composition Settings"),
        .preferences = placeholder("Preferences"),
        .shortcuts = placeholder("Keyboard Shortcuts"),
        .solidSettings = placeholder("Solid Settings"),
        .lightSettings = placeholder("Light Settings"),
        .cameraSettings = placeholder("Camera Settings"),
    };
}

}  // namespace kavren
