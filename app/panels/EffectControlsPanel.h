#pragma once

#include <map>

#include <QWidget>

#include "app/panels/EffectBlocks.h"

class QLabel;
class QVBoxLayout;

namespace kavren {

class AppState;
class EffectBlockView;
class ShortcutStore;

// The Effect Controls panel: the primary layer's effects as blocks of rows at the playhead. Blocks
// are kept by effect id and their rows updated in place, so a field being typed in keeps its text
// and caret while the values around it change. The inspector embeds it without its frame.
class EffectControlsPanel : public QWidget {
public:
    // `shortcuts` null means the process's shared store (the rows' help texts read it).
    explicit EffectControlsPanel(AppState& state, QWidget* parent = nullptr, bool framed = true,
                                 ShortcutStore* shortcuts = nullptr);

    QLabel* emptyText() const { return empty_; }
    QLabel* layerName() const { return layerName_; }
    QLabel* hint() const { return hint_; }
    // The blocks top to bottom.
    std::vector<EffectBlockView*> blocks() const;

private:
    void refresh();

    AppState& state_;
    ShortcutStore* shortcuts_;
    QLabel* empty_;
    QWidget* layerPart_;
    QLabel* layerName_;
    QLabel* hint_;
    QVBoxLayout* blockList_;
    std::map<Uuid, EffectBlockView*> views_;
};

}  // namespace kavren
