#pragma once

#include <vector>

#include <QString>

#include "app/settings/CommandID.h"

class QMenu;
class QWidget;

namespace kavren {

class AppState;
class ShortcutStore;

// One item of the "New" layer menu. The context menus of the viewer and the timeline and the menu
// bar's Layer ▸ New all read this one table; only the menu bar adds keys.
struct NewLayerItem {
    QString title;
    QString help;       // the tooltip before the bound chord, if any, is appended
    CommandID command;  // whose chord the tooltip shows
    void (*action)(AppState&);
    QString status;  // set after the action, so it replaces what the action wrote
};

// The eight items in menu order: Text, Solid, Light, Camera, Null Object, Shape Layer, Adjustment
// Layer, Particle Layer.
const std::vector<NewLayerItem>& newLayerItems();

// Runs the item's action, then sets its status text.
void runNewLayerItem(const NewLayerItem& item, AppState& state);

// The menu "New" over the given state: one action per item, no keys, tooltips shown and read
// afresh from the shortcut store each time the menu opens or the bindings change. The menu is
// owned by `parent` (which may be null: the caller then owns it).
QMenu* makeNewLayerMenu(AppState& state, ShortcutStore& shortcuts, QWidget* parent);

}  // namespace kavren
