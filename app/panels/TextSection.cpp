/*
 * Builds the text section of the layer panel and the free helpers behind its controls. Each
 * helper-made control holds a read lambda that looks at the primary layer's text in the state,
 * returning nothing or -1 when there is none, and a write lambda that calls one state setter, so
 * the state must outlive them. The constructor lays out words, font, size, tracking, alignment,
 * colour and an Add Animator menu; fitTextField sizes the words field to its content within the
 * line bounds. display refreshes every control, rebuilds the per-animator blocks only when
 * blocksFollow reports a different list, and then sets each block's label and, for position
 * animators, its two offset rows.
 */
#include "app/panels/TextSection.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/controls/NumberRow.h"
#include "app/controls/QtText.h"
#include "app/controls/TextFields.h"
#include "app/controls/Theme.h"
#include "app/panels/InspectorRows.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"

namespace kavren {

namespace {

// Truncates toward zero: 12.9 gives "12" and -0.7 gives "0", because -0.0 converts to the integer
// 0.
QString whole(double value) {
    if (!std::isfinite(value)) return QString::number(value);  // "nan", "inf", "-inf"
    const double truncated = std::trunc(value);
    // Converting 2^63 or more to an integer is undefined; a double that large is whole already.
    if (std::fabs(truncated) >= std::ldexp(1.0, 63)) return QString::number(truncated, 'f', 0);
    return QString::number(static_cast<long long>(truncated));
}

// Each channel is evaluated at the given time with its own third argument, as passed here.
RGBA colourAt(const AnimColor& c, double time) {
    return {evaluateProp(c.r, time, 0.1), evaluateProp(c.g, time, 0.2), evaluateProp(c.b, time, 0.3),
            evaluateProp(c.a, time, 0.4)};
}

const QString kTextColorHelp = QStringLiteral("Text color: click to change it");

}  // namespace

const QStringList& textFontNames() {
    // Built once; storedFontIndex matches a layer's font name against it exactly, so any other
    // name reads as -1.
    static const QStringList names{"Helvetica Neue", "Avenir Next", "Futura", "Georgia",
                                   "Gill Sans",      "Courier New", "Impact"};
    return names;
}

// Example: an animator "Move" with rangeStart 0 and rangeEnd evaluating to 75.6 gives "Move  ·
// range 0–75%". The start is the stored value and the end is evaluated at the time given.
QString animatorLabel(const TextAnimator& animator, double time) {
    return QString::fromStdString(animator.name) + QStringLiteral("  \u00B7  range ") +
           whole(animator.rangeStart.value) + QStringLiteral("\u2013") +
           whole(evaluateProp(animator.rangeEnd, time, 0)) + QStringLiteral("%");
}

QStringList textAlignTitles() {
    QStringList out;
    for (const TextAlign a : json::allCases<TextAlign>()) out << qs(title(a));
    return out;
}

int storedFontIndex(const AppState& state) {
    const Layer* layer = state.primaryLayer();
    // -1 without a primary text layer or when its font is not one of textFontNames.
    return layer && layer->text ? int(textFontNames().indexOf(QString::fromStdString(layer->text->fontName))) : -1;
}

int storedAlignIndex(const AppState& state) {
    const Layer* layer = state.primaryLayer();
    if (!layer || !layer->text) return -1;
    return json::caseIndex(layer->text->alignment);
}

TextArea* textWordsField(AppState& state) {
    return new TextArea(
        [&state]() -> std::optional<QString> {
            const Layer* layer = state.primaryLayer();
            return layer && layer->text ? std::optional(QString::fromStdString(layer->text->string)) : std::nullopt;
        },
        [&state](const QString& words) { state.setText(words); });
}

ColorWell* textColorWell(AppState& state, const QString& help) {
    // The state is captured by reference, so the well must not outlive it.
    auto* well = new ColorWell(RGBA::white, help, [&state](RGBA c) { state.updateTextColor(c); });
    well->readStored([&state]() -> std::optional<RGBA> {
        const Layer* layer = state.primaryLayer();
        return layer && layer->text ? std::optional(colourAt(layer->text->color, state.currentTime())) : std::nullopt;
    });
    well->setFixedSize(44, 22);
    return well;
}

Picker* textFontPicker(AppState& state) {
    auto* picker = new Picker([&state] { return storedFontIndex(state); },
                              [&state](int i) { state.setFontName(textFontNames()[i]); });
    picker->setEntries(textFontNames());
    picker->setToolTip(QStringLiteral("Font: choose a typeface. You can change it again at any time."));
    return picker;
}

Picker* textAlignPicker(AppState& state) {
    auto* picker = new Picker([&state] { return storedAlignIndex(state); },
                              [&state](int i) { state.setAlignment(json::allCases<TextAlign>()[std::size_t(i)]); });
    picker->setEntries(textAlignTitles());
    picker->setToolTip(QStringLiteral("Align: left, center, or right. Switch any time."));
    return picker;
}

TextSection::TextSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(panelLabel(QStringLiteral("TEXT"), 10, Theme::dim(), true));

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    text_ = textWordsField(state_);
    text_->setToolTip(QStringLiteral("Text: the words on this layer"));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Sizes the field once before any layout signal arrives.
    fitTextField();
    // Refits as typing adds or removes lines or wrapping changes.
    connect(text_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitTextField(); });
    form->addRow(QStringLiteral("Text"), text_);
    font_ = textFontPicker(state_);
    form->addRow(QStringLiteral("Font"), font_);
    column->addLayout(form);

    // Size and tracking start empty and receive their models in display.
    size_ = new NumberRow(state_, {}, nullptr, shortcuts_);
    tracking_ = new NumberRow(state_, {}, nullptr, shortcuts_);
    column->addWidget(size_);
    column->addWidget(tracking_);

    auto* alignForm = new QFormLayout;
    alignForm->setContentsMargins(0, 0, 0, 0);
    align_ = textAlignPicker(state_);
    alignForm->addRow(QStringLiteral("Align"), align_);
    column->addLayout(alignForm);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("Color")));
    well_ = textColorWell(state_, kTextColorHelp);
    colourRow->addWidget(well_);
    colourRow->addStretch(1);
    column->addLayout(colourRow);

    add_ = new QToolButton;
    add_->setText(QStringLiteral("Add Animator"));
    add_->setToolTip(QStringLiteral("Add Animator: animate the text. You can add more than one."));
    add_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(add_);
    menu->setToolTipsVisible(true);
    // Entry i labels the i-th TextAnimatorKind in declaration order, so this list must follow that
    // order and hold an entry for every kind.
    const std::pair<const char*, const char*> items[] = {
        {"Position", "Position animator: move the characters"},
        {"Opacity", "Opacity animator: fade the characters"},
        {"Scale", "Scale animator: grow or shrink the characters"},
        {"Typewriter", "Typewriter: reveal the characters over time"},
    };
    const auto kinds = json::allCases<TextAnimatorKind>();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        QAction* action = menu->addAction(QString::fromUtf8(items[i].first));
        action->setToolTip(QString::fromUtf8(items[i].second));
        // The kind is copied into the slot, so each action always adds the same kind.
        connect(action, &QAction::triggered, this, [this, kind = kinds[i]] { state_.addAnimator(kind); });
    }
    add_->setMenu(menu);
    column->addWidget(add_, 0, Qt::AlignLeft);

    // Starts empty; display fills it with one block per animator.
    animators_ = new QVBoxLayout;
    animators_->setContentsMargins(0, 0, 0, 0);
    animators_->setSpacing(6);
    column->addLayout(animators_);
}

// Example: with a line spacing of 16 and chrome of 8, three lines that lie inside the bounds give
// 3 × 16 + 8 = 56; a count outside the bounds is clamped first.
int textFieldHeight(int lines, int lineSpacing, int chrome) {
    return std::clamp(lines, kTextFieldMinLines, kTextFieldMaxLines) * lineSpacing + chrome;
}

void TextSection::fitTextField() {
    // Frame width counts twice, for both edges, and the document margin counts on both sides,
    // rounded up to a whole pixel.
    const int chrome = 2 * text_->frameWidth() + int(std::ceil(2 * text_->document()->documentMargin()));
    // Wrapped lines count once laid out; before that, the paragraphs.
    const int lines = std::max(text_->document()->blockCount(),
                               int(std::lround(text_->document()->documentLayout()->documentSize().height())));
    const int height = textFieldHeight(lines, QFontMetrics(text_->font()).lineSpacing(), chrome);
    // A matching height is left alone, so repeated size signals with the same result do no layout
    // work.
    if (text_->height() != height) text_->setFixedHeight(height);
}

void TextSection::display(const TextContent& text) {
    // Words, font and alignment re-read the state through their own lambdas rather than using the
    // text argument.
    text_->showStored();
    font_->showStored();
    align_->showStored();
    // Size and tracking come from the argument with fixed ranges: 8 to 400 for size and -40 to 80
    // for tracking.
    size_->setModel(numberRow(QStringLiteral("Size"), QStringLiteral("fontSize"), text.fontSize, {8, 400},
                              [this](double v) { state_.setFontSize(v); }));
    tracking_->setModel(numberRow(QStringLiteral("Tracking"), QStringLiteral("tracking"), text.tracking, {-40, 80},
                                  [this](double v) { state_.setTracking(v); }));
    const double time = state_.currentTime();
    well_->updateFrom(colourAt(text.color, time), kTextColorHelp, [this](RGBA c) { state_.updateTextColor(c); });

    // The blocks follow the animators by id and kind; a changed list is built again.
    if (!blocksFollow(blocks_, text.animators)) {
        // Deleting a box also deletes its label and rows, which its layout made its children.
        for (AnimatorBlock& b : blocks_) delete b.box;
        blocks_.clear();
        for (const TextAnimator& a : text.animators) {
            // The block records the animator's id and kind so blocksFollow can compare the block
            // list with the next animator list.
            AnimatorBlock b{a.id, a.kind, new QWidget, nullptr, {}};
            auto* rows = new QVBoxLayout(b.box);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(4);
            b.label = panelLabel({}, 11, Theme::dim());
            rows->addWidget(b.label);
            // Only position animators get the two offset rows; every other kind shows just its
            // label.
            if (a.kind == TextAnimatorKind::position)
                for (int k = 0; k < 2; ++k) {
                    b.rows.push_back(new NumberRow(state_, {}, nullptr, shortcuts_));
                    rows->addWidget(b.rows.back());
                }
            animators_->addWidget(b.box);
            blocks_.push_back(std::move(b));
        }
    }
    // After the check above, blocks_ matches text.animators one for one, so index i addresses
    // both.
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const TextAnimator& a = text.animators[i];
        AnimatorBlock& b = blocks_[i];
        b.label->setText(animatorLabel(a, time));
        if (b.rows.size() != 2) continue;
        const QString id = QString::fromStdString(a.id.text());
        const Uuid animatorID = a.id;
        // The field id carries the animator's id, so each animator's offset rows get field ids of
        // their own.
        b.rows[0]->setModel(numberRow(
            QStringLiteral("Offset X"), QStringLiteral("ax") + id, evaluateProp(a.positionX, time, 0), {-400, 400},
            [this, animatorID](double v) { state_.setAnimator(animatorID, QStringLiteral("x"), v); }));
        b.rows[1]->setModel(numberRow(
            QStringLiteral("Offset Y"), QStringLiteral("ay") + id, evaluateProp(a.positionY, time, 0), {-400, 400},
            [this, animatorID](double v) { state_.setAnimator(animatorID, QStringLiteral("y"), v); }));
    }
}

}  // namespace kavren
