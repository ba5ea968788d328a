#include "app/workspace/SheetKeys.h"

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

namespace kavren {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "kavren.sheetkeys", QtWarningMsg)

// A manager that takes the keys back this often within this time is left to have its way.
constexpr qint64 kMovesWindowMs = 2000;
// How long after a sheet closed a window other than its opener taking the keys is the manager's
// doing rather than the user's. The opener may have held them already: a manager that focuses the
// window a closed dialog was transient for does so after the editor asked for the opener. A click
// or a key press of the user's ends it sooner.
constexpr qint64 kReturningMs = 1000;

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

}  // namespace

KeysMove keysMove(KeysStage stage, KeysHolder holder, int recentMoves) {
    if (recentMoves >= kMaxRecentMoves) return KeysMove::stay;
    switch (stage) {
    case KeysStage::up:
        return holder == KeysHolder::editor || holder == KeysHolder::opener ? KeysMove::toSheet : KeysMove::stay;
    case KeysStage::returning: return holder == KeysHolder::editor ? KeysMove::toOpener : KeysMove::stay;
    case KeysStage::done: return KeysMove::stay;
    }
    return KeysMove::stay;
}

SheetKeys::SheetKeys(QObject* parent) : QObject(parent) { clock_.start(); }

SheetKeys::~SheetKeys() { watch(false); }

void SheetKeys::opened(QDialog& sheet, QWidget* main, QWidget* opener) {
    sheet_ = &sheet;
    main_ = main;
    // A floating panel counts as the opener only while the main window shows: an alert raised
    // during the launch splash comes from the launch, and its keys go to the main window after.
    const bool editorWindow = opener && main && main->isVisible() && ownedBy(opener, main) && opener->isWindow();
    opener_ = editorWindow || opener == main ? opener : main;
    stage_ = KeysStage::up;
    moves_.clear();
    watch(true);
    sheet.raise();
    sheet.activateWindow();
}

void SheetKeys::closed() {
    if (stage_ != KeysStage::up) return;
    stage_ = KeysStage::returning;
    closedAt_ = clock_.elapsed();
    moves_.clear();
    QWidget* back = opener_ ? opener_.data() : main_.data();
    if (!back || !back->isVisible()) {
        stage_ = KeysStage::done;
        watch(false);
        return;
    }
    // Without a window manager nothing else gives the keys back, and the menus' keys answer only
    // in an active window.
    back->activateWindow();
}

KeysHolder SheetKeys::holderOf(const QWindow* window) const {
    if (!window) return KeysHolder::none;
    const QWidget* widget = widgetOf(window);
    if (!widget) return KeysHolder::other;
    if (sheet_ && ownedBy(widget, sheet_)) return KeysHolder::sheet;
    if (opener_ && widget == opener_) return KeysHolder::opener;
    if (main_ && ownedBy(widget, main_) && !qobject_cast<const QDialog*>(widget)) return KeysHolder::editor;
    return KeysHolder::other;
}

bool SheetKeys::eventFilter(QObject*, QEvent* event) {
    if (stage_ == KeysStage::returning &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        stage_ = KeysStage::done;
    return false;
}

void SheetKeys::watch(bool on) {
    if (on != watchingInput_ && qApp) {
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
        watchingInput_ = on;
    }
    if (on && !focusWatch_) {
        focusWatch_ =
            connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) { reviewSoon(window); });
    } else if (!on && focusWatch_) {
        disconnect(focusWatch_);
        focusWatch_ = {};
    }
    if (on && !filtering_ && QGuiApplication::platformName() == QStringLiteral("xcb")) {
        if (activeAtom_ == XCB_NONE) {
            if (const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
                static constexpr char name[] = "_NET_ACTIVE_WINDOW";
                xcb_connection_t* connection = x11->connection();
                if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                        connection, xcb_intern_atom(connection, 1, sizeof(name) - 1, name), nullptr)) {
                    activeAtom_ = reply->atom;
                    free(reply);
                }
            }
        }
        qApp->installNativeEventFilter(this);
        filtering_ = true;
    } else if (!on && filtering_) {
        if (qApp) qApp->removeNativeEventFilter(this);
        filtering_ = false;
    }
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

bool SheetKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || stage_ == KeysStage::done) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & 0x7f;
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

void SheetKeys::reviewSoon(QWindow* holder) {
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

int SheetKeys::recentMoves() {
    const qint64 now = clock_.elapsed();
    while (!moves_.empty() && now - moves_.front() > kMovesWindowMs) moves_.pop_front();
    return int(moves_.size());
}

QPointer<QWindow> SheetKeys::managersChoice() const {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || activeAtom_ == XCB_NONE) return nullptr;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return nullptr;
    const std::optional<xcb_window_t> active = managersActiveWindow(connection, activeAtom_, screen->root);
    return active ? windowWithId(*active) : nullptr;
}

void SheetKeys::review(const QPointer<QWindow>& reported) {
    if (stage_ == KeysStage::returning && clock_.elapsed() - closedAt_ > kReturningMs) stage_ = KeysStage::done;
    if (stage_ == KeysStage::up && !sheet_) stage_ = KeysStage::done;
    if (stage_ == KeysStage::done) {
        watch(false);
        return;
    }
    // A sheet hidden for a while (behind the launch splash) asks for nothing until it shows again.
    if (stage_ == KeysStage::up && !sheet_->isVisible()) return;
    // Reports come in bursts and the last one is not always the latest state, and a manager may
    // name one window active while the input focus is in another: whichever of the window
    // reported, the one Qt holds focused and the one the manager names calls for a hand-over
    // gets it. Asking again for a window that has the keys already does no harm.
    const int recent = recentMoves();
    KeysMove move = KeysMove::stay;
    for (const QWindow* holder : {reported.data(), QGuiApplication::focusWindow(), managersChoice().data()}) {
        const KeysHolder who = holderOf(holder);
        qCDebug(lcKeys) << "stage" << int(stage_) << "holder" << (holder ? holder->title() : QString()) << int(who);
        if (move == KeysMove::stay && holder) move = keysMove(stage_, who, recent);
    }
    switch (move) {
    case KeysMove::stay: return;
    case KeysMove::toSheet:
        moves_.push_back(clock_.elapsed());
        // A click on a window the sheet blocks may have raised that window over it.
        sheet_->raise();
        sheet_->activateWindow();
        return;
    case KeysMove::toOpener:
        moves_.push_back(clock_.elapsed());
        if (QWidget* back = opener_ ? opener_.data() : main_.data()) back->activateWindow();
        return;
    }
}

}  // namespace kavren
