#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "app/controls/NumberRowRules.h"
#include "app/controls/Picker.h"
#include "app/controls/Switch.h"
#include "model/project/CameraLightSettings.h"
#include "model/project/Tracks.h"

class QLabel;
class QVBoxLayout;

namespace kavren {

class AppState;
class ColorWell;
class NumberRow;
class ShortcutStore;

// The column of one section of the layer panel, on `owner`: the upper-case heading first, then its
// rows 6 points apart.
QVBoxLayout* sectionColumn(QWidget* owner, const char* heading);

// One number row of the camera or light section: a plain row editing `parameter` through the
// section's setter, or a track row over `track`. The field id is the row's key in fieldText and
// need not be the parameter's name ("coneFeather" edits "feather").
struct SectionRowSpec {
    QString title;
    QString field;
    QString parameter;
    ValueRange range;
    std::optional<TrackProp> track;
    bool operator==(const SectionRowSpec&) const = default;
};

// Focal Length, Zoom, Focus Distance, Aperture, Point of Interest X, Y, Z.
const std::vector<SectionRowSpec>& cameraRowSpecs();
// Intensity, then Cone Angle and Cone Feather for a spot light only, then Falloff.
std::vector<SectionRowSpec> lightRowSpecs(LightType type);

// The camera section: node type, lens, depth of field and point of interest of the primary layer.
class CameraSection : public QWidget {
public:
    CameraSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent = nullptr);
    // `layerSeed` is the camera layer's: the values read as the renderer draws them.
    void display(const CameraSettings& camera, double layerSeed);

    Picker* typePicker() const { return type_; }
    Switch* depthOfFieldSwitch() const { return dof_; }
    // Rows in the order of cameraRowSpecs().
    const std::vector<NumberRow*>& rows() const { return rows_; }

private:
    AppState& state_;
    Picker* type_;
    Switch* dof_;
    std::vector<NumberRow*> rows_;
};

// The light section: type, colour, intensity, the spot cone, falloff and shadows.
class LightSection : public QWidget {
public:
    LightSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent = nullptr);
    // `layerSeed` is the light layer's: the values read as the renderer draws them.
    void display(const LightSettings& light, double layerSeed);

    Picker* typePicker() const { return type_; }
    ColorWell* colorWell() const { return well_; }
    Switch* shadowsSwitch() const { return shadows_; }
    // The shown number rows' titles in order.
    QStringList shownRows() const;
    NumberRow* row(const QString& field) const;

private:
    AppState& state_;
    Picker* type_;
    ColorWell* well_;
    Switch* shadows_;
    std::vector<NumberRow*> rows_;  // every possible row, in the spot order
};

}  // namespace kavren
