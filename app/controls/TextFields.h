#pragma once

#include <functional>
#include <optional>

#include <QLineEdit>
#include <QPlainTextEdit>

namespace kavren {

// Text fields over one stored text that show what the store holds once it has answered: every
// edit the user makes goes to the store, and then the field reads the store again. A refused
// keystroke (a locked layer) is gone at once, the caret staying where it was.
//
// `stored` answers the text the store holds now, none when there is nothing to show (the field is
// then left alone); `change` hands the user's text to the store. Both are called on the GUI thread
// only. Only stores that keep the text as typed suit them: a store that trims would take the
// trailing blank out from under the user's caret.

// One line, for a name.
class TextField : public QLineEdit {
public:
    TextField(std::function<std::optional<QString>()> stored, std::function<void(const QString&)> change,
              QWidget* parent = nullptr);
    // Shows the stored text when it differs from the field's, without reporting an edit. Owners
    // call it on the store's change signals; the field calls it itself after every edit.
    void showStored();

private:
    std::function<std::optional<QString>()> stored_;
    std::function<void(const QString&)> change_;
};

// Several lines, for a text layer's words.
class TextArea : public QPlainTextEdit {
public:
    TextArea(std::function<std::optional<QString>()> stored, std::function<void(const QString&)> change,
             QWidget* parent = nullptr);
    // As TextField::showStored. `textChanged` still reports the stored text to the owner's other
    // listeners (the ones that fit the field to its lines); only the store does not hear it again.
    void showStored();

private:
    std::function<std::optional<QString>()> stored_;
    std::function<void(const QString&)> change_;
    bool showing_ = false;
};

}  // namespace kavren
