#pragma once

#include <string>

#include <QWidget>

#include "app/controls/NumberRowRules.h"
#include "app/controls/Picker.h"
#include "app/controls/TextFields.h"
#include "model/core/Values.h"
#include "model/project/TextContent.h"

class QLabel;

namespace kavren {

class AppState;
class ColorWell;
struct Layer;
class ValueSlider;

namespace character {

inline constexpr ValueRange kSizeRange{8, 400};
inline constexpr ValueRange kTrackingRange{-40, 80};

// Whether the panel shows its controls: a primary layer of any kind that carries text.
bool showsControls(const Layer* primary);
// The font picker's entry for the stored name: its place among the seven names (exact,
// case-sensitive), or -1 for any other name, which the picker shows as no choice.
int fontIndex(const std::string& fontName);
// The text colour at `time`, each channel evaluated with its fixed read-out seed.
RGBA colorAt(const AnimColor& color, double time);
// The value a slider over `range` shows for `value`: values outside sit at the nearer end, NaN at
// the low end. Showing it writes nothing back.
double sliderShown(double value, ValueRange range);

}  // namespace character

// The "Character" panel: the type of the primary layer when it carries text (words, font, size,
// tracking, alignment, colour), each control calling one text command of the state. Size and
// tracking are bare sliders, written on every move (the state folds a drag into one undo step).
// It keeps no state: every change of the project, the playhead or the primary layer redraws it.
class CharacterPanel : public QWidget {
public:
    explicit CharacterPanel(AppState& state, QWidget* parent = nullptr);

    QLabel* emptyLabel() const { return empty_; }
    QWidget* controls() const { return controls_; }
    TextArea* textField() const { return text_; }
    Picker* fontPicker() const { return font_; }
    ValueSlider* sizeSlider() const { return size_; }
    ValueSlider* trackingSlider() const { return tracking_; }
    Picker* alignPicker() const { return align_; }
    ColorWell* colorWell() const { return well_; }

    void refresh();

private:
    void display(const TextContent& text);
    void fitTextField();

    AppState& state_;
    QLabel* empty_;
    QWidget* controls_;
    TextArea* text_;
    Picker* font_;
    ValueSlider* size_;
    ValueSlider* tracking_;
    Picker* align_;
    ColorWell* well_;
};

}  // namespace kavren
