#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/controls/Picker.h"
#include "app/controls/TextFields.h"
#include "model/core/Uuid.h"
#include "model/project/TextContent.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kavren {

class AppState;
class ColorWell;
class NumberRow;
class ShortcutStore;

// The seven families the font picker offers, in order; no font enumeration is consulted.
const QStringList& textFontNames();
// "<name>  ·  range <start>–<end>%": the start's stored constant and the end at `time` (seed 0),
// both truncated toward zero; a value with no whole-number form prints as it is.
QString animatorLabel(const TextAnimator& animator, double time);
// The font and alignment pickers' entries, and the index of the primary layer's stored choice among
// them (-1 without a text layer, or for a font name the list lacks).
QStringList textAlignTitles();
int storedFontIndex(const AppState& state);
int storedAlignIndex(const AppState& state);
// The controls over the primary layer's words, colour, font and alignment, which the Character
// panel shares. The colour well is the panel's size and reads the store after every pick.
TextArea* textWordsField(AppState& state);
ColorWell* textColorWell(AppState& state, const QString& help);
Picker* textFontPicker(AppState& state);
Picker* textAlignPicker(AppState& state);

// The Text field grows a line at a time with the words, from two lines up to twelve, then scrolls.
inline constexpr int kTextFieldMinLines = 2;
inline constexpr int kTextFieldMaxLines = 12;
// The field's height for `lines` lines of text; `chrome` is its frame and document margins.
int textFieldHeight(int lines, int lineSpacing, int chrome);

// The text section of the layer panel: words, font, size, tracking, alignment, colour, the Add
// Animator menu and one block per animator, updated in place.
class TextSection : public QWidget {
public:
    TextSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent = nullptr);
    void display(const TextContent& text);

    TextArea* textField() const { return text_; }
    Picker* fontPicker() const { return font_; }
    Picker* alignPicker() const { return align_; }
    NumberRow* sizeRow() const { return size_; }
    NumberRow* trackingRow() const { return tracking_; }
    ColorWell* colorWell() const { return well_; }
    QToolButton* addAnimatorButton() const { return add_; }
    // Each animator's label and, for a position animator, its two offset rows.
    struct AnimatorBlock {
        Uuid id;
        TextAnimatorKind kind;
        QWidget* box;
        QLabel* label;
        std::vector<NumberRow*> rows;
    };
    const std::vector<AnimatorBlock>& animatorBlocks() const { return blocks_; }

private:
    void fitTextField();

    AppState& state_;
    ShortcutStore* shortcuts_;
    TextArea* text_;
    Picker* font_;
    NumberRow* size_;
    NumberRow* tracking_;
    Picker* align_;
    ColorWell* well_;
    QToolButton* add_;
    QVBoxLayout* animators_;
    std::vector<AnimatorBlock> blocks_;
};

}  // namespace kavren
