#pragma once

// Rules every value control of the editor follows, wherever it sits: number rows' sliders, spin
// boxes and pickers (combo boxes) alike. One event filter on the application applies them, so a
// control needs nothing of its own to follow them; the decisions are plain functions beside it.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace kavren {

namespace controlrules {

// What a widget is, as far as the wheel is concerned. A scroll bar is no value control: the wheel
// scrolls with it as it always does.
enum class ValueControl { none, slider, spinBox, picker };

ValueControl valueControlOf(const QWidget* widget);

// The control a wheel turn over `receiver` would change: the receiver itself or the spin box or
// picker it is part of (their inner line edit); null when it is none.
QWidget* valueControlUnder(QWidget* receiver);

// Whether the wheel changes the control: only while it has the keyboard focus. Otherwise the turn
// goes on to what holds the control, and the panel scrolls.
bool wheelChangesValue(ValueControl control, bool hasFocus);

// Where a picker's pop-up goes so that it lies inside the screen's available area: moved left or
// up as far as it runs past the right or bottom edge, then right or down past the left or top edge,
// and cut to the area's size when it is larger. An empty area leaves it where it is.
QRect popupInside(const QRect& popup, const QRect& screen);

// The rule of every control over the store (picker, switch, colour well, text field): the user's
// change goes to the store, and then the control shows what the store holds, whether the change
// was applied, refused (a locked layer) or clamped. `change` (a std::function, possibly empty) runs
// from a copy and the control is read again only while it lives: the owner's redraw during the call
// may replace the callback, rebuild what it captured, or the control itself.
template <class Control, class Change, class Value>
void handOver(Control* control, const Change& change, const Value& value) {
    const QPointer<Control> alive(control);
    if (const Change copy = change; copy) copy(value);
    if (alive) alive->showStored();
}

// Where the caret goes when a text field that shows `shown`, its caret at `caret`, is given the
// stored text: it keeps its place in the text the two share at their start, or its distance from
// the end in the text they share at their end; inside the part that differs (a refused keystroke,
// what the store cut off) it goes to the end of that part in the stored text.
int caretForStored(const QString& shown, int caret, const QString& stored);

}  // namespace controlrules

// The application-wide filter that applies the rules above. Pickers also take the width of their
// longest entry instead of stretching across their row.
class ControlRules final : public QObject {
public:
    // Watches every widget of the application until it is destroyed.
    explicit ControlRules(QObject* parent = nullptr);
    ~ControlRules() override;

    // Adopts a widget made before the rules were installed: its focus policy and picker sizing.
    static void adopt(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the rules once for the running application (later calls do nothing). Call after the
// QApplication is built, before any window shows.
void installControlRules();

}  // namespace kavren
