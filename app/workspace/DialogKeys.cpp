#include "app/workspace/DialogKeys.h"

#include <algorithm>
#include <optional>

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include "app/workspace/XRawPresses.h"
#include "app/workspace/XWindowType.h"

namespace kavren {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "kavren.dialogkeys", QtWarningMsg)

// Hand-overs older than this no longer count towards the limit.
constexpr qint64 kMovesWindowMs = 2000;
// How long a claim that the user's press would end lasts without one: a manager's own moves come
// within this time of a dialog's opening or closing. The opener may have held the keys already: a
// manager that focuses the window a closed dialog was transient for does so after the editor asked
// for the opener.
constexpr qint64 kSoftClaimMs = 1000;

QWidget* widgetOf(const QWindow* window) {
    if (!window) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    return nullptr;
}

// Whether `owner` is `widget` or owns it through its parents, across windows.
bool ownedBy(const QWidget* widget, const QWidget* owner) {
    for (; widget; widget = widget->parentWidget())
        if (widget == owner) return true;
    return false;
}

bool isDialog(const QObject* object) {
    const auto* dialog = qobject_cast<const QDialog*>(object);
    return dialog && dialog->isWindow();
}

bool isModal(const QWidget* dialog) { return dialog->windowModality() != Qt::NonModal; }

const xcb_screen_t* firstScreen(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

}  // namespace

KeysMove keysMove(KeysStage stage, KeysHolder holder, int managerMoves) {
    if (stage == KeysStage::done || holder != KeysHolder::editor) return KeysMove::stay;
    return managerMoves < kMaxManagerMoves ? KeysMove::toWanted : KeysMove::stay;
}

DialogKeys::DialogKeys(QWidget& main, QObject* parent) : QObject(parent), main_(&main) {
    clock_.start();
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) { reviewSoon(window); });
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QStringLiteral("xcb")) return;
    xcb_connection_t* connection = x11->connection();
    activeAtom_ = xwindow::atomNamed(connection, "_NET_ACTIVE_WINDOW");
    if (const xcb_screen_t* screen = firstScreen(connection))
        inputExtension_ = xraw::selectRawPresses(connection, screen->root);
    qApp->installNativeEventFilter(this);
}

DialogKeys::~DialogKeys() {
    if (!qApp) return;
    qApp->removeEventFilter(this);
    qApp->removeNativeEventFilter(this);
}

QWidget* DialogKeys::topModal() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (it->dialog && it->dialog->isVisible() && isModal(it->dialog)) return it->dialog;
    return nullptr;
}

bool DialogKeys::softClaimHolds() const {
    return soft_ != KeysStage::done && softTarget_ && softTarget_->isVisible() &&
           clock_.elapsed() - softSince_ <= kSoftClaimMs;
}

KeysStage DialogKeys::stage() const {
    if (softClaimHolds()) return soft_;
    return topModal() ? KeysStage::up : KeysStage::done;
}

QWidget* DialogKeys::wanted() const { return softClaimHolds() ? softTarget_.data() : topModal(); }

QWidget* DialogKeys::openerOf(const QWidget* dialog) const {
    for (const Open& open : open_)
        if (open.dialog == dialog) return open.opener;
    return nullptr;
}

bool DialogKeys::isEditorWindow(const QWidget* window) const {
    if (!window || !main_ || !ownedBy(window, main_)) return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

KeysHolder DialogKeys::holderOf(const QWindow* window) const {
    if (!window) return KeysHolder::none;
    const QWidget* widget = widgetOf(window);
    if (!widget) return KeysHolder::other;
    // The main window's own windows (the floating panels) take no part in what it wants.
    if (const QWidget* want = wanted(); want && (widget == want || (want != main_ && ownedBy(widget, want))))
        return KeysHolder::wanted;
    return isEditorWindow(widget) ? KeysHolder::editor : KeysHolder::other;
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress: userPressed(); break;
    // A window shown again after the manager minimised it, or hidden with it, is no dialog's
    // course.
    case QEvent::Show:
        if (!event->spontaneous() && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (isDialog(widget)) {
                shown(*widget);
            } else if (widget->isWindow() && isEditorWindow(widget)) {
                // A panel floated anew takes the keys as it should: no claim pulls them away.
                soft_ = KeysStage::done;
            }
        }
        break;
    case QEvent::Hide:
        if (!event->spontaneous() && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            hidden(*static_cast<QWidget*>(watched));
        break;
    default: break;
    }
    return false;
}

void DialogKeys::shown(QWidget& dialog) {
    if (openerOf(&dialog)) return;
    // A dialog deleted while it showed sent no hide.
    std::erase_if(open_, [](const Open& o) { return !o.dialog; });
    // The window that holds the keys, or is about to: what a closing dialog hands them back to
    // first, then the window Qt has active.
    QWidget* opener = wanted();
    if (!opener || !opener->isVisible()) {
        QWidget* active = QApplication::activeWindow();
        opener = active && active != &dialog && active->isVisible() && isEditorWindow(active) ? active : nullptr;
    }
    // While the main window is hidden (behind the launch splash) what opens comes from the launch,
    // and the keys go to the main window after it.
    if (!opener || !main_ || !main_->isVisible()) opener = main_;
    open_.push_back({&dialog, opener});
    moves_.clear();
    if (isModal(&dialog)) {
        soft_ = KeysStage::done;
    } else {
        soft_ = KeysStage::opening;
        softTarget_ = &dialog;
        softSince_ = clock_.elapsed();
    }
    // Once it shows: an exec'd dialog shows inside its own event loop.
    const QPointer<QWidget> shownDialog(&dialog);
    QMetaObject::invokeMethod(
        this,
        [shownDialog] {
            if (!shownDialog || !shownDialog->isVisible()) return;
            shownDialog->raise();
            shownDialog->activateWindow();
        },
        Qt::QueuedConnection);
}

void DialogKeys::hidden(QWidget& window) {
    const QWidget* holding = widgetOf(QGuiApplication::focusWindow());
    const bool heldKeys = holding && ownedBy(holding, &window);
    QWidget* back = nullptr;
    if (isDialog(&window)) {
        const auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.dialog == &window; });
        if (it == open_.end()) return;
        const bool held = heldKeys || isModal(&window) || softTarget_ == &window;
        back = it->opener;
        open_.erase(it);
        if (!held) return;
        if (!back || !back->isVisible()) back = topModal();
    } else if (isEditorWindow(&window) && &window != main_ && heldKeys) {
        // A floating panel docked back or closed with the keys.
        back = main_;
    } else {
        return;
    }
    if (!back || !back->isVisible()) back = main_ && main_->isVisible() ? main_.data() : nullptr;
    if (!back) {
        soft_ = KeysStage::done;
        return;
    }
    soft_ = KeysStage::returning;
    softTarget_ = back;
    softSince_ = clock_.elapsed();
    moves_.clear();
    // Without a window manager nothing else gives the keys back, and the menus' keys answer only
    // in an active window.
    back->activateWindow();
}

void DialogKeys::userPressed() {
    // The user has put the keys where they want them; a modal dialog keeps its claim.
    soft_ = KeysStage::done;
    moves_.clear();
}

namespace {

QWindow* windowWithId(xcb_window_t id) {
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == WId(id)) return window;
    return nullptr;
}

// The window manager's active window as it names it on the root window; none when it names none
// or cannot be asked.
std::optional<xcb_window_t> managersActiveWindow(xcb_connection_t* connection, xcb_atom_t atom, xcb_window_t root) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply) return std::nullopt;
    std::optional<xcb_window_t> active;
    if (reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= int(sizeof(xcb_window_t)))
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return active;
}

}  // namespace

bool DialogKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & 0x7f;
    if (xraw::isRawPress(message, inputExtension_)) {
        userPressed();
        return false;
    }
    if (stage() == KeysStage::done) return false;
    if (type == XCB_FOCUS_IN) {
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        // The pointer's window is told of focus it does not have; only a window's own focus counts.
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR) return false;
        if (QWindow* window = windowWithId(focus->event)) reviewSoon(window);
    } else if (type == XCB_PROPERTY_NOTIFY) {
        // A manager may name another window active without moving the input focus: its choice
        // counts too, or its next decision would start from the wrong window.
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || activeAtom_ == XCB_NONE || change->atom != activeAtom_) return false;
        const std::optional<xcb_window_t> active = managersActiveWindow(x11->connection(), activeAtom_, change->window);
        if (!active) return false;
        if (QWindow* window = windowWithId(*active)) reviewSoon(window);
    }
    return false;
}

void DialogKeys::reviewSoon(QWindow* holder) {
    if (stage() == KeysStage::done) return;
    // The server's focus event and Qt's report of the same change come in one batch: one review
    // of the latest holder answers both.
    latest_ = holder;
    if (reviewQueued_) return;
    reviewQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            reviewQueued_ = false;
            review(latest_);
        },
        Qt::QueuedConnection);
}

int DialogKeys::managerMoves() {
    const qint64 now = clock_.elapsed();
    while (!moves_.empty() && now - moves_.front() > kMovesWindowMs) moves_.pop_front();
    return int(moves_.size());
}

QPointer<QWindow> DialogKeys::managersChoice() const {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || activeAtom_ == XCB_NONE) return nullptr;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = firstScreen(connection);
    if (!screen) return nullptr;
    const std::optional<xcb_window_t> active = managersActiveWindow(connection, activeAtom_, screen->root);
    return active ? windowWithId(*active) : nullptr;
}

void DialogKeys::review(const QPointer<QWindow>& reported) {
    const KeysStage now = stage();
    QWidget* want = wanted();
    // A dialog hidden for a while (behind the launch splash) asks for nothing until it shows again.
    if (now == KeysStage::done || !want || !want->isVisible()) return;
    // Reports come in bursts and the last one is not always the latest state, and a manager may
    // name one window active while the input focus is in another: whichever of the window
    // reported, the one Qt holds focused and the one the manager names calls for a hand-over
    // gets it. Asking again for a window that has the keys already does no harm.
    const int moves = managerMoves();
    KeysMove move = KeysMove::stay;
    for (const QWindow* holder : {reported.data(), QGuiApplication::focusWindow(), managersChoice().data()}) {
        const KeysHolder who = holderOf(holder);
        qCDebug(lcKeys) << "stage" << int(now) << "holder" << (holder ? holder->title() : QString()) << int(who);
        if (move == KeysMove::stay && holder) move = keysMove(now, who, moves);
    }
    if (move == KeysMove::stay) return;
    moves_.push_back(clock_.elapsed());
    // A click on a window the dialog blocks may have raised that window over it. The main window
    // and its panels keep the order the desktop gave them.
    if (isDialog(want)) want->raise();
    want->activateWindow();
}

}  // namespace kavren
