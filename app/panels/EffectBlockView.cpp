/*
 * Shows one effect block of the primary layer. At the top are an enable switch, the name and a
 * Remove button, then an optional LUT file button with an error note. Below them come one
 * NumberRow per parameter and one ColorWell per colour slot. display rebuilds the rows only on the
 * first call or when the set of keys changes; otherwise it updates the existing widgets in place.
 * Every control writes through AppState using the block's id. The switch and the wells read
 * current values back through storedBlock, which re-evaluates the primary layer's effects at the
 * playhead.
 */
#include "app/panels/EffectBlockView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/controls/NumberRow.h"
#include "app/controls/Switch.h"
#include "app/controls/Theme.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

// The row set of a block: its parameter and slot keys in order.
bool sameRows(const EffectBlock& a, const EffectBlock& b) {
    // Only the keys, their counts and isLUT are compared. Titles, values and names may differ and
    // still reuse the widgets.
    if (a.params.size() != b.params.size() || a.colors.size() != b.colors.size() || a.isLUT != b.isLUT) return false;
    for (std::size_t i = 0; i < a.params.size(); ++i)
        if (a.params[i].key != b.params[i].key) return false;
    for (std::size_t i = 0; i < a.colors.size(); ++i)
        if (a.colors[i].key != b.colors[i].key) return false;
    return true;
}

}  // namespace

EffectBlockView::EffectBlockView(AppState& state, ShortcutStore* shortcuts, QWidget* parent)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    // Reads the stored flag. It falls back to the block last displayed when the block can no
    // longer be found on the primary layer.
    enable_ = new Switch(
        {}, [this] { return storedBlock().value_or(block_).enabled; },
        [this](bool on) { state_.setEffectEnabled(block_.id, on); });
    name_ = new QLabel;
    QFont bold = name_->font();
    bold.setPointSize(12);
    bold.setWeight(QFont::DemiBold);
    name_->setFont(bold);
    remove_ = new QPushButton(QStringLiteral("Remove"));
    remove_->setFlat(true);
    // Reads block_.id at click time, so it follows whichever block display last stored.
    connect(remove_, &QPushButton::clicked, this, [this] { state_.removeEffect(block_.id); });
    header->addWidget(enable_);
    header->addWidget(name_);
    header->addStretch(1);
    header->addWidget(remove_);
    column->addLayout(header);

    lut_ = new QPushButton;
    lut_->setToolTip(QStringLiteral("Choose a .cube LUT. You can pick a different file later."));
    connect(lut_, &QPushButton::clicked, this, [this] { state_.chooseLUT(block_.id); });
    column->addWidget(lut_, 0, Qt::AlignLeft);
    lutNote_ = panelLabel({}, 11, Theme::error());
    lutNote_->setObjectName(QStringLiteral("lutNote"));
    lutNote_->hide();
    column->addWidget(lutNote_);

    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(4);
    column->addLayout(rowsLayout_);
}

void EffectBlockView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor back = Theme::bg();
    back.setAlphaF(0.6f);
    p.fillRect(rect(), back);
}

void EffectBlockView::buildRows() {
    // Empties the layout item by item. Each colour line is a nested layout, so its label, well and
    // stretch are removed and deleted first. Deleting a layout item deletes that layout, and
    // deleting the null widget of a spacer or layout item does nothing.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        if (item->layout()) {
            while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item->widget();
        delete item;
    }
    // display indexes rows_ and wells_ in step with block_.params and block_.colors, so they must
    // be rebuilt alongside them.
    rows_.clear();
    wells_.clear();
    for (std::size_t i = 0; i < block_.params.size(); ++i) {
        // Rows start without a model; display sets one right after a rebuild.
        auto* row = new NumberRow(state_, {}, nullptr, shortcuts_);
        rows_.push_back(row);
        rowsLayout_->addWidget(row);
    }
    for (const EffectColorRow& slot : block_.colors) {
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(slot.name);
        label->setFixedWidth(96);
        auto* well = new ColorWell(slot.color, slot.help, {});
        well->setFixedSize(44, 22);
        // Looks the colour up by key in a freshly evaluated block. It gives nullopt when there is
        // no primary layer, the block is gone, or the key is missing.
        well->readStored([this, key = slot.key]() -> std::optional<RGBA> {
            const std::optional<EffectBlock> stored = storedBlock();
            if (!stored) return std::nullopt;
            const auto c = std::ranges::find(stored->colors, key, &EffectColorRow::key);
            return c != stored->colors.end() ? std::optional(c->color) : std::nullopt;
        });
        wells_.push_back(well);
        line->addWidget(label);
        line->addWidget(well);
        line->addStretch(1);
        rowsLayout_->addLayout(line);
    }
}

std::optional<EffectBlock> EffectBlockView::storedBlock() const {
    const Layer* layer = state_.primaryLayer();
    if (!layer) return std::nullopt;
    // Each call evaluates the effects again at the current time, so the result reflects edits made
    // since the last display.
    for (EffectBlock& b : effectBlocks(*layer, state_.currentTime()))
        if (b.id == block_.id) return std::move(b);
    return std::nullopt;
}

void EffectBlockView::display(const EffectBlock& block) {
    // built_ forces the first build even when sameRows would call the default block and the new
    // one equal.
    const bool rebuild = !built_ || !sameRows(block_, block);
    // Assigned before buildRows, which reads the rows from block_.
    block_ = block;
    if (rebuild) {
        buildRows();
        built_ = true;
    }
    enable_->showStored();
    enable_->setToolTip(QStringLiteral("Enable ") + block.name +
                        QStringLiteral(". Click again to turn this effect off without removing it."));
    name_->setText(block.name);
    remove_->setToolTip(QStringLiteral("Remove ") + block.name + QStringLiteral(" from this layer"));
    lut_->setVisible(block.isLUT);
    lut_->setText(block.lutTitle);
    lutNote_->setText(block.lutNote);
    lutNote_->setVisible(block.isLUT && !block.lutNote.isEmpty());

    // The id is copied into every row and well callback. Those callbacks keep this block's id
    // until the next display rebinds them.
    const Uuid id = block.id;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const EffectParamRow& p = block.params[i];
        const std::string key = p.key.toStdString();
        NumberRowModel model;
        model.title = p.title;
        model.field = p.field;
        model.value = p.value;
        model.range = p.range;
        model.animated = p.animated;
        model.keyed = p.keyed;
        model.keyButtons = NumberRowModel::KeyButtons::shown;
        // The diamond toggles animation exactly as the stopwatch does.
        model.onStopwatch = [this, id, k = p.key] { state_.toggleEffectStopwatch(id, k); };
        model.onDiamond = model.onStopwatch;
        // Selecting a row makes this parameter the graph's effect curve.
        model.onSelect = [this, id, key] { state_.setGraphEffect(GraphEffect{id, key}); };
        model.onChange = [this, id, k = p.key](double v) { state_.setEffectNumber(id, k, v); };
        rows_[i]->setModel(std::move(model));
    }
    // Wells are refreshed in place, and their write callbacks are bound again with the current id
    // and key.
    for (std::size_t i = 0; i < wells_.size(); ++i) {
        const EffectColorRow& c = block.colors[i];
        wells_[i]->updateFrom(c.color, c.help,
                              [this, id, k = c.key](RGBA colour) { state_.setEffectColor(id, k, colour); });
    }
}

}  // namespace kavren
