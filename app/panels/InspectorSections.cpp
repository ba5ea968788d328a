/*
 * Builds the Camera and Light sections of the Layer panel and the row specs they show. Each
 * section makes its picker, switches or colour well, and one NumberRow per spec, once in its
 * constructor. display is called from the panel's refresh and updates them in place, evaluating
 * animated values at the playhead with seeds derived from the layer's seed. Camera specs that name
 * a track get keyable track rows; the rest get plain rows with blank key buttons. A light section
 * keeps a row for every spot-light spec and hides those the current type lacks.
 */
#include "app/panels/InspectorSections.h"

#include <utility>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/controls/NumberRow.h"
#include "app/controls/Picker.h"
#include "app/controls/QtText.h"
#include "app/controls/Switch.h"
#include "app/controls/Theme.h"
#include "app/panels/InspectorRows.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

// The picker with its label, as one row of the section.
Picker* labelledPicker(QVBoxLayout* column, Picker* picker, const QStringList& options, const QString& help) {
    // Puts the picker in a one-row form labelled "Type" and appends the form to the column; adding
    // the row reparents the picker into the section.
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    picker->setEntries(options);
    picker->setToolTip(help);
    form->addRow(QStringLiteral("Type"), picker);
    column->addLayout(form);
    return picker;
}

// The seed is passed to evaluateProp as given; callers take it from the seed offsets of the
// layer's seed.
double at(const AnimProp1& prop, const AppState& state, double seed) {
    return evaluateProp(prop, state.currentTime(), seed);
}

}  // namespace

// Installs the new layout on owner with the heading label as item 0, which InspectorPanel::heading
// reads back.
QVBoxLayout* sectionColumn(QWidget* owner, const char* heading) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(panelLabel(QString::fromUtf8(heading), 10, Theme::dim(), true));
    return column;
}

// Built once and shared. Each spec's index is its row's index in rows_, so this order is the
// on-screen order. Specs with a track become track rows, and those with nullopt become plain rows.
const std::vector<SectionRowSpec>& cameraRowSpecs() {
    static const std::vector<SectionRowSpec> specs{
        {"Focal Length", "focal", "focal", {8, 200}, std::nullopt},
        {"Zoom", "zoom", "zoom", {10, 20000}, TrackProp::cameraZoom()},
        {"Focus Distance", "focus", "focus", {1, 20000}, TrackProp::cameraFocus()},
        {"Aperture", "aperture", "aperture", {0.5, 64}, TrackProp::cameraAperture()},
        {"Point of Interest X", "poiX", "poiX", {-4000, 4000}, std::nullopt},
        {"Point of Interest Y", "poiY", "poiY", {-4000, 4000}, std::nullopt},
        {"Point of Interest Z", "poiZ", "poiZ", {-8000, 8000}, std::nullopt},
    };
    return specs;
}

// Intensity, then cone angle and feather for spot lights only, then falloff. The spot list is the
// full set of rows; a point light, for example, gives Intensity and Falloff, which are rows 0 and
// 3 of the four.
std::vector<SectionRowSpec> lightRowSpecs(LightType type) {
    std::vector<SectionRowSpec> specs{{"Intensity", "intensity", "intensity", {0, 200}, std::nullopt}};
    if (type == LightType::spot) {
        specs.push_back({"Cone Angle", "cone", "cone", {1, 180}, std::nullopt});
        // The field "coneFeather" differs from the parameter "feather"; display matches on the
        // parameter and row() on the field.
        specs.push_back({"Cone Feather", "coneFeather", "feather", {0, 100}, std::nullopt});
    }
    specs.push_back({"Falloff", "falloff", "falloff", {0, 4000}, std::nullopt});
    return specs;
}

CameraSection::CameraSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent)
    : QWidget(parent), state_(state) {
    QVBoxLayout* column = sectionColumn(this, "CAMERA");
    QStringList types;
    for (CameraNodeType t : json::allCases<CameraNodeType>()) types << qs(title(t));
    // Shows the camera's node type as its allCases index, or -1 without a camera; a choice maps
    // the index back through allCases.
    type_ =
        labelledPicker(column,
                       new Picker(
                           [this] {
                               const Layer* layer = state_.primaryLayer();
                               return layer && layer->camera ? json::caseIndex(layer->camera->nodeType) : -1;
                           },
                           [this](int i) { state_.setCameraNode(json::allCases<CameraNodeType>()[std::size_t(i)]); }),
                       types,
                       QStringLiteral("Camera type: one-node looks along its orientation. Two-node aims at a "
                                      "point of interest. Switch either way."));
    dof_ = new Switch(
        QStringLiteral("Depth of Field"),
        [this] {
            const Layer* layer = state_.primaryLayer();
            return layer && layer->camera && layer->camera->depthOfField;
        },
        [this](bool on) { state_.setDOF(on); });
    dof_->setToolTip(
        QStringLiteral("Depth of Field: blur 3D layers that are out of focus. Click again to turn it off."));
    // Rows stay without models until display runs. The switch is placed by index, so its position
    // follows the order of cameraRowSpecs.
    for (std::size_t i = 0; i < cameraRowSpecs().size(); ++i) {
        rows_.push_back(new NumberRow(state_, {}, nullptr, shortcuts));
        column->addWidget(rows_.back());
        if (i == 1) column->addWidget(dof_);  // between Zoom and Focus Distance
    }
    column->addWidget(panelLabel(QStringLiteral("Parent this camera to a null to build a rig."), 11, Theme::dim()));
}

// Track rows read their values from the state through trackNumberRow, while the other rows take
// theirs from the camera passed in.
void CameraSection::display(const CameraSettings& camera, double layerSeed) {
    type_->showStored();
    dof_->showStored();
    const auto& specs = cameraRowSpecs();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const SectionRowSpec& s = specs[i];
        if (s.track) {
            rows_[i]->setModel(trackNumberRow(state_, s.title, s.field, *s.track, s.range));
            continue;
        }
        double value = 0;
        std::function<void(double)> change;
        if (s.parameter == QLatin1String("focal")) {
            // The renderer never reads the focal length (the zoom stands for it): no seed of its own.
            value = at(camera.focalLength, state_, 0);
            // The state works out the matching zoom.
            change = [this](double mm) { state_.setFocalLength(mm); };
        } else {
            // Any non-track spec other than focal is a point-of-interest coordinate: poiX, poiY,
            // and otherwise Z.
            const CameraSeeds seeds = cameraSeeds(layerSeed);
            const bool x = s.parameter == QLatin1String("poiX"), y = s.parameter == QLatin1String("poiY");
            const AnimProp1& poi = x ? camera.pointOfInterestX : y ? camera.pointOfInterestY : camera.pointOfInterestZ;
            value = at(poi, state_, x ? seeds.pointOfInterestX : y ? seeds.pointOfInterestY : seeds.pointOfInterestZ);
            // The parameter key is passed to setCameraNumber to say which coordinate changed.
            change = [this, key = s.parameter](double v) { state_.setCameraNumber(key, v); };
        }
        NumberRowModel plain = numberRow(s.title, s.field, value, s.range, std::move(change));
        // Among the track rows: the title keeps to their column.
        plain.keyButtons = NumberRowModel::KeyButtons::blank;
        rows_[i]->setModel(std::move(plain));
    }
}

LightSection::LightSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent)
    : QWidget(parent), state_(state) {
    QVBoxLayout* column = sectionColumn(this, "LIGHT");
    QStringList types;
    for (LightType t : json::allCases<LightType>()) types << qs(title(t));
    type_ = labelledPicker(
        column,
        new Picker(
            [this] {
                const Layer* layer = state_.primaryLayer();
                return layer && layer->light ? json::caseIndex(layer->light->lightType) : -1;
            },
            [this](int i) { state_.setLightType(json::allCases<LightType>()[std::size_t(i)]); }),
        types, QStringLiteral("Light type: Parallel, Spot, Point, or Ambient. You can switch types both ways."));
    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("Color"));
    colourLabel->setFixedWidth(96);
    // The well starts white; each display sets its colour and callback from the light.
    well_ = new ColorWell(RGBA::white, QStringLiteral("Light color: click to change it"),
                          [this](RGBA c) { state_.setLightColor(c); });
    well_->readStored([this]() -> std::optional<RGBA> {
        const Layer* layer = state_.primaryLayer();
        return layer && layer->light ? std::optional(layer->light->color) : std::nullopt;
    });
    well_->setFixedSize(44, 22);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(well_);
    colourRow->addStretch(1);
    column->addLayout(colourRow);
    // One row for each spot-light spec, made once; display hides the rows the current type lacks
    // instead of rebuilding.
    for (std::size_t i = 0; i < lightRowSpecs(LightType::spot).size(); ++i) {
        rows_.push_back(new NumberRow(state_, {}, nullptr, shortcuts));
        column->addWidget(rows_.back());
    }
    shadows_ = new Switch(
        QStringLiteral("Casts Shadows"),
        [this] {
            const Layer* layer = state_.primaryLayer();
            return layer && layer->light && layer->light->castsShadows.value_or(false);
        },
        [this](bool on) { state_.setLightShadows(on); });
    shadows_->setToolTip(
        QStringLiteral("Casts Shadows: this light darkens 3D layers. Click again to turn shadows off."));
    column->addWidget(shadows_);
    column->addWidget(panelLabel(
        QStringLiteral("Lights affect 3D layers only. With no lights, 3D layers stay fully lit."), 11, Theme::dim()));
}

void LightSection::display(const LightSettings& light, double layerSeed) {
    type_->showStored();
    well_->updateFrom(light.color, QStringLiteral("Light color: click to change it"),
                      [this](RGBA c) { state_.setLightColor(c); });
    shadows_->showStored();
    const std::vector<SectionRowSpec> all = lightRowSpecs(LightType::spot);
    const std::vector<SectionRowSpec> shown = lightRowSpecs(light.lightType);
    const LightSeeds seeds = lightSeeds(layerSeed);
    // Every row gets a fresh model, including hidden ones, each valued from the light's own
    // property for its parameter.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SectionRowSpec& s = all[i];
        // A row is visible when its spec appears in the list for the current light type.
        const bool visible = std::ranges::find(shown, s) != shown.end();
        rows_[i]->setVisible(visible);
        // Maps the parameter to its animated property and seed; anything other than intensity,
        // cone or feather is taken as falloff.
        const auto [prop, seed] =
            s.parameter == QLatin1String("intensity") ? std::pair{&light.intensity, seeds.intensity}
            : s.parameter == QLatin1String("cone")    ? std::pair{&light.coneAngle, seeds.coneAngle}
            : s.parameter == QLatin1String("feather") ? std::pair{&light.coneFeather, seeds.coneFeather}
                                                      : std::pair{&light.falloff, seeds.falloff};
        rows_[i]->setModel(numberRow(s.title, s.field, at(*prop, state_, seed), s.range,
                                     [this, key = s.parameter](double v) { state_.setLightNumber(key, v); }));
    }
}

// Titles of the rows not explicitly hidden, in spec order; isHidden reports the row's own flag
// even while the section itself is off screen.
QStringList LightSection::shownRows() const {
    QStringList out;
    for (NumberRow* row : rows_)
        if (!row->isHidden()) out << row->model().title;
    return out;
}

// Finds a row by its model's field, such as "coneFeather"; returns null when no row matches.
NumberRow* LightSection::row(const QString& field) const {
    for (NumberRow* r : rows_)
        if (r->model().field == field) return r;
    return nullptr;
}

}  // namespace kavren
