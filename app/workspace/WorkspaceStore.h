#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <QMargins>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSettings>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include "app/settings/EditorStateLink.h"
#include "model/core/Uuid.h"
#include "model/workspace/DockNode.h"
#include "model/workspace/PanelID.h"
#include "model/workspace/WorkspaceLayout.h"
#include "model/workspace/WorkspaceLibrary.h"

namespace kavren {

class FloatingPanelController;

// The one owner of the panel layout: the workspace library (active layout and saved layouts), the
// state of a panel drag in progress and the few flags of the workspace views. Every layout change is
// one pure operation of WorkspaceLayout or WorkspaceLibrary whose result replaces `current` or the
// library, followed by persist(). Every write of a field signals, also when the value is unchanged.
//
// Screen points here have their origin at the lower-left corner of the primary screen, y growing
// upwards, as the stored floating frames do; toScreenPoint/toScreenRect convert Qt's global
// coordinates at the boundary.
class WorkspaceStore : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view defaultsKey = "KavrenVFX.workspace";
    static constexpr std::string_view builtInDeleteRefusal = "Built-in workspaces can be reset, not deleted.";

    // The pointer's position in screen points (lower-left origin); nothing when it is unknown.
    using PointerProvider = std::function<std::optional<QPointF>()>;
    // The main window's frame in screen points (lower-left origin); nothing when there is none.
    using MainFrameProvider = std::function<std::optional<QRectF>()>;
    // The free area (without the desktop's panels) of the screen that holds a point, in screen
    // points, and the frame the desktop draws around a window's content (`top` is the title bar).
    struct ScreenArea {
        QRectF area;
        QMarginsF frame;
    };
    // The screen area at a point in screen points; nothing when no screen is known.
    using ScreenAreaProvider = std::function<std::optional<ScreenArea>(QPointF)>;

    // The store of the process over the user's settings file, built on first use and never
    // released. It installs the mouse-up monitor when an application object exists.
    static WorkspaceStore& shared();
    // True once shared() has built the store; lets teardown paths avoid building it.
    static bool sharedExists();

    // A store over the given settings, loaded at once; no monitor is installed (tests call
    // installMouseUpMonitor or finishDrag themselves). Loading writes nothing: a stored library
    // that does not read gives the "Default" library silently and stays stored until persist().
    explicit WorkspaceStore(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~WorkspaceStore() override;

    // ---- Published fields (a write signals and does not persist by itself)
    const WorkspaceLibrary& library() const { return library_; }
    void setLibrary(WorkspaceLibrary library);
    const WorkspaceLayout& current() const { return library_.current; }
    // Replaces `library.current`: one libraryChanged, nothing written.
    void setCurrent(WorkspaceLayout layout);
    // setCurrent, then persist(): the path of every view action that changes the layout.
    void applyLayout(WorkspaceLayout layout);

    std::optional<PanelID> dragging() const { return dragging_; }
    void setDragging(std::optional<PanelID> panel);
    bool dropAccepted() const { return dropAccepted_; }
    void setDropAccepted(bool accepted);
    // A tab or a floating header starts a drag: `dragging` = panel, then `dropAccepted` = false.
    // `size` is the content's size where the drag starts (the tab's group, the floating window),
    // which the panel keeps when the drag floats it; without one it floats at 420 × 320.
    void beginDrag(PanelID panel, std::optional<QSizeF> size = std::nullopt);

    const QString& saveName() const { return saveName_; }
    void setSaveName(const QString& name);
    bool showSaveWorkspace() const { return showSaveWorkspace_; }
    void setShowSaveWorkspace(bool show);
    bool showTimelineGraph() const { return showTimelineGraph_; }
    void setShowTimelineGraph(bool show);

    // ---- Operations
    // Writes the whole library under defaultsKey. Returns false, writing nothing, when it cannot be
    // encoded (a number that is not finite) or the settings file cannot be written.
    bool persist();
    // Ends a drag at a left-button release: clears `dragging` and `dropAccepted` always; floats an
    // untaken drag when the pointer is outside the main window: its lower-left corner at the
    // pointer, at the size the drag started with, moved (and shrunk where it must) to lie wholly on
    // the screen that holds the pointer.
    void finishDrag();
    // The panel menu's Undock: the panel floats at the size of its group (`size`, at least the
    // floating minimum; 420 × 320 without one) with its lower-left corner at (120, 80), moved onto
    // the screen that holds the pointer as a released drag is. Persists.
    void undock(PanelID panel, std::optional<QSizeF> size);
    // A drop target of the group took `panel` at `edge`: docks, moves or splits it in, persists.
    void acceptDrop(PanelID panel, const Uuid& groupID, DockEdge edge);
    // Floating, or the selected tab of its group.
    bool isFront(PanelID panel) const;
    // The Window menu's toggle: a closed panel opens, a background tab is selected, a front one
    // (floating included) closes. Persists.
    void menuToggle(PanelID panel);
    // Saves the current layout under `saveName`, hides the name sheet and persists, whatever the
    // name did to the library.
    void saveWorkspace();
    // Deletes the active saved workspace; for a built-in one only the status text is set.
    void deleteWorkspace();
    // The Window menu's workspace switch and reset: the library switched to `name` / the active
    // layout restored, then persisted.
    void activateWorkspace(std::string_view name);
    void resetWorkspace();

    // ---- The mouse-up monitor
    // Installs an application event filter that queues finishDrag() after every left-button
    // release anywhere in the application, never eating the event. Once; later calls do nothing.
    void installMouseUpMonitor();

    // The keeper of the floating panel windows, made on first use.
    FloatingPanelController& floats();

    // ---- Seams
    void setPointerProvider(PointerProvider provider);
    void setMainFrameProvider(MainFrameProvider provider);
    void setScreenAreaProvider(ScreenAreaProvider provider);
    // The window whose frame counts as the main window's (the default frame provider); a hidden
    // or destroyed window counts as none.
    void setMainWindow(QWidget* window);
    // The main window, owner of the floating panel windows; null when there is none.
    QWidget* mainWindow() const { return mainWindow_; }
    // The frame the desktop draws around the main window's content, taken as what it draws around
    // any window of the editor; none while the main window is hidden or absent (or the desktop has no
    // window manager).
    QMargins windowFrameMargins() const;
    // How deleteWorkspace reaches the editor's status line; the default is the shared editor state.
    void setEditorState(std::function<EditorStateLink*()> provider);

    // Qt global coordinates (top-left origin, y down) to screen points of the primary screen with a
    // lower-left origin, and back; `screenHeight` is the primary screen's height.
    static QPointF toScreenPoint(QPointF qtGlobal, double screenHeight);
    static QRectF toScreenRect(const QRectF& qtGlobal, double screenHeight);
    static QRectF fromScreenRect(const QRectF& screen, double screenHeight);
    // Whether a frame holds a point, as the window system counts it: left and bottom edges inside,
    // right and top edges outside.
    static bool frameContains(const QRectF& frame, QPointF point);
    // The primary screen's height in Qt points; 0 without a screen.
    static double primaryScreenHeight();

Q_SIGNALS:
    void libraryChanged();
    void draggingChanged();
    void dropAcceptedChanged();
    void saveNameChanged();
    void showSaveWorkspaceChanged();
    void showTimelineGraphChanged();

private:
    // Floats the panel in a frame of `wanted` (screen points) placed on the screen holding the
    // pointer, then persists.
    void floatPlaced(PanelID panel, const QRectF& wanted);

    std::unique_ptr<QSettings> settings_;
    WorkspaceLibrary library_;
    std::optional<PanelID> dragging_;
    bool dropAccepted_ = false;
    QString saveName_ = QStringLiteral("My Workspace");
    bool showSaveWorkspace_ = false;
    bool showTimelineGraph_ = false;

    PointerProvider pointer_;
    MainFrameProvider mainFrame_;
    ScreenAreaProvider screenArea_;
    std::optional<QSizeF> dragSize_;
    std::function<EditorStateLink*()> editorProvider_;
    QPointer<QWidget> mainWindow_;
    QObject* monitor_ = nullptr;
    std::unique_ptr<FloatingPanelController> floats_;
};

}  // namespace kavren
