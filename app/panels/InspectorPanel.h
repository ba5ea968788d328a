#pragma once

#include <map>
#include <optional>
#include <vector>

#include <QWidget>

#include "app/controls/Picker.h"
#include "app/controls/TextFields.h"
#include "app/panels/InspectorRows.h"

class QLabel;
class QVBoxLayout;

namespace kavren {

class AppState;
class CameraSection;
class EffectControlsPanel;
class LightSection;
class MaskSection;
class ShapeSection;
class TextSection;
class NumberRow;
class ShortcutStore;

// The Layer panel: the primary layer's name, kind, blend, matte and parent, its transform, the
// sections its kind and content call for, and its effects. Widgets are made once per section and
// row and updated in place, so a field being typed in keeps its focus and caret through refreshes;
// the sections are rebuilt only when the list of sections changes.
class InspectorPanel : public QWidget {
public:
    // `shortcuts` null means the process's shared store.
    explicit InspectorPanel(AppState& state, QWidget* parent = nullptr, ShortcutStore* shortcuts = nullptr);

    QLabel* emptyText() const { return empty_; }
    TextField* nameField() const { return name_; }
    QLabel* kindLabel() const { return kind_; }
    Picker* blendPicker() const { return blend_; }
    Picker* mattePicker() const { return matte_; }
    Picker* parentPicker() const { return parent_; }
    // The transform rows in order.
    const std::vector<NumberRow*>& transformRows() const { return transformRows_; }
    const std::vector<InspectorSection>& sections() const { return sections_; }
    // The heading of a shown section ("TRANSFORM", …), for tests and screenshots.
    QLabel* heading(InspectorSection section) const;
    CameraSection* cameraSection() const { return camera_; }
    LightSection* lightSection() const { return light_; }
    TextSection* textSection() const { return text_; }
    ShapeSection* shapeSection() const { return shape_; }
    MaskSection* maskSection() const { return masks_; }

private:
    void refresh();
    void rebuildSections(const Layer& layer);
    void showTransform(const Layer& layer);

    AppState& state_;
    ShortcutStore* shortcuts_;
    QLabel* empty_;
    QWidget* layerPart_;
    TextField* name_;
    QLabel* kind_;
    Picker* blend_;
    Picker* matte_;
    Picker* parent_;
    std::vector<ParentOption> parentChoices_;
    QVBoxLayout* sectionsLayout_;
    std::vector<InspectorSection> sections_;
    std::map<InspectorSection, QLabel*> headings_;
    std::optional<bool> transform3D_;
    QVBoxLayout* transformLayout_ = nullptr;
    std::vector<NumberRow*> transformRows_;
    EffectControlsPanel* effects_ = nullptr;
    CameraSection* camera_ = nullptr;
    LightSection* light_ = nullptr;
    TextSection* text_ = nullptr;
    ShapeSection* shape_ = nullptr;
    MaskSection* masks_ = nullptr;
};

}  // namespace kavren
