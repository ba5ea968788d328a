#pragma once

#include "app/project/SheetDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class QWidget;

namespace kavren {

class ColorWell;
class CompAdvancedTab;
class DialogButtons;
class LabeledRow;
class TitledRow;

// The sheet that makes a new composition or changes the active one from the state's composition
// draft: the Basic tab (preset, name, size and lock, pixel aspect, rate, drop frame, resolution,
// start, duration, background) or the Advanced tab, and Save Preset, Cancel and OK. Every control
// writes the draft at once; only OK (`applyCompSettings`) changes the project.
class CompSettingsSheet : public SheetDialog {
public:
    static constexpr int kWidth = 560;
    static constexpr int kTabSpacing = 8;

    CompSettingsSheet(AppState& store, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return tabs_; }
    QWidget* basicTab() const { return basic_; }
    CompAdvancedTab* advancedTab() const { return advanced_; }
    QComboBox* presetPicker() const { return preset_; }
    LabeledRow* nameRow() const { return name_; }
    QLineEdit* widthField() const { return width_; }
    QLineEdit* heightField() const { return height_; }
    QCheckBox* lockBox() const { return lock_; }
    QComboBox* pixelAspectPicker() const { return pixelAspect_; }
    QComboBox* frameRatePicker() const { return frameRate_; }
    LabeledRow* customRateRow() const { return customRate_; }
    QCheckBox* dropFrameBox() const { return dropFrame_; }
    QComboBox* resolutionPicker() const { return resolution_; }
    LabeledRow* customResolutionRow() const { return customResolution_; }
    LabeledRow* startRow() const { return start_; }
    LabeledRow* durationRow() const { return duration_; }
    ColorWell* backgroundWell() const { return background_; }
    DialogButtons* buttons() const { return buttons_; }
    QPushButton* savePresetButton() const { return savePreset_; }

protected:
    void refresh(bool force) override;
    bool shows(Field field) const override;

private:
    QWidget* buildBasic();
    TitledRow* pickerRow(const QString& title, QComboBox* picker, const QString& help);

    QTabBar* tabs_;
    QWidget* basic_ = nullptr;
    CompAdvancedTab* advanced_ = nullptr;
    QComboBox* preset_ = nullptr;
    LabeledRow* name_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QCheckBox* lock_ = nullptr;
    QComboBox* pixelAspect_ = nullptr;
    QComboBox* frameRate_ = nullptr;
    LabeledRow* customRate_ = nullptr;
    QCheckBox* dropFrame_ = nullptr;
    QComboBox* resolution_ = nullptr;
    LabeledRow* customResolution_ = nullptr;
    LabeledRow* start_ = nullptr;
    LabeledRow* duration_ = nullptr;
    ColorWell* background_ = nullptr;
    DialogButtons* buttons_ = nullptr;
    QPushButton* savePreset_ = nullptr;
};

}  // namespace kavren
