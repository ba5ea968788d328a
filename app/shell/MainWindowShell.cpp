#include "app/shell/MainWindowShell.h"

#include <functional>

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWindow>

#include "app/shell/SplashView.h"
#include "app/state/AppState.h"
#include "app/workspace/WindowStacking.h"

namespace kavren {

namespace {

// Sees every window of the application shown while it lives; the desktop may show one without
// activating it (no window manager does, for one), so activation alone would miss it.
class ShownWindowWatcher final : public QObject {
public:
    explicit ShownWindowWatcher(std::function<void(QWindow*)> shown) : shown_(std::move(shown)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowHandle()) shown_(widget->windowHandle());
        }
        return false;
    }

private:
    std::function<void(QWindow*)> shown_;
};

}  // namespace

MainWindowShell::MainWindowShell() = default;

MainWindowShell::~MainWindowShell() {
    // The splash is a top-level window without a parent; it goes with the shell that made it.
    if (splash_ && ownsSplash_) delete splash_.data();
}

QRect MainWindowShell::centredIn(const QRect& available, QSize size) {
    const int x = available.x() + (available.width() - size.width()) / 2;
    const int y = available.y() + (available.height() - size.height()) / 2;
    return {QPoint(x, y), size};
}

QRect MainWindowShell::splashGeometry(QSize size) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty()) screen = QGuiApplication::screens().front();
    if (!screen) return {QPoint(0, 0), size};
    return centredIn(screen->availableGeometry(), size);
}

void MainWindowShell::showSplash(AppState& state) {
    if (splash_) return;
    state_ = &state;
    auto* splash = new SplashView(state);
    splash->setGeometry(splashGeometry(splash->size()));
    splash_ = splash;
    ownsSplash_ = true;

    // A window shown or activated while the splash is up is hidden just after, not inside the event.
    // Watching starts first: showing the splash may run queued work that shows a window.
    const auto hideSoon = [this](QWindow* window) {
        QPointer<QWindow> seen(window);
        QMetaObject::invokeMethod(
            watcher_.get(), [this, seen] { hideWhileSplashing(seen); }, Qt::QueuedConnection);
    };
    watcher_ = std::make_unique<ShownWindowWatcher>(hideSoon);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, watcher_.get(), hideSoon);

    hidden_.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == splash || !window->isVisible()) continue;
        window->hide();
        hidden_.emplace_back(window);
    }

    splash->show();
    splash->raise();
    splash->activateWindow();
}

void MainWindowShell::hideWhileSplashing(QWindow* window) {
    if (!window || !state_ || state_->phase() != AppPhase::splash) return;
    if (splash_ && splash_->windowHandle() == window) return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != window || !widget->isVisible()) continue;
        widget->hide();
        hidden_.emplace_back(widget);
    }
}

void MainWindowShell::bringForward() {
    if (!splash_) return;
    splash_->show();
    splash_->raise();
    splash_->activateWindow();
}

void MainWindowShell::closeAndRevealMain() {
    watcher_.reset();
    if (splash_) {
        QWidget* splash = splash_;
        splash_ = nullptr;
        splash->close();
        // Only the splash this shell built is its to delete; one handed in belongs to its maker.
        if (ownsSplash_) splash->deleteLater();
        ownsSplash_ = false;
    }
    // The floating panels and any alert raised meanwhile, hidden during the splash, come back with
    // the main window, and stay in front of it: an alert behind the window it blocks would leave
    // the editor deaf to every click and key.
    std::vector<QPointer<QWidget>> hidden;
    hidden.swap(hidden_);
    if (main_) main_->show();
    for (const QPointer<QWidget>& window : hidden)
        if (window && window != main_) window->show();
    bringMainForward(main_);
}

}  // namespace kavren
