#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include "app/controls/NumberRowRules.h"
#include "app/controls/ValueSlider.h"
#include "app/settings/CommandID.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace kavren {

class AppState;
class ShortcutStore;

// What a numeric property row shows and whom it tells.
struct NumberRowModel {
    QString title;  // shown verbatim, and the key of the shortcut lookup
    QString field;  // this row's key in AppState::fieldText
    double value = 0;
    ValueRange range;
    bool animated = false;  // the property's stopwatch is on
    bool keyed = false;     // a key sits at the playhead
    // Whether the stopwatch and key button reach keyframe commands. A row over a value that no
    // command keys shows neither: `none` gives their room to the title; `blank` keeps it empty, for
    // a row among keyframe rows, so that every title of the group starts in one column.
    enum class KeyButtons { shown, none, blank };
    KeyButtons keyButtons = KeyButtons::none;
    // The typed number reaches onChange when the edit ends (Return or the focus leaving) rather than
    // on every keystroke: for owners whose change drops the row's typed text, which would otherwise
    // eat a trailing "." mid-number. The slider reports at once either way.
    bool commitOnFinish = false;
    std::function<void()> onStopwatch;
    std::function<void()> onDiamond;
    std::function<void()> onSelect;
    std::function<void(double)> onChange;
};

// One numeric property: stopwatch, keyframe diamond, title, value field and slider; without keyframe
// commands, title, value field and slider only.
//
// The field shows `AppState::displayNumber` of the row's key and value. Every edit of it stores the
// raw text in `AppState::fieldText` first, then reports the value when the whole text reads as a
// decimal number (`numberrow::readTypedNumber`); refused text stays shown while the user types. When
// the edit ends (Return, or the focus leaving the field) the row drops its own entry, so the field
// shows the stored value again; after each slider move the slider shows it too. Help texts end in
// the chord of `keyedCommand()` and follow rebinding at once.
class NumberRow : public QWidget {
public:
    static constexpr int kSpacing = 6;
    static constexpr int kTitleWidth = 96;
    static constexpr int kFieldWidth = 68;
    static constexpr int kIconSize = 14;

    // `shortcuts` null means the process's shared store.
    NumberRow(AppState& store, NumberRowModel model, QWidget* parent = nullptr, ShortcutStore* shortcuts = nullptr);
    ~NumberRow() override;

    // The owner's redraw with new fields (a new value, range, switches or callbacks).
    void setModel(NumberRowModel model);
    const NumberRowModel& model() const { return model_; }

    // The command whose chord the help texts show, by exact title.
    std::optional<CommandID> keyedCommand() const { return numberrow::keyedCommand(model_.title); }

    // The help texts: the stopwatch's, the keyframe button's, and the one the title, field and
    // slider share.
    static QString stopwatchHelp();
    QString keyframeHelp() const;
    QString valueHelp() const;

    QToolButton* stopwatchButton() const { return stopwatch_; }
    QToolButton* keyframeButton() const { return diamond_; }
    QLabel* titleLabel() const { return title_; }
    QLineEdit* valueField() const { return edit_; }
    ValueSlider* slider() const { return slider_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEdited(const QString& text);
    void editFinished();
    void showFieldText();
    void showModel();
    void showHelp();

    AppState& store_;
    ShortcutStore& shortcuts_;
    NumberRowModel model_;
    QToolButton* stopwatch_;
    QToolButton* diamond_;
    QLabel* title_;
    QLineEdit* edit_;
    ValueSlider* slider_;
};

}  // namespace kavren
