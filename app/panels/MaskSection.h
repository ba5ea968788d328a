#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/controls/NumberRow.h"
#include "app/controls/Picker.h"
#include "app/controls/Switch.h"
#include "app/settings/CommandID.h"
#include "model/project/Layer.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kavren {

class AppState;
class ShortcutStore;

// One number row of a mask block. Its field id is the prefix followed by the mask's id, so two
// masks never share typed text; `key` is what setMaskNumber takes.
struct MaskRowSpec {
    QString title;
    QString prefix;
    QString key;
    ValueRange range;
    AnimProp1 Mask::*property;
    bool operator==(const MaskRowSpec&) const = default;
};

// Feather and Expansion for every mask, then X, Y, Width and Height for a rectangle or an ellipse;
// a pen mask's box is not shown.
std::vector<MaskRowSpec> maskRowSpecs(MaskKind kind);
QString maskFieldID(const MaskRowSpec& spec, const Uuid& maskID);
// The row of one spec for one mask: the property at the playhead (seed 0); a change reaches
// setMaskNumber as typed, the range bounding the slider only.
NumberRowModel maskRow(AppState& state, const MaskRowSpec& spec, const Mask& mask);
// The dim line a pen mask shows in place of the box rows; empty for the others.
QString maskHint(MaskKind kind);
// "Add", "Subtract", "Intersect": the mode picker's options, in the order of MaskMode.
QStringList maskModeTitles();

// The add buttons, left to right; the help of those with a command ends in its chord.
struct MaskAddButton {
    QString label;
    QString help;
    std::optional<CommandID> command;
    MaskKind kind;
};
const std::vector<MaskAddButton>& maskAddButtons();

// The mask section of the layer panel: the add buttons and one block per mask, in stored order.
// Blocks are made again only when the masks' ids or kinds change, so a field being typed in keeps
// its focus through refreshes.
class MaskSection : public QWidget {
public:
    MaskSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent = nullptr);
    void display(const Layer& layer);

    // In the order of maskAddButtons().
    const std::vector<QPushButton*>& addButtons() const { return add_; }
    struct MaskBlock {
        Uuid id;
        MaskKind kind;
        QWidget* box;
        QLabel* name;
        Picker* mode;
        Switch* inverted;
        std::vector<NumberRow*> rows;  // in the order of maskRowSpecs(kind)
        QLabel* hint;                  // null for a box mask
    };
    const std::vector<MaskBlock>& blocks() const { return blocks_; }

private:
    MaskBlock makeBlock(const Mask& mask);
    // The mask of the primary layer with this id as the state holds it now; null without one.
    const Mask* storedMask(const Uuid& id) const;

    AppState& state_;
    ShortcutStore* shortcuts_;
    std::vector<QPushButton*> add_;
    QVBoxLayout* blockColumn_;
    std::vector<MaskBlock> blocks_;
};

}  // namespace kavren
