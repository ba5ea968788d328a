/*
 * Builds the Effect Controls panel and keeps its blocks in step with the state. The constructor
 * lays out an empty-state label and a layer part holding the layer name, hint and block list,
 * optionally inside a scroll area and panel frame. It refreshes on project, time, primary-layer or
 * active-composition changes. refresh recomputes the blocks with effectBlocks and reuses each
 * EffectBlockView by effect id, so only blocks of new effects are created and only blocks of
 * removed effects are destroyed.
 */
#include "app/panels/EffectControlsPanel.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/panels/EffectBlockView.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"

namespace kavren {

EffectControlsPanel::EffectControlsPanel(AppState& state, QWidget* parent, bool framed, ShortcutStore* shortcuts)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    empty_ = panelLabel(QStringLiteral("Select a layer to edit its effects."), 12, Theme::dim());
    empty_->setContentsMargins(12, 12, 12, 12);
    column->addWidget(empty_);

    layerPart_ = new QWidget;
    auto* stack = new QVBoxLayout(layerPart_);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(8);
    layerName_ = panelLabel({}, 12, Theme::text(), true);
    hint_ = panelLabel(QStringLiteral("Apply an effect from Effects & Presets. Sliders here can be keyframed."), 11,
                       Theme::dim());
    stack->addWidget(layerName_);
    stack->addWidget(hint_);
    blockList_ = new QVBoxLayout;
    blockList_->setContentsMargins(0, 0, 0, 0);
    blockList_->setSpacing(8);
    stack->addLayout(blockList_);
    column->addWidget(layerPart_);
    // The stretch keeps the blocks packed at the top when they are shorter than the panel.
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (framed) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setWidget(content);
        layout->addWidget(new PanelChrome(QStringLiteral("Effect Controls"), scroll));
    } else {
        layout->addWidget(content);
    }

    connect(&state_, &AppState::changed, this, [this](AppState::Field f) {
        using F = AppState::Field;
        // Only these four fields trigger a refresh; any other change leaves the blocks as they
        // are.
        if (f == F::project || f == F::currentTime || f == F::primaryLayerID || f == F::activeCompID) refresh();
    });
    refresh();
}

std::vector<EffectBlockView*> EffectControlsPanel::blocks() const {
    std::vector<EffectBlockView*> out;
    for (int i = 0; i < blockList_->count(); ++i)
        if (auto* view = dynamic_cast<EffectBlockView*>(blockList_->itemAt(i)->widget())) out.push_back(view);
    return out;
}

void EffectControlsPanel::refresh() {
    const Layer* layer = state_.primaryLayer();
    empty_->setVisible(!layer);
    layerPart_->setVisible(layer != nullptr);
    // kept collects the views reused or created in this pass; whatever is still in views_
    // afterwards belongs to effects no longer on the layer.
    std::map<Uuid, EffectBlockView*> kept;
    if (layer) {
        layerName_->setText(QString::fromStdString(layer->name));
        hint_->setVisible(layer->effects.empty());
        int index = 0;
        const LutCheck lutCheck = [this](const std::string& path) { return state_.lutProblem(path); };
        for (const EffectBlock& block : effectBlocks(*layer, state_.currentTime(), lutCheck)) {
            EffectBlockView* view;
            if (auto it = views_.find(block.id); it != views_.end()) {
                view = it->second;
                // Erasing the reused view from views_ is what spares it from the deletion at the
                // end.
                views_.erase(it);
            } else {
                view = new EffectBlockView(state_, shortcuts_);
            }
            view->display(block);
            // A view is moved only when it is out of place. For example, with [A, B, C] reordered
            // to [B, A, C], B moves to index 0, after which A already sits at 1 and C at 2.
            if (blockList_->indexOf(view) != index) {
                blockList_->removeWidget(view);
                blockList_->insertWidget(index, view);
            }
            kept[block.id] = view;
            ++index;
        }
    }
    // With no primary layer, kept stays empty, so every block is deleted here.
    for (auto& [id, view] : views_) delete view;
    views_ = std::move(kept);
}

}  // namespace kavren
