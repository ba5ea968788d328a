#pragma once

#include <functional>

#include "app/project/SheetDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kavren {

class ColorWell;
class DialogButtons;

// The sheet that makes a solid layer from the state's solid draft: name, width and height as typed,
// pixel aspect and colour. Every control writes the draft at once; OK makes the layer
// (`applySolidSettings`), which reads the sizes with the composition's as fallback.
class SolidSettingsSheet : public SheetDialog {
public:
    static constexpr int kWidth = 460;

    SolidSettingsSheet(AppState& store, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QLineEdit* widthField() const { return width_; }
    QLineEdit* heightField() const { return height_; }
    QPushButton* compSizeButton() const { return compSize_; }
    QComboBox* pixelAspectPicker() const { return aspect_; }
    ColorWell* colorWell() const { return well_; }
    DialogButtons* buttons() const { return buttons_; }

protected:
    void refresh(bool force) override;
    bool shows(Field field) const override { return field == Field::solidDraft; }

private:
    // Reads the whole draft, changes it and stores it back: one published change.
    void edit(const std::function<void(SolidDraft&)>& change);

    QLineEdit* name_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QPushButton* compSize_ = nullptr;
    QComboBox* aspect_ = nullptr;
    ColorWell* well_ = nullptr;
    DialogButtons* buttons_ = nullptr;
};

}  // namespace kavren
