#include "app/controls/ControlRules.h"

#include <algorithm>

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include "app/controls/ColorWell.h"

namespace kavren {

namespace controlrules {

ValueControl valueControlOf(const QWidget* widget) {
    if (!widget || qobject_cast<const QScrollBar*>(widget)) return ValueControl::none;
    if (qobject_cast<const QAbstractSlider*>(widget)) return ValueControl::slider;
    if (qobject_cast<const QAbstractSpinBox*>(widget)) return ValueControl::spinBox;
    if (qobject_cast<const QComboBox*>(widget)) return ValueControl::picker;
    return ValueControl::none;
}

QWidget* valueControlUnder(QWidget* receiver) {
    if (!receiver) return nullptr;
    if (valueControlOf(receiver) != ValueControl::none) return receiver;
    // A spin box's or an editable picker's own line edit; never across a window, so the list of
    // an open picker (its own window) scrolls as a list.
    QWidget* holder = receiver->isWindow() ? nullptr : receiver->parentWidget();
    const ValueControl kind = valueControlOf(holder);
    return kind == ValueControl::spinBox || kind == ValueControl::picker ? holder : nullptr;
}

bool wheelChangesValue(ValueControl control, bool hasFocus) { return control == ValueControl::none || hasFocus; }

QRect popupInside(const QRect& popup, const QRect& screen) {
    if (screen.isEmpty() || popup.isEmpty()) return popup;
    QRect placed(popup.topLeft(), popup.size().boundedTo(screen.size()));
    if (placed.right() > screen.right()) placed.moveRight(screen.right());
    if (placed.bottom() > screen.bottom()) placed.moveBottom(screen.bottom());
    if (placed.left() < screen.left()) placed.moveLeft(screen.left());
    if (placed.top() < screen.top()) placed.moveTop(screen.top());
    return placed;
}

int caretForStored(const QString& shown, int caret, const QString& stored) {
    const qsizetype shortest = std::min(shown.size(), stored.size());
    qsizetype head = 0;
    while (head < shortest && shown[head] == stored[head]) ++head;
    qsizetype tail = 0;
    while (tail < shortest - head && shown[shown.size() - 1 - tail] == stored[stored.size() - 1 - tail]) ++tail;
    if (caret <= head) return caret;
    if (caret >= shown.size() - tail) return int(std::max<qsizetype>(stored.size() - (shown.size() - caret), 0));
    return int(stored.size() - tail);
}

}  // namespace controlrules

namespace {
namespace control_rules {

// The pop-up list of a picker: a window of its own whose parent is the picker.
QComboBox* pickerOfPopup(QWidget* widget) {
    if (widget->windowType() != Qt::Popup) return nullptr;
    return qobject_cast<QComboBox*>(widget->parentWidget());
}

// The dialog that takes a Return pressed on `widget` in place of it: a push button that is neither
// the dialog's default button nor made one by focus (a sheet's "Choose", a pane's buttons), and a
// colour well, which opens its dialog on Return elsewhere, leave Return to their dialog, which
// presses its default button. GTK's desktop theme has Qt press the focused button with Return too;
// the editor's dialogs keep one meaning for the key whatever the desktop's theme. Null where the
// widget keeps the key.
QDialog* dialogTakingReturn(QWidget* widget, const QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return nullptr;
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return nullptr;
    if (const auto* button = qobject_cast<QPushButton*>(widget)) {
        if (button->autoDefault() || button->isDefault()) return nullptr;
    } else if (!dynamic_cast<ColorWell*>(widget)) {
        return nullptr;
    }
    return qobject_cast<QDialog*>(widget->window());
}

// Puts the widget at the start of the room its layout gives it, at its own preferred width: the
// room still grows with the row (so the row's other items do not drift apart), the widget does not.
bool placeAtStart(QLayout& layout, const QWidget& widget) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &widget) {
            const Qt::Alignment vertical = item->alignment() & Qt::AlignVertical_Mask;
            if ((item->alignment() & Qt::AlignHorizontal_Mask) == 0) {
                item->setAlignment(vertical | Qt::AlignLeft);
                layout.invalidate();
            }
            return true;
        }
        if (item->layout() && placeAtStart(*item->layout(), widget)) return true;
    }
    return false;
}

// Offers the turn to the widgets that hold the control, innermost first, as the desktop's own
// propagation would, until one takes it (a scroll area scrolls). Done here rather than left to Qt,
// which passes on only the wheel events that came from the desktop.
void passWheelUp(const QWidget& control, const QWheelEvent& wheel) {
    const QPointF global = wheel.globalPosition();
    for (QWidget* holder = control.isWindow() ? nullptr : control.parentWidget(); holder;
         holder = holder->parentWidget()) {
        QWheelEvent turn(holder->mapFromGlobal(global), global, wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                         wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
        turn.setTimestamp(wheel.timestamp());
        QCoreApplication::sendEvent(holder, &turn);
        if (turn.isAccepted() || holder->isWindow() || holder->testAttribute(Qt::WA_NoMousePropagation)) return;
    }
}

void keepInsideScreen(QWidget* popup, const QComboBox& picker) {
    const QScreen* screen = picker.screen();
    if (!screen) return;
    const QRect placed = controlrules::popupInside(popup->geometry(), screen->availableGeometry());
    if (placed != popup->geometry()) popup->setGeometry(placed);
}

QPointer<ControlRules>& installed() {
    static QPointer<ControlRules> rules;
    return rules;
}

}  // namespace control_rules
}  // namespace

ControlRules::ControlRules(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    for (QWidget* widget : QApplication::allWidgets()) adopt(widget);
}

ControlRules::~ControlRules() {
    if (qApp) qApp->removeEventFilter(this);
}

void ControlRules::adopt(QWidget* widget) {
    const controlrules::ValueControl kind = controlrules::valueControlOf(widget);
    if (kind == controlrules::ValueControl::none) return;
    // Wheel focus would hand the focus to a control as the pointer wheels past it, and with the
    // focus the value; a click or Tab still gives it.
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
    if (auto* picker = qobject_cast<QComboBox*>(widget)) {
        picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (QWidget* holder = picker->parentWidget(); holder && holder->layout())
            control_rules::placeAtStart(*holder->layout(), *picker);
    }
}

bool ControlRules::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Polish: adopt(widget); break;
    case QEvent::Wheel:
        if (QWidget* control = controlrules::valueControlUnder(widget);
            control && !controlrules::wheelChangesValue(controlrules::valueControlOf(control), control->hasFocus())) {
            control_rules::passWheelUp(*control, *static_cast<QWheelEvent*>(event));
            // Taken here, so that Qt does not offer it to the holders a second time.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (QDialog* dialog = control_rules::dialogTakingReturn(widget, *static_cast<QKeyEvent*>(event))) {
            QCoreApplication::sendEvent(dialog, event);
            return true;
        }
        break;
    case QEvent::Show:
        if (const QComboBox* picker = control_rules::pickerOfPopup(widget))
            control_rules::keepInsideScreen(widget, *picker);
        break;
    default: break;
    }
    return false;
}

void installControlRules() {
    if (!qApp || control_rules::installed()) return;
    control_rules::installed() = new ControlRules(qApp);
}

}  // namespace kavren
