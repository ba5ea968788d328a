#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "app/controls/Switch.h"
#include "app/panels/EffectBlocks.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kavren {

class AppState;
class ColorWell;
class NumberRow;
class ShortcutStore;

// One effect's block: switch, name and Remove; the LUT button with its note; a number row per parameter and a
// colour well per slot, each telling the state with the effect's id.
class EffectBlockView : public QWidget {
public:
    EffectBlockView(AppState& state, ShortcutStore* shortcuts, QWidget* parent = nullptr);

    // Shows the block; rows are rebuilt only when the effect's kind changes the row set.
    void display(const EffectBlock& block);
    const EffectBlock& block() const { return block_; }

    Switch* enableSwitch() const { return enable_; }
    QLabel* nameLabel() const { return name_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* lutButton() const { return lut_; }
    QLabel* lutNoteLabel() const { return lutNote_; }
    const std::vector<NumberRow*>& paramRows() const { return rows_; }
    const std::vector<ColorWell*>& colorWells() const { return wells_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildRows();
    // This block as the state holds it now; none once the effect or the layer is gone.
    std::optional<EffectBlock> storedBlock() const;

    AppState& state_;
    ShortcutStore* shortcuts_;
    EffectBlock block_;
    bool built_ = false;
    Switch* enable_;
    QLabel* name_;
    QPushButton* remove_;
    QPushButton* lut_;
    QLabel* lutNote_;
    QVBoxLayout* rowsLayout_;
    std::vector<NumberRow*> rows_;
    std::vector<ColorWell*> wells_;
};

}  // namespace kavren
