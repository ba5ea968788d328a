/*
 * Builds the Character panel and keeps it in step with the primary layer's text. The constructor
 * places a hint label and a block of controls in a scrolled PanelChrome. The words field, font
 * picker, align picker and colour well come from the TextSection helpers; the two sliders call
 * AppState setters directly. refresh runs at construction and whenever the project, playhead,
 * primary layer or active composition changes. It shows either the hint or the controls, and
 * display pushes the stored text into each control. fitTextField resizes the words field to its
 * lines so it never scrolls.
 */
#include "app/panels/CharacterPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/controls/ValueSlider.h"
#include "app/panels/PanelColumn.h"
#include "app/panels/TextSection.h"
#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/core/Json.h"

namespace kavren {

namespace character {

// A null pointer and a layer without text both leave the hint showing.
bool showsControls(const Layer* primary) { return primary && primary->text.has_value(); }

// indexOf gives -1 for a name that is not in the list.
int fontIndex(const std::string& fontName) { return int(textFontNames().indexOf(QString::fromStdString(fontName))); }

// Each channel passes its own constant as the third argument of evaluateProp.
RGBA colorAt(const AnimColor& color, double time) {
    return {evaluateProp(color.r, time, 0.1), evaluateProp(color.g, time, 0.2), evaluateProp(color.b, time, 0.3),
            evaluateProp(color.a, time, 0.4)};
}

double sliderShown(double value, ValueRange range) {
    // This check must come first: std::clamp compares with < and passes NaN through. For example,
    // NaN shows as 8 on kSizeRange, and 500 shows as 400.
    if (std::isnan(value)) return range.low;
    return std::clamp(value, range.low, range.high);
}

}  // namespace character

namespace {

const QString kColorHelp = QStringLiteral("Text color");

QLabel* rowTitle(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

CharacterPanel::CharacterPanel(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("characterPanel"));
    auto* content = new QWidget;
    // A default-constructed font at 12 points. The same object later measures the row titles, so
    // both agree.
    QFont font;
    font.setPointSizeF(12);
    content->setFont(font);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    empty_ = panelLabel(QStringLiteral("Select a text layer to edit its type."), 12, Theme::dim());
    empty_->setContentsMargins(12, 12, 12, 12);
    column->addWidget(empty_);

    controls_ = new QWidget;
    auto* stack = new QVBoxLayout(controls_);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(8);

    text_ = textWordsField(state_);
    text_->setPlaceholderText(QStringLiteral("Text"));
    text_->setToolTip(QStringLiteral("Text: the words on this layer"));
    // Both scroll bars stay off because fitTextField grows the field to hold every line.
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Typed words and stored ones alike.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { fitTextField(); });
    stack->addWidget(text_);

    // A titled row; the titles share one width, so the pickers and the well start in one column.
    std::vector<QLabel*> titles;
    // Captures titles and stack by reference, so it is only used inside this constructor. With
    // fill, the control takes the row's spare width. Otherwise a trailing stretch keeps it at its
    // natural size.
    const auto titled = [&](const QString& title, QWidget* control, bool fill) {
        auto* row = new QHBoxLayout;
        titles.push_back(rowTitle(title));
        row->addWidget(titles.back(), 0, Qt::AlignVCenter);
        row->addWidget(control, fill ? 1 : 0, Qt::AlignVCenter);
        if (!fill) row->addStretch(1);
        stack->addLayout(row);
    };

    font_ = textFontPicker(state_);
    titled(QStringLiteral("Font"), font_, true);

    size_ = new ValueSlider;
    size_->setToolTip(QStringLiteral("Font size"));
    // Called on every slider move, not just on release.
    size_->setOnChange([this](double v) { state_.setFontSize(v); });
    titled(QStringLiteral("Size"), size_, true);
    tracking_ = new ValueSlider;
    tracking_->setToolTip(QStringLiteral("Tracking: space between characters"));
    tracking_->setOnChange([this](double v) { state_.setTracking(v); });
    titled(QStringLiteral("Tracking"), tracking_, true);

    align_ = textAlignPicker(state_);
    titled(QStringLiteral("Align"), align_, true);

    well_ = textColorWell(state_, kColorHelp);
    titled(QStringLiteral("Color"), well_, false);

    int titleWidth = 0;
    // Measured in the content's font, which the labels take only once the rows are placed in it.
    const QFontMetrics metrics(font);
    // The widest title plus 2 pixels becomes the fixed width of every title.
    for (QLabel* t : titles) titleWidth = std::max(titleWidth, metrics.horizontalAdvance(t->text()) + 2);
    for (QLabel* t : titles) t->setFixedWidth(titleWidth);

    column->addWidget(controls_);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelChrome(QStringLiteral("Character"), scroll));

    connect(&state_, &AppState::changed, this, [this](AppState::Field f) {
        using F = AppState::Field;
        // Other fields do not affect what the panel shows and are ignored.
        if (f == F::project || f == F::currentTime || f == F::primaryLayerID || f == F::activeCompID) refresh();
    });
    fitTextField();
    refresh();
}

void CharacterPanel::refresh() {
    const Layer* layer = state_.primaryLayer();
    const bool shown = character::showsControls(layer);
    empty_->setVisible(!shown);
    controls_->setVisible(shown);
    // display dereferences layer->text, which showsControls has just checked.
    if (shown) display(*layer->text);
}

void CharacterPanel::display(const TextContent& text) {
    // The TextSection controls read the stored values themselves. The sliders and the well instead
    // take theirs from the text passed in.
    text_->showStored();
    font_->showStored();
    align_->showStored();
    size_->showValue(text.fontSize, character::kSizeRange);
    tracking_->showValue(text.tracking, character::kTrackingRange);
    // The colour is evaluated at the playhead, and the callback is bound again on each refresh.
    well_->updateFrom(character::colorAt(text.color, state_.currentTime()), kColorHelp,
                      [this](RGBA c) { state_.updateTextColor(c); });
}

void CharacterPanel::fitTextField() {
    // The plain-text layout measures its document in lines, wrapped lines included.
    const int lines = std::max(1, int(std::ceil(text_->document()->size().height())));
    const QMargins margins = text_->contentsMargins();
    const int chrome = margins.top() + margins.bottom() + 2 * int(std::ceil(text_->document()->documentMargin())) +
                       2 * text_->frameWidth();
    // For example, 3 lines at a line spacing of 16, with no contents margins, a document margin of
    // 4 and a frame width of 1, give 48 + 8 + 2 = 58 pixels.
    text_->setFixedHeight(lines * text_->fontMetrics().lineSpacing() + chrome);
}

}  // namespace kavren
