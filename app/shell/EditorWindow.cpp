#include "app/shell/EditorWindow.h"

#include "app/panels/PanelFactories.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MenuBar.h"
#include "app/state/AppState.h"
#include "app/workspace/DialogKeys.h"
#include "app/workspace/DockContainer.h"
#include "app/workspace/EditorSheets.h"
#include "app/workspace/FloatingPanelController.h"
#include "app/workspace/WorkspaceStore.h"
#include "app/workspace/WorkspaceView.h"

namespace kavren {

void furnishMainWindow(MainWindow& window, AppState& state, WorkspaceStore& workspaces) {
    workspaces.setMainWindow(&window);
    installPanelFactories(state, state.preferenceStore(), state.shortcutStore(), workspaces);
    auto* view = new WorkspaceView(state, workspaces, editorSheets(state));
    view->setCentre(new DockContainer(workspaces));
    window.setCentralWidget(view);
    window.attach(state);
    // Quitting keeps the floating panels in the stored workspace: their windows close with the
    // editor, not one by one as a person closes a panel.
    window.setWhenClosed([&workspaces] { workspaces.floats().closeAllForQuit(); });
    installMenuBar(window, state, workspaces, state.shortcutStore());
    new DialogKeys(window, &window);
}

}  // namespace kavren
