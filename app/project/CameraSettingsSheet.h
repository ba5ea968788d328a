#pragma once

#include <functional>

#include "app/project/SheetDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kavren {

class DialogButtons;
class LabeledRow;

// The sheet that makes a camera layer from the state's camera draft. Lens, zoom and angle of view
// are one quantity: a lens picked, or a zoom or angle typed, is stored and then the state's sync
// rewrites the other two (never the field being typed in) for the active composition's width,
// 1920 without one. OK makes the layer (`applyCameraSettings`).
class CameraSettingsSheet : public SheetDialog {
public:
    static constexpr int kWidth = 440;

    CameraSettingsSheet(AppState& store, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QComboBox* typePicker() const { return node_; }
    QComboBox* lensPicker() const { return lens_; }
    LabeledRow* zoomRow() const { return zoom_; }
    LabeledRow* angleRow() const { return angle_; }
    QCheckBox* depthOfFieldBox() const { return depthOfField_; }
    LabeledRow* focusRow() const { return focus_; }
    LabeledRow* apertureRow() const { return aperture_; }
    DialogButtons* buttons() const { return buttons_; }

protected:
    void refresh(bool force) override;
    bool shows(Field field) const override { return field == Field::cameraDraft; }

private:
    double compWidth() const;
    // Reads the whole draft, changes it and stores it back: one published change.
    void edit(const std::function<void(CameraDraft&)>& change);

    QLineEdit* name_ = nullptr;
    QComboBox* node_ = nullptr;
    QComboBox* lens_ = nullptr;
    LabeledRow* zoom_ = nullptr;
    LabeledRow* angle_ = nullptr;
    QCheckBox* depthOfField_;
    LabeledRow* focus_ = nullptr;
    LabeledRow* aperture_ = nullptr;
    DialogButtons* buttons_ = nullptr;
};

}  // namespace kavren
