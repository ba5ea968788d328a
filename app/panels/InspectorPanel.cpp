/*
 * Builds the Layer panel inside a scroll area under "Layer" chrome: an empty-state text, plus a
 * layer part with the name field, kind line, blend, matte and parent pickers, and a column of
 * sections. refresh runs on project, playhead, primary-layer or composition changes. It rebuilds
 * the section widgets only when inspectorSections gives a different list, then updates every
 * control in place. The pickers and the text field read their values through getter callbacks and
 * write back through AppState setters. showTransform makes new transform rows only when the layer
 * switches between 2D and 3D.
 */
#include "app/panels/InspectorPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/controls/NumberRow.h"
#include "app/controls/PanelChrome.h"
#include "app/controls/Picker.h"
#include "app/controls/TextFields.h"
#include "app/controls/Theme.h"
#include "app/panels/EffectControlsPanel.h"
#include "app/panels/InspectorSections.h"
#include "app/panels/MaskSection.h"
#include "app/panels/PanelColumn.h"
#include "app/panels/ShapeSection.h"
#include "app/panels/TextSection.h"
#include "app/state/AppState.h"
#include "model/project/LayerKinds.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

// Only the transform case is reached from rebuildSections; every other section there is a view
// that makes its own heading.
const char* headingText(InspectorSection section) {
    switch (section) {
    case InspectorSection::transform: return "TRANSFORM";
    case InspectorSection::camera: return "CAMERA";
    case InspectorSection::light: return "LIGHT";
    case InspectorSection::text: return "TEXT";
    case InspectorSection::shape: return "SHAPE";
    case InspectorSection::masks: return "MASKS";
    case InspectorSection::effects: return "";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

}  // namespace

InspectorPanel::InspectorPanel(AppState& state, QWidget* parent, ShortcutStore* shortcuts)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    empty_ =
        panelLabel(QStringLiteral("Select a layer to edit its transform, masks, effects, camera, or light. A null can "
                                  "parent a camera \u2014 that\u2019s a camera rig."),
                   12, Theme::dim());
    empty_->setContentsMargins(12, 12, 12, 12);
    column->addWidget(empty_);

    layerPart_ = new QWidget;
    auto* stack = new QVBoxLayout(layerPart_);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(12);

    // The getter returns nullopt when there is no primary layer. The setter renames whichever
    // layer is primary when the edit is committed.
    name_ = new TextField(
        [this]() -> std::optional<QString> {
            const Layer* layer = state_.primaryLayer();
            return layer ? std::optional(QString::fromStdString(layer->name)) : std::nullopt;
        },
        [this](const QString& t) { state_.setName(t); });
    name_->setPlaceholderText(QStringLiteral("Name"));
    name_->setToolTip(QStringLiteral("Name: rename this layer. Unlock it first if it is locked."));
    stack->addWidget(name_);

    kind_ = panelLabel({}, 11, Theme::dim());
    stack->addWidget(kind_);

    auto* pickers = new QFormLayout;
    pickers->setContentsMargins(0, 0, 0, 0);
    // The getter shows the stored mode's index in json::allCases order, or -1 without a layer. The
    // setter maps the chosen index back through that same order, which blendModeTitles also
    // follows, so titles and cases line up.
    blend_ = new Picker(
        [this] {
            const Layer* layer = state_.primaryLayer();
            return layer ? json::caseIndex(layer->blendMode) : -1;
        },
        [this](int i) { state_.setBlend(json::allCases<LayerBlendMode>()[std::size_t(i)]); });
    blend_->setEntries(blendModeTitles());
    blend_->setToolTip(
        QStringLiteral("Blend: how this layer mixes with the picture below. You can switch modes both ways."));
    matte_ = new Picker(
        [this] {
            const Layer* layer = state_.primaryLayer();
            return layer ? json::caseIndex(layer->trackMatte) : -1;
        },
        [this](int i) { state_.setMatte(json::allCases<TrackMatte>()[std::size_t(i)]); });
    matte_->setEntries(trackMatteTitles());
    matte_->setToolTip(QStringLiteral("Track Matte: use the layer above as a matte. Choose None to turn it off."));
    // The index is the position of the layer's parentID in parentChoices_; an empty parentID
    // matches the leading None entry, whose id is empty. An id not in the list gives -1.
    parent_ = new Picker(
        [this] {
            const Layer* layer = state_.primaryLayer();
            if (!layer) return -1;
            const auto chosen =
                std::ranges::find_if(parentChoices_, [&](const ParentOption& o) { return o.id == layer->parentID; });
            return chosen == parentChoices_.end() ? -1 : int(chosen - parentChoices_.begin());
        },
        [this](int i) {
            // Nothing is set when there is no primary layer or when the index lies past the
            // current choices.
            const auto id = state_.primaryLayerID();
            if (id && i < int(parentChoices_.size())) state_.setParent(parentChoices_[std::size_t(i)].id, *id);
        });
    parent_->setToolTip(
        QStringLiteral("Parent: the layer this one follows. Choose None to unparent. Unlock the layer to change it."));
    pickers->addRow(QStringLiteral("Blend"), blend_);
    pickers->addRow(QStringLiteral("Track Matte"), matte_);
    pickers->addRow(QStringLiteral("Parent"), parent_);
    stack->addLayout(pickers);

    sectionsLayout_ = new QVBoxLayout;
    sectionsLayout_->setContentsMargins(0, 0, 0, 0);
    sectionsLayout_->setSpacing(12);
    stack->addLayout(sectionsLayout_);
    column->addWidget(layerPart_);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelChrome(QStringLiteral("Layer"), scroll));

    // Only these fields trigger a refresh; a change to any other field leaves the panel as it is
    // until one of them fires.
    connect(&state_, &AppState::changed, this, [this](AppState::Field f) {
        using F = AppState::Field;
        if (f == F::project || f == F::currentTime || f == F::primaryLayerID || f == F::activeCompID) refresh();
    });
    refresh();
}

// Returns the transform box's heading from headings_. For the other sections it returns the label
// that leads the section view's own layout, as sectionColumn places it. Returns null for effects
// and for sections not currently shown.
QLabel* InspectorPanel::heading(InspectorSection section) const {
    if (const auto it = headings_.find(section); it != headings_.end()) return it->second;
    // The camera and light sections carry their own heading, first in their column.
    QWidget* own = section == InspectorSection::camera  ? static_cast<QWidget*>(camera_)
                   : section == InspectorSection::light ? static_cast<QWidget*>(light_)
                   : section == InspectorSection::text  ? static_cast<QWidget*>(text_)
                   : section == InspectorSection::shape ? static_cast<QWidget*>(shape_)
                   : section == InspectorSection::masks ? static_cast<QWidget*>(masks_)
                                                        : nullptr;
    // Requires the view to have a layout with at least one item; qobject_cast gives null if that
    // first item is not a label.
    return own ? qobject_cast<QLabel*>(own->layout()->itemAt(0)->widget()) : nullptr;
}

// Empties the sections column and resets every pointer into it before building the new list, so no
// accessor hands out a deleted widget.
void InspectorPanel::rebuildSections(const Layer& layer) {
    // Deleting each taken widget also deletes its children, including the transform rows inside
    // the transform box, which is why transformRows_ below is only cleared.
    while (QLayoutItem* item = sectionsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    headings_.clear();
    transformRows_.clear();
    transformLayout_ = nullptr;
    // An empty transform3D_ can equal neither true nor false, so the next showTransform makes
    // fresh rows in the new transform box.
    transform3D_.reset();
    effects_ = nullptr;
    camera_ = nullptr;
    light_ = nullptr;
    text_ = nullptr;
    shape_ = nullptr;
    masks_ = nullptr;
    sections_ = inspectorSections(layer);
    for (InspectorSection section : sections_) {
        // Every section but the transform is a view of its own.
        const auto place = [this](auto*& slot, auto* made) {
            slot = made;
            sectionsLayout_->addWidget(made);
        };
        switch (section) {
        case InspectorSection::effects:
            place(effects_, new EffectControlsPanel(state_, nullptr, false, shortcuts_));
            continue;
        case InspectorSection::camera: place(camera_, new CameraSection(state_, shortcuts_)); continue;
        case InspectorSection::light: place(light_, new LightSection(state_, shortcuts_)); continue;
        case InspectorSection::text: place(text_, new TextSection(state_, shortcuts_)); continue;
        case InspectorSection::shape: place(shape_, new ShapeSection(state_, shortcuts_)); continue;
        case InspectorSection::masks: place(masks_, new MaskSection(state_, shortcuts_)); continue;
        case InspectorSection::transform: break;
        }
        // Only the transform section reaches here: a box holding its heading, whose layout
        // showTransform later fills with rows.
        auto* box = new QWidget;
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(6);
        QLabel* heading = panelLabel(QString::fromUtf8(headingText(section)), 10, Theme::dim(), true);
        headings_[section] = heading;
        rows->addWidget(heading);
        if (section == InspectorSection::transform) transformLayout_ = rows;
        sectionsLayout_->addWidget(box);
    }
}

// Does nothing until a rebuild has made a transform box. Otherwise it replaces only the rows'
// models, so a row being edited keeps its focus; the rows themselves are recreated only when the
// layer's is3D differs from transform3D_.
void InspectorPanel::showTransform(const Layer& layer) {
    if (!transformLayout_) return;
    const std::vector<TransformRowSpec> specs = transformRowSpecs(layer.is3D);
    if (transform3D_ != layer.is3D) {
        // Deleting a row also takes it out of transformLayout_, so the new rows are appended right
        // after the heading.
        for (NumberRow* row : transformRows_) delete row;
        transformRows_.clear();
        for (std::size_t i = 0; i < specs.size(); ++i) {
            auto* row = new NumberRow(state_, {}, nullptr, shortcuts_);
            transformRows_.push_back(row);
            transformLayout_->addWidget(row);
        }
        transform3D_ = layer.is3D;
    }
    // transformRows_ holds one row per spec here, because its size was set from specs for the same
    // is3D.
    for (std::size_t i = 0; i < specs.size(); ++i) transformRows_[i]->setModel(transformRow(state_, specs[i]));
}

// The layer part is shown only when there is both a primary layer and an active composition;
// otherwise only the empty-state text is shown.
void InspectorPanel::refresh() {
    const Layer* layer = state_.primaryLayer();
    const Composition* comp = state_.activeComposition();
    const bool shown = layer && comp;
    empty_->setVisible(!shown);
    layerPart_->setVisible(shown);
    if (!shown) return;

    // The section lists are compared first, so when the layer's kind and content give the same
    // sections, the existing widgets and their focus are kept.
    if (inspectorSections(*layer) != sections_) rebuildSections(*layer);
    name_->showStored();
    kind_->setText(kindLine(*layer));
    blend_->showStored();
    matte_->showStored();
    const std::vector<ParentOption> options = parentOptions(*comp, layer->id);
    // The entries are reset only when an id or a title changed, so an unchanged list leaves the
    // picker's entries untouched.
    if (options != parentChoices_) {
        parentChoices_ = options;
        QStringList titles;
        for (const ParentOption& o : options) titles << o.title;
        parent_->setEntries(titles);
    }
    // Reading the stored index after the entries are updated makes it index into the same list the
    // picker shows.
    parent_->showStored();
    showTransform(*layer);
    // Each view is updated only when it exists and the layer carries its settings; the camera and
    // light views also get the layer's seed for evaluating animated values.
    if (camera_ && layer->camera) camera_->display(*layer->camera, layerSeed(*layer));
    if (light_ && layer->light) light_->display(*layer->light, layerSeed(*layer));
    if (text_ && layer->text) text_->display(*layer->text);
    if (shape_ && layer->shape) shape_->display(*layer->shape);
    if (masks_) masks_->display(*layer);
}

}  // namespace kavren
