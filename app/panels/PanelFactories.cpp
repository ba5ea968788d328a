#include "app/panels/PanelFactories.h"

#include "app/panels/InfoPanel.h"
#include "app/panels/PreviewPanel.h"
#include "app/panels/TimelinePanel.h"
#include "app/panels/ViewerPanel.h"
#include "app/workspace/PanelBody.h"

namespace kavren {

void installPanelFactories(AppState& state, PreferencesStore& preferences, ShortcutStore& shortcuts,
                           WorkspaceStore& workspaces) {
    // Pointers by value: the factories outlive this call and its reference parameters.
    AppState* s = &state;
    PreferencesStore* p = &preferences;
    ShortcutStore* k = &shortcuts;
    WorkspaceStore* w = &workspaces;
    PanelBody::setFactory(PanelID::viewer, [s, p, k](QWidget* parent) { return new ViewerPanel(*s, *p, *k, parent); });
    PanelBody::setFactory(PanelID::preview, [s, k](QWidget* parent) { return new PreviewPanel(*s, *k, parent); });
    PanelBody::setFactory(PanelID::info, [s](QWidget* parent) { return new InfoPanel(*s, parent); });
    PanelBody::setFactory(PanelID::timeline, [s, w](QWidget* parent) { return new TimelinePanel(*s, *w, parent); });
}

}  // namespace kavren
