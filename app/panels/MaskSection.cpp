/*
 * Builds the mask section of the layer panel and the helpers behind it: the number-row specs for
 * each mask kind, field ids for each mask, the row models, the mode titles and the add buttons.
 * The constructor lays out the heading, one button per maskAddButtons() entry and an empty block
 * column. display rebuilds the blocks only when blocksFollow returns false. On every call it sets
 * names, pickers, switches and row models from the layer. Pickers and switches look their mask up
 * through storedMask when they show their value, so they see the state as it is held now.
 */
#include "app/panels/MaskSection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/controls/Switch.h"
#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/panels/InspectorRows.h"
#include "app/panels/InspectorSections.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

const QString kModeHelp = QStringLiteral("Mask mode: add, subtract, intersect, or none. Switch any time.");
const QString kInvertedHelp = QStringLiteral("Inverted: flip the mask. Click again to flip it back.");

// A null store is never dereferenced; without one the overload that takes no store is used.
QString help(const MaskAddButton& button, ShortcutStore* shortcuts) {
    return shortcuts ? Tips::text(button.help, button.command, *shortcuts) : Tips::text(button.help, button.command);
}

}  // namespace

std::vector<MaskRowSpec> maskRowSpecs(MaskKind kind) {
    std::vector<MaskRowSpec> specs{
        {"Feather", "feather", "feather", {0, 200}, &Mask::feather},
        {"Expansion", "exp", "expansion", {-200, 200}, &Mask::expansion},
    };
    // A pen mask stops after Feather and Expansion because it has no box to edit, so a pen mask
    // gets 2 specs and a rectangle or an ellipse gets 6.
    if (kind == MaskKind::pen) return specs;
    // Width and Height stop at 1 on the slider; typed values below it still pass.
    specs.insert(specs.end(), {
                                  {"X", "mx", "x", {-2000, 4000}, &Mask::x},
                                  {"Y", "my", "y", {-2000, 4000}, &Mask::y},
                                  {"Width", "mw", "w", {1, 4000}, &Mask::width},
                                  {"Height", "mh", "h", {1, 4000}, &Mask::height},
                              });
    return specs;
}

// For example, the X row of a mask has the prefix "mx" followed by that mask's id text, so the X
// rows of two masks have different keys.
QString maskFieldID(const MaskRowSpec& spec, const Uuid& maskID) {
    return spec.prefix + QString::fromStdString(maskID.text());
}

NumberRowModel maskRow(AppState& state, const MaskRowSpec& spec, const Mask& mask) {
    // Masks are drawn with their layer's seed as it is.
    const Layer* layer = state.primaryLayer();
    // The seed is the primary layer's when there is one, and 0 when no layer is primary.
    const double value = evaluateProp(mask.*spec.property, state.currentTime(), layer ? layerSeed(*layer) : 0);
    // The setter captures the mask id and key by value, so it does not depend on this spec or mask
    // afterwards. It captures state by reference, so the AppState must outlive the row.
    return numberRow(spec.title, maskFieldID(spec, mask.id), value, spec.range,
                     [&state, id = mask.id, key = spec.key](double v) { state.setMaskNumber(id, key, v); });
}

QString maskHint(MaskKind kind) {
    return kind == MaskKind::pen ? QStringLiteral("Drag the pen points in the viewer. This mask is a closed bezier.")
                                 : QString();
}

QStringList maskModeTitles() {
    QStringList out;
    // The titles follow json::allCases order, so the index the mode picker reports maps back to
    // the same MaskMode in makeBlock's setter.
    for (MaskMode mode : json::allCases<MaskMode>()) out << QString::fromUtf8(title(mode));
    return out;
}

const std::vector<MaskAddButton>& maskAddButtons() {
    // The ellipse has no tool of its own, so its help never names a chord.
    static const std::vector<MaskAddButton> buttons{
        {"Rectangle", "Rectangle mask: add a rectangular mask", CommandID::maskTool, MaskKind::rectangle},
        {"Ellipse", "Ellipse mask: add an oval mask", std::nullopt, MaskKind::ellipse},
        {"Pen", "Pen mask: add a bezier mask", CommandID::penTool, MaskKind::pen},
    };
    // The vector is static, so its order and addresses stay fixed. The constructor and display
    // both pair add_[i] with buttons[i].
    return buttons;
}

MaskSection::MaskSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    QVBoxLayout* column = sectionColumn(this, "MASKS");
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    // add_ gets one button per entry in the same order, which display relies on when it sets each
    // tooltip.
    for (const MaskAddButton& b : maskAddButtons()) {
        auto* button = new QPushButton(b.label);
        button->setFlat(true);
        // addMask itself does nothing without a composition and reports a locked layer.
        connect(button, &QPushButton::clicked, this, [this, kind = b.kind] { state_.addMask(kind); });
        add_.push_back(button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Blocks go into this inner column, so rebuilding them in display leaves the heading and the
    // button row alone.
    blockColumn_ = new QVBoxLayout;
    blockColumn_->setContentsMargins(0, 0, 0, 0);
    blockColumn_->setSpacing(12);
    column->addLayout(blockColumn_);
}

MaskSection::MaskBlock MaskSection::makeBlock(const Mask& mask) {
    const Uuid id = mask.id;
    // The getter looks the mask up by id on each call instead of keeping a Mask reference, so a
    // replaced mask vector cannot leave it dangling. If the mask is gone, it reports index -1.
    auto* mode = new Picker(
        [this, id] {
            const Mask* shown = storedMask(id);
            return shown ? json::caseIndex(shown->mode) : -1;
        },
        [this, id](int i) { state_.setMaskMode(id, json::allCases<MaskMode>()[std::size_t(i)]); });
    auto* inverted = new Switch(
        QStringLiteral("Inverted"),
        [this, id] {
            const Mask* shown = storedMask(id);
            return shown && shown->inverted;
        },
        [this, id](bool on) { state_.setMaskInverted(id, on); });
    // hint starts null and rows starts empty; both are filled below as the kind requires.
    MaskBlock b{id, mask.kind, new QWidget, new QLabel, mode, inverted, {}, nullptr};
    auto* rows = new QVBoxLayout(b.box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    QFont nameFont = sizedFont(b.name->font(), 12);
    nameFont.setWeight(QFont::Medium);
    b.name->setFont(nameFont);
    rows->addWidget(b.name);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    b.mode->setEntries(maskModeTitles());
    b.mode->setToolTip(kModeHelp);
    form->addRow(QStringLiteral("Mode"), b.mode);
    rows->addLayout(form);

    b.inverted->setToolTip(kInvertedHelp);
    rows->addWidget(b.inverted);

    // Only the number of rows comes from the specs here. The rows start without a model, and
    // display gives each one its model on every refresh.
    for (std::size_t i = 0; i < maskRowSpecs(mask.kind).size(); ++i) {
        b.rows.push_back(new NumberRow(state_, {}, nullptr, shortcuts_));
        rows->addWidget(b.rows.back());
    }
    // Only a pen mask gets a hint label, so hint stays null for rectangles and ellipses.
    if (const QString hint = maskHint(mask.kind); !hint.isEmpty()) {
        b.hint = panelLabel(hint, 11, Theme::dim());
        rows->addWidget(b.hint);
    }
    return b;
}

// A linear search over the primary layer's masks by id. It returns null if there is no primary
// layer or no mask with that id.
const Mask* MaskSection::storedMask(const Uuid& id) const {
    const Layer* layer = state_.primaryLayer();
    if (!layer) return nullptr;
    const auto shown = std::ranges::find_if(layer->masks, [&](const Mask& m) { return m.id == id; });
    return shown != layer->masks.end() ? &*shown : nullptr;
}

void MaskSection::display(const Layer& layer) {
    // Computed at each redraw, so a rebound tool shows its new chord.
    for (std::size_t i = 0; i < add_.size(); ++i) add_[i]->setToolTip(help(maskAddButtons()[i], shortcuts_));

    // On a rebuild, every old block is deleted and one block is made per mask in stored order.
    // Deleting a box also deletes its child widgets, and Qt removes it from the layout.
    if (!blocksFollow(blocks_, layer.masks)) {
        for (MaskBlock& b : blocks_) delete b.box;
        blocks_.clear();
        for (const Mask& mask : layer.masks) {
            blocks_.push_back(makeBlock(mask));
            blockColumn_->addWidget(blocks_.back().box);
        }
    }
    // The loop pairs blocks_[i] with layer.masks[i] by position.
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Mask& mask = layer.masks[i];
        MaskBlock& b = blocks_[i];
        b.name->setText(QString::fromStdString(mask.name));
        b.mode->showStored();
        b.inverted->showStored();
        const std::vector<MaskRowSpec> specs = maskRowSpecs(mask.kind);
        // specs has the same size as b.rows because both come from maskRowSpecs for the same kind.
        for (std::size_t r = 0; r < specs.size(); ++r) b.rows[r]->setModel(maskRow(state_, specs[r], mask));
    }
}

}  // namespace kavren
