#pragma once

// The rows the settings sheets are built from: a titled row whose title column lines up from row to
// row, a titled text field bound to a draft text, and the Cancel / OK button row.

#include <cstddef>
#include <functional>

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavren {

// Where a field's text comes from and where the user's typing goes.
struct TextBinding {
    std::function<QString()> read;
    std::function<void(const QString&)> write;
};

// Shows a bound text in its field. A field the user is typing in keeps its text unless `force`
// (the sheet just opened on a fresh draft): the draft may show it differently ("%.0f") and the
// caret must not jump. Only a real change is written.
void showBoundText(QLineEdit* field, const QString& text, bool force);

// A text field with a placeholder and a tooltip whose user's keystrokes (never the text the sheet
// shows) reach `write`.
QLineEdit* boundField(const QString& placeholder, const QString& help, std::function<void(const QString&)> write);
// A picker of the titles whose user's choice (never the entry the sheet shows) reaches `pick` with
// the chosen index.
QComboBox* indexPicker(const QStringList& titles, const QString& help, std::function<void(std::size_t)> pick);

// A row of a title in a column `kTitleWidth` wide, then the control.
class TitledRow : public QWidget {
public:
    static constexpr int kTitleWidth = 120;
    static constexpr int kGap = 8;  // between the title and the control, and between controls

    TitledRow(const QString& title, QWidget* control, QWidget* parent = nullptr);
    // A check box carries its own title: the row's title column stays empty, so the box lines up
    // with the fields above and below it.
    static TitledRow* checkBoxRow(QWidget* box);

    QLabel* titleLabel() const { return title_; }
    QWidget* control() const { return control_; }
    // For rows that hold more than one control.
    QHBoxLayout* row() const { return row_; }

private:
    QLabel* title_;
    QWidget* control_;
    QHBoxLayout* row_;
};

// A titled text field: the user's keystrokes go to the binding's write (never the text the row
// shows itself), and `refresh` shows what the binding reads.
class LabeledRow : public TitledRow {
public:
    LabeledRow(const QString& title, TextBinding binding, const QString& help, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    void refresh(bool force);

private:
    TextBinding binding_;
    QLineEdit* field_;
};

// The titled field: the title as plain text, a field with the title as placeholder and the help as
// tooltip. Shows the bound text at once.
LabeledRow* labeled(const QString& title, TextBinding binding, const QString& help);

// A flexible space, then "Cancel" (no key of its own) and "OK", the default button that Return
// presses wherever the focus is. Leading controls may be put before the space.
class DialogButtons : public QWidget {
public:
    DialogButtons(std::function<void()> cancel, std::function<void()> ok, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* okButton() const { return ok_; }
    // A button before the space that Return does not press.
    QPushButton* addLeadingButton(const QString& text, const QString& help, std::function<void()> action);

private:
    QHBoxLayout* row_;
    QPushButton* cancel_;
    QPushButton* ok_;
};

// The layer sheets' buttons: "Close without creating the layer" and "Create the layer".
DialogButtons* dialogButtons(std::function<void()> cancel, std::function<void()> ok);

}  // namespace kavren
