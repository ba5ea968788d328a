#include "app/workspace/FloatingPanelController.h"

#include <algorithm>
#include <set>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "app/controls/Theme.h"
#include "app/workspace/DockGeometry.h"
#include "app/workspace/FloatingPanelRoot.h"
#include "app/workspace/PanelDrag.h"
#include "app/workspace/PanelGroupActions.h"
#include "app/workspace/WindowStacking.h"
#include "app/workspace/WorkspaceStore.h"
#include "app/workspace/XWindowType.h"

namespace kavren {

namespace {

// A window's content rectangle (Qt's global coordinates) on the screen that holds most of it, or
// the primary screen when none does, with `frame` around it on that screen too.
QRect onScreen(const QRect& wanted, const QMargins& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<QRectF> areas;
    for (const QScreen* screen : screens) areas.emplace_back(screen->geometry());
    const std::optional<std::size_t> holding = dock::screenHolding(QRectF(wanted), areas);
    const QScreen* screen = holding ? screens[qsizetype(*holding)] : QGuiApplication::primaryScreen();
    if (!screen) return wanted;
    return dock::placeFloating(QRectF(wanted), QRectF(screen->availableGeometry()), QMarginsF(frame)).toRect();
}

// A titled, closable tool window that asks for no minimise or maximise button (the Motif hints Qt
// writes from these flags).
constexpr Qt::WindowFlags kPanelWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A floating panel's own window: a tool window of the main window, so the desktop keeps it in front
// of the main window and hides and shows it with it. Closing it hides it and tells the controller;
// the controller decides what that means and when the window goes.
class FloatingPanelWindow : public QWidget {
public:
    FloatingPanelWindow(FloatingPanelController& controller, WorkspaceStore& store, const FloatingFrame& frame)
        : QWidget(store.mainWindow(), kPanelWindowFlags), controller_(controller) {
        setObjectName(QString::fromStdString(frame.id.text()));
        setWindowTitle(panelGroup::panelTitle(frame.panel));
        setMinimumSize(dock::kFloatMinWidth, dock::kFloatMinHeight);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Theme::panel());
        palette.setColor(QPalette::WindowText, Theme::text());
        palette.setColor(QPalette::ButtonText, Theme::text());
        setPalette(palette);
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new FloatingPanelRoot(store, frame.panel, this));
        frameWatch_.setInterval(kFrameLookMs);
        connect(&frameWatch_, &QTimer::timeout, this, [this] { lookAtFrame(); });
        xwindow::markTornOffPanel(*this);
    }

protected:
    // Never smaller than its panel needs (a timeline's header buttons, the graph editor's controls):
    // the panel asks again whenever its least size changes.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && layout()) {
            const QSize needed = layout()->totalMinimumSize();
            const QSize least(std::max(dock::kFloatMinWidth, needed.width()),
                              std::max(dock::kFloatMinHeight, needed.height()));
            if (minimumSize() != least) setMinimumSize(least);
        }
        return QWidget::event(event);
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) controller_.minimisedChanged();
    }

    void closeEvent(QCloseEvent* event) override {
        event->accept();
        controller_.windowClosed(objectName());
    }

    // The window is placed before the desktop frames it, with the frame the main window has, if
    // any. The desktop's own frame is known only once it has framed this window, and nothing says
    // when: look a few times after showing.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (framed_) return;
        looks_ = 0;
        frameWatch_.start();
    }

private:
    static constexpr int kFrameLookMs = 40;
    static constexpr int kFrameLooks = 75;  // a server without a desktop never frames a window

    // Once the frame is known the window moves only if the frame, title bar included, does not lie
    // wholly on a screen; the stored frame is not touched.
    void lookAtFrame() {
        const QWindow* handle = windowHandle();
        if (!isVisible() || !handle || ++looks_ > kFrameLooks) {
            frameWatch_.stop();
            return;
        }
        const QMargins frame = handle->frameMargins();
        if (frame.isNull()) return;
        framed_ = true;
        frameWatch_.stop();
        const QRect placed = onScreen(geometry(), frame);
        if (placed != geometry()) setGeometry(placed);
    }

    FloatingPanelController& controller_;
    QTimer frameWatch_;
    int looks_ = 0;
    bool framed_ = false;
};

}  // namespace

FloatingPanelController::FloatingPanelController(WorkspaceStore& store, QObject* parent)
    : QObject(parent), store_(store) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { bringBackMinimised(); });
}

FloatingPanelController::~FloatingPanelController() {
    closingFromSync_ = true;
    for (auto& [id, window] : windows_) delete window.data();
}

void FloatingPanelController::sync() {
    if (ended_) return;
    watchMainWindow();
    const std::vector<FloatingFrame>& frames = store_.current().floating;
    std::set<Uuid> ids;
    for (const FloatingFrame& frame : frames) ids.insert(frame.id);

    std::vector<Uuid> stale;
    for (const auto& [id, window] : windows_) {
        if (!ids.count(id)) stale.push_back(id);
    }
    for (const Uuid& id : stale) {
        QPointer<QWidget> window = windows_[id];
        windows_.erase(id);
        if (!window) continue;
        closingFromSync_ = true;
        window->close();
        closingFromSync_ = false;
        panelDrag::retire(window);
    }

    const double screenHeight = WorkspaceStore::primaryScreenHeight();
    bool made = false;
    for (const FloatingFrame& frame : frames) {
        if (windows_.count(frame.id)) continue;
        auto* window = new FloatingPanelWindow(*this, store_, frame);
        window->setGeometry(onScreen(dock::floatingWindowRect(frame, screenHeight), store_.windowFrameMargins()));
        window->show();
        window->raise();
        window->activateWindow();
        windows_[frame.id] = window;
        made = true;
    }
    // An alert waiting for an answer stays in front of a new window and keeps the keys.
    if (QWidget* modal = QApplication::activeModalWidget(); made && modal) {
        modal->raise();
        modal->activateWindow();
    }
}

void FloatingPanelController::closeAllForQuit() {
    ended_ = true;
    settle_.stop();
    closingFromSync_ = true;
    std::map<Uuid, QPointer<QWidget>> windows;
    windows.swap(windows_);
    for (auto& [id, window] : windows) {
        if (!window) continue;
        window->close();
        panelDrag::retire(window);
    }
    closingFromSync_ = false;
}

void FloatingPanelController::windowClosed(const QString& identifier) {
    if (closingFromSync_ || ended_) return;
    const std::optional<Uuid> id = Uuid::parse(identifier.toStdString());
    if (!id) return;
    const auto it = windows_.find(*id);
    if (it != windows_.end()) {
        panelDrag::retire(it->second);
        windows_.erase(it);
    }
    const std::vector<FloatingFrame>& frames = store_.current().floating;
    for (const FloatingFrame& frame : frames) {
        if (frame.id == *id) {
            store_.applyLayout(store_.current().closing(frame.panel));
            return;
        }
    }
}

void FloatingPanelController::minimisedChanged() {
    if (!ended_) settle_.start();
}

bool FloatingPanelController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedMain_ && event->type() == QEvent::WindowStateChange) minimisedChanged();
    return QObject::eventFilter(watched, event);
}

void FloatingPanelController::watchMainWindow() {
    QWidget* main = store_.mainWindow();
    if (main == watchedMain_) return;
    if (watchedMain_) watchedMain_->removeEventFilter(this);
    watchedMain_ = main;
    if (main) main->installEventFilter(this);
}

void FloatingPanelController::bringBackMinimised() {
    if (ended_) return;
    // A menu open in the editor already holds the keys, and raising the windows now would close it
    // under the user's pointer: look again once it has closed.
    if (QApplication::activePopupWidget()) {
        settle_.start();
        return;
    }
    QWidget* main = store_.mainWindow();
    const MainShown shown = mainShown(main);
    bool broughtBack = false;
    for (auto& [id, window] : windows_) {
        if (!window || !window->isVisible() || !bringBackFromMinimised(shown, window->isMinimized())) continue;
        // Mapped again, the window may be placed anew by the manager (openbox puts it in the top
        // left corner, over the main window's menus): it goes back where it was.
        const QRect place = window->geometry();
        window->showNormal();
        window->setGeometry(place);
        broughtBack = true;
    }
    if (broughtBack) bringMainForward(main);
}

QWidget* FloatingPanelController::window(const Uuid& frameID) const {
    const auto it = windows_.find(frameID);
    return it == windows_.end() ? nullptr : it->second.data();
}

}  // namespace kavren
