#pragma once

// Rules every value control of the editor follows, wherever it sits: number rows' sliders, spin
// boxes and pickers (combo boxes) alike. One event filter on the application applies them, so a
// control needs nothing of its own to follow them; the decisions are plain functions beside it.

#include <QObject>
#include <QRect>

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
