/*
 * Three dialogs built on SheetFrame, each holding its store through a QPointer so every handler
 * does nothing once the store is gone. A constructor adds its rows, fixes the height, then fills
 * the field from the store and wires it both ways: the user's edits write to the store, and store
 * changes rewrite the field only when the text differs. Buttons call store operations and never
 * close the dialog themselves.
 */
#include "app/workspace/SmallSheets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/KavrenMark.h"
#include "app/controls/Theme.h"
#include "app/state/AppState.h"
#include "app/state/EncoderHandoff.h"
#include "app/workspace/SheetFrame.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

namespace {

constexpr int kPadding = 18;
constexpr int kAboutPadding = 28;

QLineEdit* textField(const QString& placeholder, const QString& tip) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setToolTip(tip);
    return field;
}

// A centred label at the given size and weight; a null colour keeps the palette's text colour.
QLabel* label(const QString& text, double points, QFont::Weight weight, const QColor* colour) {
    auto* l = new QLabel(text);
    QFont font = l->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    l->setFont(font);
    l->setAlignment(Qt::AlignHCenter);
    if (colour) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, *colour);
        l->setPalette(palette);
    }
    return l;
}

}  // namespace

WorkspaceNameSheet::WorkspaceNameSheet(WorkspaceStore& workspaces, QWidget* parent)
    : QDialog(parent),
      workspaces_(&workspaces),
      nameField_(textField(QStringLiteral("Name"), QStringLiteral("Name for this panel layout"))),
      cancel_(SheetFrame::button(QStringLiteral("Cancel"), QStringLiteral("Close without saving"), false)),
      save_(SheetFrame::button(QStringLiteral("Save"), QStringLiteral("Save the current layout"), true)) {
    setWindowTitle(QStringLiteral("Save Workspace"));
    QVBoxLayout* column = SheetFrame::column(*this, kWidth, kPadding, Theme::panel());
    column->addWidget(SheetFrame::title(QStringLiteral("Save Workspace")));
    column->addWidget(nameField_);
    column->addLayout(SheetFrame::buttonRow({cancel_, save_}));
    // The height is fixed before the text is filled in; a single-line field keeps its height
    // whatever it shows.
    SheetFrame::fixHeight(*this);

    // setText does not emit textEdited, so showing the stored name writes nothing back.
    nameField_->setText(workspaces.saveName());
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (workspaces_) workspaces_->setSaveName(text);
    });
    connect(&workspaces, &WorkspaceStore::saveNameChanged, this, [this] {
        // Text that is already equal is left alone, so a change that repeats what the user typed
        // does not reset the field and its cursor.
        if (workspaces_ && nameField_->text() != workspaces_->saveName()) nameField_->setText(workspaces_->saveName());
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (workspaces_) workspaces_->setShowSaveWorkspace(false);
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (workspaces_) workspaces_->saveWorkspace();
    });
}

QString KeyValueSheet::shownText(const AppState& state) {
    const auto& prompt = state.keyValuePrompt();
    return prompt ? QString::fromStdString(prompt->text) : QString();
}

// The whole prompt is copied and stored back with only its text replaced, so the rest of the
// prompt survives the edit.
void KeyValueSheet::writeText(AppState& state, const QString& text) {
    std::optional<KeyValuePrompt> prompt = state.keyValuePrompt();
    if (!prompt) return;
    prompt->text = text.toStdString();
    state.setKeyValuePrompt(std::move(prompt));
}

KeyValueSheet::KeyValueSheet(AppState& state, QWidget* parent)
    : QDialog(parent),
      state_(&state),
      valueField_(textField(QStringLiteral("Value"), QStringLiteral("Keyframe Value"))),
      cancel_(
          SheetFrame::button(QStringLiteral("Cancel"), QStringLiteral("Close without changing the keyframe"), false)),
      ok_(SheetFrame::button(QStringLiteral("OK"), QStringLiteral("Set this keyframe\u2019s value"), true)) {
    setWindowTitle(QStringLiteral("Keyframe Value"));
    QVBoxLayout* column = SheetFrame::column(*this, kWidth, kPadding, Theme::panel());
    column->addWidget(SheetFrame::title(QStringLiteral("Keyframe Value")));
    column->addWidget(valueField_);
    column->addLayout(SheetFrame::buttonRow({cancel_, ok_}));
    SheetFrame::fixHeight(*this);

    valueField_->setText(shownText(state));
    connect(valueField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (state_) writeText(*state_, text);
    });
    connect(&state, &AppState::changed, this, [this](AppState::Field field) {
        // Changes to other fields are ignored; after the user's own edit the shown text already
        // matches, so the field is not reset.
        if (field != AppState::Field::keyValuePrompt || !state_) return;
        const QString shown = shownText(*state_);
        if (valueField_->text() != shown) valueField_->setText(shown);
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Cancel clears the prompt rather than rejecting the dialog.
        if (state_) state_->setKeyValuePrompt(std::nullopt);
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (state_) state_->applyKeyValueEdit();
    });
}

AboutSheet::AboutSheet(AppState& state, QWidget* parent)
    : QDialog(parent),
      state_(&state),
      continue_(SheetFrame::button(QStringLiteral("Continue"), QStringLiteral("Close this window"), true)) {
    setWindowTitle(QStringLiteral("About Kavren VFX"));
    QVBoxLayout* column = SheetFrame::column(*this, kWidth, kAboutPadding, Theme::bg());
    column->setAlignment(Qt::AlignHCenter);
    column->addWidget(new KavrenMark(64), 0, Qt::AlignHCenter);

    QLabel* studio = label(QStringLiteral("KAVREN STUDIO"), 11, QFont::Medium, &Theme::dim());
    // The font is read back from the label so the size and weight that label() set are kept when
    // the tracking is added.
    QFont tracked = studio->font();
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    studio->setFont(tracked);
    column->addWidget(studio);
    column->addWidget(label(QStringLiteral("Kavren VFX"), 28, QFont::Light, nullptr));
    // One label of two centred lines: the version, then the application ID.
    column->addWidget(
        label(QStringLiteral("Version 1.0\n") + QString::fromLatin1(kApplicationID), 12, QFont::Normal, &Theme::dim()));
    // The only button, centred rather than placed in a button row; as the confirming button it
    // also answers Return.
    column->addWidget(continue_, 0, Qt::AlignHCenter);
    SheetFrame::fixHeight(*this);

    connect(continue_, &QPushButton::clicked, this, [this] {
        if (state_) state_->setShowAbout(false);
    });
}

}  // namespace kavren
