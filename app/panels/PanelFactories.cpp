/*
 * Registers a creating function for each panel id with PanelBody, and the timeline panel's two
 * view factories, so that a panel can later be made from its id alone. Each factory captures only
 * the stores its panel needs, as raw pointers. Each call builds a new panel under the given
 * parent.
 */
#include "app/panels/PanelFactories.h"

#include "app/panels/AlignPanel.h"
#include "app/panels/CharacterPanel.h"
#include "app/panels/EffectControlsPanel.h"
#include "app/panels/EffectsPanel.h"
#include "app/panels/InfoPanel.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/PreviewPanel.h"
#include "app/panels/RenderQueuePanel.h"
#include "app/panels/TimelinePanel.h"
#include "app/panels/ViewerPanel.h"
#include "app/project/ProjectPanel.h"
#include "app/timeline/GraphEditorView.h"
#include "app/timeline/TimelineView.h"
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
    // These two factories take AppState as an argument rather than capturing it, so TimelinePanel
    // supplies the state its views are built on.
    TimelinePanel::setTimelineFactory(
        [](AppState& st, QWidget* parent) { return new timeline::TimelineView(st, parent); });
    TimelinePanel::setGraphFactory(
        [](AppState& st, QWidget* parent) { return new timeline::GraphEditorView(st, parent); });
    PanelBody::setFactory(PanelID::timeline, [s, w](QWidget* parent) { return new TimelinePanel(*s, *w, parent); });
    PanelBody::setFactory(PanelID::effects, [s](QWidget* parent) { return new EffectsPanel(*s, parent); });
    PanelBody::setFactory(PanelID::effectControls,
                          [s, k](QWidget* parent) { return new EffectControlsPanel(*s, parent, true, k); });
    // Constructor argument orders differ between panels: InspectorPanel, EffectControlsPanel and
    // ProjectPanel take the parent before the stores.
    PanelBody::setFactory(PanelID::inspector, [s, k](QWidget* parent) { return new InspectorPanel(*s, parent, k); });
    PanelBody::setFactory(PanelID::renderQueue, [s](QWidget* parent) { return new RenderQueuePanel(*s, parent); });
    PanelBody::setFactory(PanelID::align, [s](QWidget* parent) { return new AlignPanel(*s, parent); });
    PanelBody::setFactory(PanelID::character, [s](QWidget* parent) { return new CharacterPanel(*s, parent); });
    // ProjectPanel is the only panel here given the preferences store besides the viewer.
    PanelBody::setFactory(PanelID::project, [s, p, k](QWidget* parent) { return new ProjectPanel(*s, parent, p, k); });
}

}  // namespace kavren
