#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "app/controls/NumberRow.h"
#include "app/controls/Switch.h"
#include "model/project/ShapeContent.h"

namespace kavren {

class AppState;
class ColorWell;
class ShortcutStore;

// One number row of the shape section. The field id is the same for every shape layer and need
// not be the parameter's name: "Offset X" types under "repX" and edits "ox".
struct ShapeRowSpec {
    QString title;
    QString field;
    QString parameter;  // the key setShapeNumber takes
    ValueRange range;
    AnimProp1 ShapeContent::*property;
    bool operator==(const ShapeRowSpec&) const = default;
};

// Stroke Width and the three trims, then the five repeater rows.
const std::vector<ShapeRowSpec>& shapeRowSpecs();
// How many of those rows stand above the Repeater switch.
inline constexpr std::size_t kShapeRowsBeforeRepeater = 4;

// The row of one spec: the property at the playhead (seed 0); a change reaches setShapeNumber as
// typed, the range bounding the slider only.
NumberRowModel shapeRow(AppState& state, const ShapeRowSpec& spec, const ShapeContent& shape);

enum class ShapeSwitch { fill, stroke, repeater };
// The arguments of setShapeFlag for one switch: only that switch's flag is given.
struct ShapeFlags {
    std::optional<bool> fill, stroke, repeater;
    bool operator==(const ShapeFlags&) const = default;
};
ShapeFlags shapeFlags(ShapeSwitch which, bool on);

// The shape section of the layer panel: fill and stroke with their colours, stroke width, trims
// and the repeater. The wells and rows stay editable whatever the switches say.
class ShapeSection : public QWidget {
public:
    ShapeSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent = nullptr);
    void display(const ShapeContent& shape);

    Switch* toggle(ShapeSwitch which) const;
    ColorWell* fillWell() const { return fill_; }
    ColorWell* strokeWell() const { return stroke_; }
    // Rows in the order of shapeRowSpecs().
    const std::vector<NumberRow*>& rows() const { return rows_; }

private:
    // The primary layer's shape as the state holds it now; null without one.
    const ShapeContent* storedShape() const;

    AppState& state_;
    Switch* switches_[3];
    ColorWell* fill_;
    ColorWell* stroke_;
    std::vector<NumberRow*> rows_;
};

}  // namespace kavren
