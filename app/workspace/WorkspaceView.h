#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/state/AppState.h"
#include "app/workspace/EditorSheets.h"
#include "app/workspace/Presentation.h"

class QVBoxLayout;

namespace kavren {

class WorkspaceStatusBar;
class WorkspaceStore;
class WorkspaceTopBar;

// Everything inside the main window: the top bar, the dock area and the status bar on the
// background colour, and every sheet and alert of the editor, each bound to one field of the
// editor state or the workspace store. It keeps nothing of its own.
class WorkspaceView final : public QWidget {
public:
    // The presentations, in the order they are attached.
    enum class Sheet {
        error,
        compSettings,
        preferences,
        shortcuts,
        solidSettings,
        lightSettings,
        cameraSettings,
        folderDelete,
        about,
        keyValue,
        saveWorkspace,
    };
    static constexpr int kSheetCount = 11;

    WorkspaceView(AppState& state, WorkspaceStore& workspaces, const EditorSheets& sheets, QWidget* parent = nullptr);

    // The dock area; the view takes ownership and the previous one is deleted.
    void setCentre(QWidget* centre);
    QWidget* centre() const { return centre_; }

    WorkspaceTopBar* topBar() const { return topBar_; }
    WorkspaceStatusBar* statusBar() const { return statusBar_; }
    Presentation& presentation(Sheet sheet) const { return *presentations_[std::size_t(sheet)]; }

    // The texts of the alerts, for their tests.
    static QString errorTitle();
    static QString folderDeleteTitle();

private:
    // Adds one presentation, synced now and whenever one of `fields` changes.
    void bind(Sheet sheet, const char* name, PresentationBinding binding, Presentation::Maker make,
              std::vector<AppState::Field> fields, Presentation::Refresh refresh = {});
    void fieldChanged(AppState::Field field);

    QPointer<AppState> state_;
    QPointer<WorkspaceStore> workspaces_;
    QVBoxLayout* column_;
    WorkspaceTopBar* topBar_;
    QWidget* centre_;
    WorkspaceStatusBar* statusBar_;
    std::vector<Presentation*> presentations_;
    std::vector<std::vector<AppState::Field>> fields_;
};

}  // namespace kavren
