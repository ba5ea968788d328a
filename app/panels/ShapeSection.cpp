/*
 * Builds the shape section of the layer panel: three switches, fill and stroke colour wells, and
 * one number row per entry of shapeRowSpecs. The switches and wells read the primary layer's shape
 * from the state at the moment they are asked, through storedShape, while display fills the wells
 * and rows from the shape it is given. Edits go to the state: a switch sends only its own flag
 * through shapeFlags, a well sends its colour, and a row sends its spec's parameter key. Widgets
 * stack as fill switch, fill well, stroke switch, stroke well, the first kShapeRowsBeforeRepeater
 * rows, the repeater switch, then the rest.
 */
#include "app/panels/ShapeSection.h"

#include <utility>

#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/controls/Switch.h"
#include "app/panels/InspectorRows.h"
#include "app/panels/InspectorSections.h"
#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/project/Layer.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

const QString kFillHelp = QStringLiteral("Fill color: click to change it");
const QString kStrokeHelp = QStringLiteral("Stroke color: click to change it");

struct SwitchText {
    const char* title;
    const char* help;
};
// Entry i belongs to ShapeSwitch(i), so these must stay in the enum's order.
constexpr SwitchText kSwitches[] = {
    {"Fill", "Fill: paint the inside of the shape. Click again to turn it off."},
    {"Stroke", "Stroke: draw the outline. Click again to turn it off."},
    {"Repeater", "Repeater: copy the shape. Click again to turn the copies off."},
};

}  // namespace

const std::vector<ShapeRowSpec>& shapeRowSpecs() {
    using S = ShapeContent;
    // Built once on first use and shared by the constructor, which sizes rows_ from it, and by
    // display, which fills the rows in the same order.
    static const std::vector<ShapeRowSpec> specs{
        {"Stroke Width", "strokeWidth", "strokeWidth", {0, 80}, &S::strokeWidth},
        {"Trim Start", "trimStart", "trimStart", {0, 100}, &S::trimStart},
        {"Trim End", "trimEnd", "trimEnd", {0, 100}, &S::trimEnd},
        {"Trim Offset", "trimOffset", "trimOffset", {-200, 200}, &S::trimOffset},
        {"Copies", "copies", "copies", {1, 40}, &S::repeaterCopies},
        {"Offset X", "repX", "ox", {-800, 800}, &S::repeaterOffsetX},
        {"Offset Y", "repY", "oy", {-800, 800}, &S::repeaterOffsetY},
        {"Repeater Rotation", "repR", "rot", {-180, 180}, &S::repeaterRotation},
        {"Repeater Scale", "repS", "scale", {1, 200}, &S::repeaterScale},
    };
    return specs;
}

NumberRowModel shapeRow(AppState& state, const ShapeRowSpec& spec, const ShapeContent& shape) {
    // Shape content is drawn with its layer's seed as it is.
    const Layer* layer = state.primaryLayer();
    // The property is evaluated at the current time with the primary layer's seed, or 0 when there
    // is no primary layer.
    const double value = evaluateProp(shape.*spec.property, state.currentTime(), layer ? layerSeed(*layer) : 0);
    // The key is copied into the callback, so it does not depend on the spec outliving the row
    // model.
    return numberRow(spec.title, spec.field, value, spec.range,
                     [&state, key = spec.parameter](double v) { state.setShapeNumber(key, v); });
}

ShapeFlags shapeFlags(ShapeSwitch which, bool on) {
    switch (which) {
    case ShapeSwitch::fill: return {on, std::nullopt, std::nullopt};
    case ShapeSwitch::stroke: return {std::nullopt, on, std::nullopt};
    case ShapeSwitch::repeater: return {std::nullopt, std::nullopt, on};
    }
    // Reached only by a value outside the three enumerators, giving no flag at all.
    return {};
}

ShapeSection::ShapeSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent)
    : QWidget(parent), state_(state) {
    QVBoxLayout* column = sectionColumn(this, "SHAPE");
    for (int i = 0; i < 3; ++i) {
        const auto which = ShapeSwitch(i);
        switches_[i] = new Switch(
            QString::fromUtf8(kSwitches[i].title),
            [this, which] {
                const ShapeContent* shape = storedShape();
                // False when there is no primary layer or it has no shape.
                return shape && (which == ShapeSwitch::fill     ? shape->fillEnabled
                                 : which == ShapeSwitch::stroke ? shape->strokeEnabled
                                                                : shape->repeaterEnabled);
            },
            [this, which](bool on) {
                const ShapeFlags f = shapeFlags(which, on);
                state_.setShapeFlag(f.fill, f.stroke, f.repeater);
            });
        switches_[i]->setToolTip(QString::fromUtf8(kSwitches[i].help));
    }
    // Wells start white until display or their stored reader gives them the shape's colour.
    fill_ = new ColorWell(RGBA::white, kFillHelp, [this](RGBA c) { state_.setShapeFill(c); });
    stroke_ = new ColorWell(RGBA::white, kStrokeHelp, [this](RGBA c) { state_.setShapeStroke(c); });
    for (const auto& wellAndColour :
         {std::pair{fill_, &ShapeContent::fill}, std::pair{stroke_, &ShapeContent::stroke}}) {
        // Named apart rather than bound: clang 14 cannot capture a structured binding.
        ColorWell* well = wellAndColour.first;
        const auto colour = wellAndColour.second;
        well->setFixedSize(44, 22);
        // Evaluates the current colour at the current time; no value when the primary layer has no
        // shape.
        well->readStored([this, colour]() -> std::optional<RGBA> {
            const ShapeContent* shape = storedShape();
            return shape ? std::optional((shape->*colour).evaluated(state_.currentTime(), 0)) : std::nullopt;
        });
    }
    // Rows start with an empty model; display gives each one its spec's model.
    for (std::size_t i = 0; i < shapeRowSpecs().size(); ++i)
        rows_.push_back(new NumberRow(state_, {}, nullptr, shortcuts));

    column->addWidget(switches_[0]);
    column->addWidget(fill_, 0, Qt::AlignLeft);
    column->addWidget(switches_[1]);
    column->addWidget(stroke_, 0, Qt::AlignLeft);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // With the value 4 the repeater switch lands after Trim Offset and before Copies.
        if (i == kShapeRowsBeforeRepeater) column->addWidget(switches_[2]);
        column->addWidget(rows_[i]);
    }
}

// Relies on the enum's values 0, 1 and 2 matching the switches_ slots.
Switch* ShapeSection::toggle(ShapeSwitch which) const { return switches_[int(which)]; }

const ShapeContent* ShapeSection::storedShape() const {
    const Layer* layer = state_.primaryLayer();
    return layer && layer->shape ? &*layer->shape : nullptr;
}

void ShapeSection::display(const ShapeContent& shape) {
    // Switches re-read the state through storedShape rather than using the shape argument.
    for (Switch* box : switches_) box->showStored();
    const double time = state_.currentTime();
    fill_->updateFrom(shape.fill.evaluated(time, 0), kFillHelp, [this](RGBA c) { state_.setShapeFill(c); });
    stroke_->updateFrom(shape.stroke.evaluated(time, 0), kStrokeHelp, [this](RGBA c) { state_.setShapeStroke(c); });
    const auto& specs = shapeRowSpecs();
    // rows_ was sized from the same spec list, so index i matches in both.
    for (std::size_t i = 0; i < specs.size(); ++i) rows_[i]->setModel(shapeRow(state_, specs[i], shape));
}

}  // namespace kavren
