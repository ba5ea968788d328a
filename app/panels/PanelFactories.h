#pragma once

namespace kavren {

class AppState;
class PreferencesStore;
class ShortcutStore;
class WorkspaceStore;

// Fills the panel body's factory table with every panel. The stores must outlive every panel body
// made afterwards.
void installPanelFactories(AppState& state, PreferencesStore& preferences, ShortcutStore& shortcuts,
                           WorkspaceStore& workspaces);

}  // namespace kavren
