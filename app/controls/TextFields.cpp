/*
 * Provides single-line and multi-line text edits that send user edits to `change_` through
 * `controlrules::handOver`. They redisplay the stored text with `showStored`, placing the caret
 * with `controlrules::caretForStored`.
 */
#include "app/controls/TextFields.h"

#include <QTextCursor>

#include "app/controls/ControlRules.h"

namespace kavren {

TextField::TextField(std::function<std::optional<QString>()> stored, std::function<void(const QString&)> change,
                     QWidget* parent)
    : QLineEdit(parent), stored_(std::move(stored)), change_(std::move(change)) {
    // textEdited: the user's edits only, never the text shown for the store.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { controlrules::handOver(this, change_, text); });
}

void TextField::showStored() {
    const std::optional<QString> held = stored_ ? stored_() : std::nullopt;
    // Nothing to show, or the same text, leaves the field and its caret untouched.
    if (!held || *held == text()) return;
    // The caret is worked out before `setText`, which moves it to the end.
    const int caret = controlrules::caretForStored(text(), cursorPosition(), *held);
    setText(*held);
    setCursorPosition(caret);
}

TextArea::TextArea(std::function<std::optional<QString>()> stored, std::function<void(const QString&)> change,
                   QWidget* parent)
    : QPlainTextEdit(parent), stored_(std::move(stored)), change_(std::move(change)) {
    // `QPlainTextEdit` has only `textChanged`, which also fires for `setPlainText`. The `showing_`
    // flag keeps the row's own writes from going back to the store.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) controlrules::handOver(this, change_, toPlainText());
    });
}

void TextArea::showStored() {
    const std::optional<QString> held = stored_ ? stored_() : std::nullopt;
    if (!held) return;
    const QString shown = toPlainText();
    if (*held == shown) return;
    const int caret = controlrules::caretForStored(shown, textCursor().position(), *held);
    // The flag must wrap `setPlainText` alone, as `textChanged` fires synchronously inside it.
    showing_ = true;
    setPlainText(*held);
    showing_ = false;
    // `textCursor` returns a copy, so the moved cursor must be set back.
    QTextCursor cursor = textCursor();
    cursor.setPosition(caret);
    setTextCursor(cursor);
}

}  // namespace kavren
