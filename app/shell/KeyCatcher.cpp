#include "app/shell/KeyCatcher.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include "app/settings/KeyEventTranslation.h"
#include "app/state/AppState.h"
#include "app/workspace/WindowStacking.h"

namespace kavren {

KeyCatcher::KeyCatcher(QWidget& window, AppState& state, QObject* parent)
    : QObject(parent), main_(window.window()), state_(&state) {
    qApp->installEventFilter(this);
}

KeyCatcher::~KeyCatcher() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyCatcher::takesText(const QWidget* focus) {
    if (!focus) return false;
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
        qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(focus)) return combo->isEditable();
    return false;
}

bool KeyCatcher::endsEdit(const QWidget* focus, int key) {
    if (!takesText(focus)) return false;
    if (key == Qt::Key_Escape) return true;
    const bool multiLine = qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus);
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !multiLine;
}

bool KeyCatcher::catchesKeysIn(const QWidget* window, const QWidget* main) {
    // The main window and the windows it owns; its dialogs keep their keys.
    const std::optional<WindowRole> role = roleOf(window, main);
    return role == WindowRole::main || role == WindowRole::owned;
}

bool KeyCatcher::keepsMenuKeys(const QWidget* window) {
    const auto* dialog = qobject_cast<const QDialog*>(window);
    return dialog && dialog->isWindow() && dialog->windowModality() == Qt::NonModal;
}

namespace {

// Whether an action of the main window's menus with an application-wide shortcut is bound to the
// key: Qt would run it from any window not blocked by a modal one.
bool isMenuKey(const QWidget& main, const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* action : main.findChildren<QAction*>())
        if (action->shortcutContext() == Qt::ApplicationShortcut && action->isEnabled() &&
            action->shortcuts().contains(pressed))
            return true;
    return false;
}

}  // namespace

bool KeyCatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() && main_) {
        // Accepted, the override keeps the shortcut from running and the key goes to the widget.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (keepsMenuKeys(static_cast<QWidget*>(watched)->window()) && isMenuKey(*main_, *key)) {
            event->accept();
            return true;
        }
        return false;
    }
    // A key press reaches the platform window first, then the focused widget: only the first counts.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !state_ || !main_) return false;
    QWidget* top = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (candidate->windowHandle() == watched) top = candidate;
    if (!catchesKeysIn(top, main_)) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != top) focus = nullptr;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (endsEdit(focus, key->key())) {
        // The field takes the key as it would anyway (a number is taken, a rename confirmed), then
        // lets go of the focus: the keys belong to the editor again.
        const QPointer<QWidget> field(focus);
        QCoreApplication::sendEvent(focus, event);
        if (field && field->hasFocus()) field->clearFocus();
        return true;
    }
    if (takesText(focus)) return false;
    const std::optional<KeyPress> press = translateKeyEvent(key->key(), key->modifiers());
    if (!press) return false;
    return state_->handleKey(press->code, press->characters, press->flagsRaw);
}

}  // namespace kavren
