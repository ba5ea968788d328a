#pragma once

#include <QDialog>

#include "app/state/AppState.h"

class QLabel;
class QVBoxLayout;

namespace kavren {

// The frame every settings sheet shares: a window-modal dialog over its parent window that follows
// one show flag of the editor state. The flag rising shows the sheet on its fresh draft; the flag
// falling (OK applied, or Cancel) hides it. Cancel, Escape and closing the window all go through
// `reject`, which only lowers the flag. The sheet keeps no state of its own: every change of a field
// it shows redraws it from the state.
class SheetDialog : public QDialog {
public:
    using Field = EditorFields::Field;
    // One of the state's sheet flags: its field, getter and setter.
    struct ShowFlag {
        Field field;
        bool (EditorFields::*get)() const;
        void (EditorFields::*set)(bool);
    };

    static constexpr int kPadding = 18;
    static constexpr int kSpacing = 10;

    // `width` is the sheet's whole width; its height follows the content.
    SheetDialog(AppState& store, ShowFlag flag, const QString& title, int width, QWidget* parent);

    // Lowers the flag and hides the sheet; nothing else changes.
    void reject() override;

    QLabel* titleLabel() const { return title_; }

protected:
    AppState& store() const { return store_; }
    // The column below the title, `kSpacing` apart, that the sheet fills.
    QVBoxLayout* column() const { return column_; }
    // Draws the state. `force` when the sheet opens: even the field being typed in is rewritten.
    virtual void refresh(bool force) = 0;
    // Whether a change of the field changes what the sheet shows.
    virtual bool shows(Field field) const = 0;

private:
    void fieldChanged(Field field);

    AppState& store_;
    ShowFlag flag_;
    QLabel* title_;
    QVBoxLayout* column_;
};

}  // namespace kavren
