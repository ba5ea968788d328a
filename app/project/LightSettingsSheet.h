#pragma once

#include <functional>
#include <vector>

#include "app/project/SheetDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kavren {

class ColorWell;
class DialogButtons;
class LabeledRow;

// The sheet that makes a light layer from the state's light draft: name, type, colour, the four
// numbers as typed, shadows. Every control writes the draft at once; OK makes the layer
// (`applyLightSettings`). Every row shows for every type.
class LightSettingsSheet : public SheetDialog {
public:
    static constexpr int kWidth = 420;

    LightSettingsSheet(AppState& store, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QComboBox* typePicker() const { return type_; }
    ColorWell* colorWell() const { return well_; }
    // Intensity, cone angle, cone feather and falloff, in that order.
    const std::vector<LabeledRow*>& numberRows() const { return rows_; }
    QCheckBox* shadowsBox() const { return shadows_; }
    DialogButtons* buttons() const { return buttons_; }

protected:
    void refresh(bool force) override;
    bool shows(Field field) const override { return field == Field::lightDraft; }

private:
    // Reads the whole draft, changes it and stores it back: one published change.
    void edit(const std::function<void(LightDraft&)>& change);

    QLineEdit* name_ = nullptr;
    QComboBox* type_ = nullptr;
    ColorWell* well_ = nullptr;
    std::vector<LabeledRow*> rows_;
    QCheckBox* shadows_;
    DialogButtons* buttons_;
};

}  // namespace kavren
