/*
 * Keeps the workspace library, the drag state and the view flags in one QObject, loaded from and
 * written back to QSettings as workspace-file text. View actions call its operations, which swap
 * in a new layout or library, signal, then persist. A drag starts with beginDrag; an
 * application-wide filter queues finishDrag after each left release, which floats the panel unless
 * acceptDrop took it first. Placement goes through replaceable providers for the pointer, the main
 * frame and the screen area, all in lower-left screen points converted from Qt's top-left
 * coordinates.
 */
#include "app/workspace/WorkspaceStore.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QScreen>

#include "app/settings/UserSettings.h"
#include "app/state/AppState.h"
#include "app/workspace/DockGeometry.h"
#include "app/workspace/FloatingPanelController.h"
#include "model/workspace/WorkspaceFile.h"

namespace kavren {

namespace {

WorkspaceLibrary loadLibrary(QSettings& settings) {
    // Any exception from reading falls back to the default library, as does having no stored text
    // at all.
    if (const auto text = readSettingsText(settings, WorkspaceStore::defaultsKey)) {
        try {
            return workspaceFile::read(*text);
        } catch (const std::exception&) {
            // Unreadable: the default library, silently; the stored text stays until persist().
        }
    }
    return WorkspaceLibrary::defaultLibrary();
}

bool isFloating(const WorkspaceLayout& layout, PanelID panel) {
    return std::any_of(layout.floating.begin(), layout.floating.end(),
                       [panel](const FloatingFrame& f) { return f.panel == panel; });
}

// Set by shared() and cleared by the destructor, so sharedExists() turns false once that store is
// gone.
WorkspaceStore* sharedInstance = nullptr;

// Watches every left-button release of the application and queues one finishDrag for it. A
// release propagating from a window to its widgets passes the filter several times; only the first
// pass queues. The event always goes on.
class MouseUpMonitor : public QObject {
public:
    explicit MouseUpMonitor(WorkspaceStore* store) : QObject(store), store_(store) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The queued call runs only after the release has been delivered. A drop target handling
        // the same release therefore calls acceptDrop first, and finishDrag finds no drag.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !queued_) {
            queued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    queued_ = false;
                    store_->finishDrag();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    WorkspaceStore* store_;
    bool queued_ = false;
};

}  // namespace

WorkspaceStore& WorkspaceStore::shared() {
    if (!sharedInstance) {
        sharedInstance = new WorkspaceStore(openUserSettings());
        // Without an application object there is no event stream to watch, so no monitor is
        // installed, but the store is still built.
        if (QCoreApplication::instance()) sharedInstance->installMouseUpMonitor();
    }
    return *sharedInstance;
}

bool WorkspaceStore::sharedExists() { return sharedInstance != nullptr; }

WorkspaceStore::WorkspaceStore(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), library_(loadLibrary(*settings_)) {
    // The defaults read the real cursor, main window and screens. A height of 0 means no screen,
    // so they give nothing.
    pointer_ = []() -> std::optional<QPointF> {
        const double height = primaryScreenHeight();
        if (height <= 0) return std::nullopt;
        return toScreenPoint(QPointF(QCursor::pos()), height);
    };
    mainFrame_ = [this]() -> std::optional<QRectF> {
        if (!mainWindow_ || !mainWindow_->isVisible()) return std::nullopt;
        return toScreenRect(QRectF(mainWindow_->frameGeometry()), primaryScreenHeight());
    };
    screenArea_ = [this](QPointF point) -> std::optional<ScreenArea> {
        const double height = primaryScreenHeight();
        if (height <= 0) return std::nullopt;
        // Converts back to Qt coordinates to ask Qt for the screen: with height 1080, point (100,
        // 80) becomes (100, 1000). Off every screen, the primary one is used.
        const QPointF qt(point.x(), height - point.y());
        const QScreen* screen = QGuiApplication::screenAt(qt.toPoint());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (!screen) return std::nullopt;
        return ScreenArea{toScreenRect(QRectF(screen->availableGeometry()), height), QMarginsF(windowFrameMargins())};
    };
    editorProvider_ = []() -> EditorStateLink* { return AppState::shared(); };
}

WorkspaceStore::~WorkspaceStore() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

FloatingPanelController& WorkspaceStore::floats() {
    // Built on first call; the controller is owned by this store and gets a reference to it.
    if (!floats_) floats_ = std::make_unique<FloatingPanelController>(*this);
    return *floats_;
}

// ---- Published fields

void WorkspaceStore::setLibrary(WorkspaceLibrary library) {
    library_ = std::move(library);
    Q_EMIT libraryChanged();
}

void WorkspaceStore::setCurrent(WorkspaceLayout layout) {
    library_.current = std::move(layout);
    Q_EMIT libraryChanged();
}

void WorkspaceStore::applyLayout(WorkspaceLayout layout) {
    setCurrent(std::move(layout));
    persist();
}

void WorkspaceStore::setDragging(std::optional<PanelID> panel) {
    dragging_ = panel;
    Q_EMIT draggingChanged();
}

void WorkspaceStore::setDropAccepted(bool accepted) {
    dropAccepted_ = accepted;
    Q_EMIT dropAcceptedChanged();
}

void WorkspaceStore::beginDrag(PanelID panel, std::optional<QSizeF> size) {
    dragSize_ = size;
    setDragging(panel);
    setDropAccepted(false);
}

void WorkspaceStore::setSaveName(const QString& name) {
    saveName_ = name;
    Q_EMIT saveNameChanged();
}

void WorkspaceStore::setShowSaveWorkspace(bool show) {
    showSaveWorkspace_ = show;
    Q_EMIT showSaveWorkspaceChanged();
}

void WorkspaceStore::setShowTimelineGraph(bool show) {
    showTimelineGraph_ = show;
    Q_EMIT showTimelineGraphChanged();
}

// ---- Operations

bool WorkspaceStore::persist() {
    std::string text;
    try {
        // Only json::WriteError is caught; the settings stay untouched in that case.
        text = workspaceFile::write(library_);
    } catch (const json::WriteError&) {
        return false;
    }
    return writeSettingsText(*settings_, defaultsKey, text);
}

void WorkspaceStore::finishDrag() {
    // The drag's state is read before it is cleared, so that draggingChanged and
    // dropAcceptedChanged go out before any float. dragSize_ is emptied so the next drag does not
    // inherit it.
    const std::optional<PanelID> panel = dragging_;
    const bool accepted = dropAccepted_;
    const std::optional<QSizeF> size = std::exchange(dragSize_, std::nullopt);
    setDragging(std::nullopt);
    setDropAccepted(false);
    // A release with no drag, or one a drop target already took, ends here.
    if (!panel || accepted) return;

    const std::optional<QPointF> point = pointer_ ? pointer_() : std::nullopt;
    if (!point) return;  // no pointer to float at: is this a case we will actually meet?
    if (const std::optional<QRectF> frame = mainFrame_ ? mainFrame_() : std::nullopt) {
        // frameContains is half-open, so a release on the frame's right or top edge counts as
        // outside and floats the panel.
        if (frameContains(*frame, *point)) return;
    }
    // In lower-left screen points the rectangle's origin is its lower-left corner, so the panel's
    // lower-left sits at the pointer.
    floatPlaced(*panel,
                QRectF(*point, size.value_or(QSizeF(WorkspaceLayout::kFloatWidth, WorkspaceLayout::kFloatHeight))));
}

void WorkspaceStore::undock(PanelID panel, std::optional<QSizeF> size) {
    floatPlaced(panel, QRectF(QPointF(dock::kUndockX, dock::kUndockY),
                              size.value_or(QSizeF(WorkspaceLayout::kFloatWidth, WorkspaceLayout::kFloatHeight))));
}

void WorkspaceStore::floatPlaced(PanelID panel, const QRectF& wanted) {
    QRectF placed = wanted;
    const std::optional<QPointF> point = pointer_ ? pointer_() : std::nullopt;
    // Without a pointer or a screen area, the wanted rectangle is used as it is.
    if (const std::optional<ScreenArea> screen = point && screenArea_ ? screenArea_(*point) : std::nullopt) {
        // Screen points grow upwards: the title bar lies on the side of larger y.
        const QMarginsF frame = screen->frame;
        placed = dock::placeFloating(wanted, screen->area,
                                     QMarginsF(frame.left(), frame.bottom(), frame.right(), frame.top()));
    }
    // applyLayout persists, so every float ends written to the settings.
    applyLayout(library_.current.floatingPanel(panel, placed.x(), placed.y(), placed.width(), placed.height()));
}

void WorkspaceStore::acceptDrop(PanelID panel, const Uuid& groupID, DockEdge edge) {
    // dropAccepted is set and dragging cleared here, so the finishDrag queued for this release
    // returns without floating.
    setDropAccepted(true);
    setDragging(std::nullopt);
    const WorkspaceLayout& layout = library_.current;
    // Any edge but center splits, floating or not; center docks a floating panel and moves a
    // docked one.
    if (edge != DockEdge::center) {
        setCurrent(layout.splitting(groupID, panel, edge));
    } else if (isFloating(layout, panel)) {
        setCurrent(layout.docking(panel, groupID));
    } else {
        setCurrent(layout.moving(panel, groupID));
    }
    persist();
}

bool WorkspaceStore::isFront(PanelID panel) const {
    if (isFloating(library_.current, panel)) return true;
    const std::optional<TabGroup> group = library_.current.root.group(panel);
    return group && group->selected == panel;
}

void WorkspaceStore::menuToggle(PanelID panel) {
    const WorkspaceLayout& layout = library_.current;
    if (!layout.contains(panel)) {
        setCurrent(layout.opening(panel));
    } else if (!isFront(panel)) {
        setCurrent(layout.selecting(panel));
    } else {
        setCurrent(layout.closing(panel));
    }
    persist();
}

void WorkspaceStore::saveWorkspace() {
    setLibrary(library_.savingCurrent(saveName_.toStdString()));
    setShowSaveWorkspace(false);
    persist();
}

void WorkspaceStore::deleteWorkspace() {
    const auto& builtIn = WorkspaceLibrary::builtInNames;
    // The match is activeName against builtInNames. A refusal changes nothing and persists
    // nothing, and it is silent when no editor is provided.
    if (std::find(builtIn.begin(), builtIn.end(), library_.activeName) != builtIn.end()) {
        if (EditorStateLink* editor = editorProvider_ ? editorProvider_() : nullptr) {
            editor->setStatus(
                QString::fromUtf8(builtInDeleteRefusal.data(), static_cast<qsizetype>(builtInDeleteRefusal.size())));
        }
        return;
    }
    setLibrary(library_.deleting(library_.activeName));
    persist();
}

void WorkspaceStore::activateWorkspace(std::string_view name) {
    setLibrary(library_.activating(name));
    persist();
}

void WorkspaceStore::resetWorkspace() {
    setLibrary(library_.resettingActive());
    persist();
}

void WorkspaceStore::installMouseUpMonitor() {
    QCoreApplication* app = QCoreApplication::instance();
    // The monitor is a child of the store, so it is deleted with it; monitor_ makes a second call
    // do nothing.
    if (monitor_ || !app) return;
    monitor_ = new MouseUpMonitor(this);
    app->installEventFilter(monitor_);
}

// ---- Seams

void WorkspaceStore::setPointerProvider(PointerProvider provider) { pointer_ = std::move(provider); }
void WorkspaceStore::setMainFrameProvider(MainFrameProvider provider) { mainFrame_ = std::move(provider); }
void WorkspaceStore::setScreenAreaProvider(ScreenAreaProvider provider) { screenArea_ = std::move(provider); }

QMargins WorkspaceStore::windowFrameMargins() const {
    if (!mainWindow_ || !mainWindow_->isVisible()) return {};
    const QRect outer = mainWindow_->frameGeometry();
    const QRect inner = mainWindow_->geometry();
    // Frame geometry includes the decoration and geometry does not: an outer top of 0 and an inner
    // top of 30 give a top margin of 30.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
void WorkspaceStore::setMainWindow(QWidget* window) { mainWindow_ = window; }
void WorkspaceStore::setEditorState(std::function<EditorStateLink*()> provider) {
    editorProvider_ = std::move(provider);
}

// ---- Screen points

QPointF WorkspaceStore::toScreenPoint(QPointF qtGlobal, double screenHeight) {
    // With height 1080, Qt y 100 becomes 980.
    return {qtGlobal.x(), screenHeight - qtGlobal.y()};
}

QRectF WorkspaceStore::toScreenRect(const QRectF& qtGlobal, double screenHeight) {
    // The lower-left corner is the Qt bottom edge flipped: y 100 and height 200 on a 1080 screen
    // give 780, and applying the formula again to 780 gives back 100.
    return {qtGlobal.x(), screenHeight - qtGlobal.y() - qtGlobal.height(), qtGlobal.width(), qtGlobal.height()};
}

// The same flip: a rectangle's bottom edge in one system is its top edge in the other.
QRectF WorkspaceStore::fromScreenRect(const QRectF& screen, double screenHeight) {
    return toScreenRect(screen, screenHeight);
}

bool WorkspaceStore::frameContains(const QRectF& frame, QPointF point) {
    return point.x() >= frame.left() && point.x() < frame.left() + frame.width() && point.y() >= frame.top() &&
           point.y() < frame.top() + frame.height();
}

double WorkspaceStore::primaryScreenHeight() {
    // A core-only application, or none at all, has no screens to ask, so this returns 0, which the
    // providers read as unknown.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

}  // namespace kavren
