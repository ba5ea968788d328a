#include "app/panels/TextSection.h"

#include <cmath>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/controls/NumberRow.h"
#include "app/controls/Theme.h"
#include "app/panels/InspectorRows.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"

namespace kavren {

namespace {

QString whole(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    return QString::number(static_cast<long long>(std::trunc(value)));
}

RGBA colourAt(const AnimColor& c, double time) {
    return {evaluateProp(c.r, time, 0.1), evaluateProp(c.g, time, 0.2), evaluateProp(c.b, time, 0.3),
            evaluateProp(c.a, time, 0.4)};
}

const QString kColorHelp = QStringLiteral("Text color: click to change it");

}  // namespace

const QStringList& textFontNames() {
    static const QStringList names{"Helvetica Neue", "Avenir Next", "Futura", "Georgia",
                                   "Gill Sans",      "Courier New", "Impact"};
    return names;
}

QString animatorLabel(const TextAnimator& animator, double time) {
    return QString::fromStdString(animator.name) + QStringLiteral("  \u00B7  range ") +
           whole(animator.rangeStart.value) + QStringLiteral("\u2013") +
           whole(evaluateProp(animator.rangeEnd, time, 0)) + QStringLiteral("%");
}

TextSection::TextSection(AppState& state, ShortcutStore* shortcuts, QWidget* parent)
    : QWidget(parent), state_(state), shortcuts_(shortcuts) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(panelLabel(QStringLiteral("TEXT"), 10, Theme::dim(), true));

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    text_ = new QPlainTextEdit;
    text_->setToolTip(QStringLiteral("Text: the words on this layer"));
    text_->setFixedHeight(QFontMetrics(text_->font()).lineSpacing() * 3 + 12);
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        // Only the user's edits: display() writes under a signal blocker.
        state_.setText(text_->toPlainText());
    });
    form->addRow(QStringLiteral("Text"), text_);
    font_ = new QComboBox;
    font_->addItems(textFontNames());
    font_->setToolTip(QStringLiteral("Font: choose a typeface. You can change it again at any time."));
    connect(font_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < textFontNames().size()) state_.setFontName(textFontNames()[i]);
    });
    form->addRow(QStringLiteral("Font"), font_);
    column->addLayout(form);

    size_ = new NumberRow(state_, {}, nullptr, shortcuts_);
    tracking_ = new NumberRow(state_, {}, nullptr, shortcuts_);
    column->addWidget(size_);
    column->addWidget(tracking_);

    auto* alignForm = new QFormLayout;
    alignForm->setContentsMargins(0, 0, 0, 0);
    align_ = new QComboBox;
    align_->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    align_->setToolTip(QStringLiteral("Align: left, center, or right. Switch any time."));
    connect(align_, &QComboBox::activated, this, [this](int i) {
        const auto aligns = json::allCases<TextAlign>();
        if (i >= 0 && i < int(aligns.size())) state_.setAlignment(aligns[std::size_t(i)]);
    });
    alignForm->addRow(QStringLiteral("Align"), align_);
    column->addLayout(alignForm);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("Color")));
    well_ = new ColorWell(RGBA::white, kColorHelp, [this](RGBA c) { state_.updateTextColor(c); });
    well_->setFixedSize(44, 22);
    colourRow->addWidget(well_);
    colourRow->addStretch(1);
    column->addLayout(colourRow);

    add_ = new QToolButton;
    add_->setText(QStringLiteral("Add Animator"));
    add_->setToolTip(QStringLiteral("Add Animator: animate the text. You can add more than one."));
    add_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(add_);
    menu->setToolTipsVisible(true);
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
        connect(action, &QAction::triggered, this, [this, kind = kinds[i]] { state_.addAnimator(kind); });
    }
    add_->setMenu(menu);
    column->addWidget(add_, 0, Qt::AlignLeft);

    animators_ = new QVBoxLayout;
    animators_->setContentsMargins(0, 0, 0, 0);
    animators_->setSpacing(6);
    column->addLayout(animators_);
}

void TextSection::display(const TextContent& text) {
    const QString words = QString::fromStdString(text.string);
    if (text_->toPlainText() != words) {
        const QSignalBlocker block(text_);
        text_->setPlainText(words);
        text_->moveCursor(QTextCursor::End);
    }
    {
        const QSignalBlocker b1(font_), b2(align_);
        font_->setCurrentIndex(int(textFontNames().indexOf(QString::fromStdString(text.fontName))));
        const auto aligns = json::allCases<TextAlign>();
        align_->setCurrentIndex(int(std::ranges::find(aligns, text.alignment) - aligns.begin()));
    }
    size_->setModel(numberRow(QStringLiteral("Size"), QStringLiteral("fontSize"), text.fontSize, {8, 400},
                              [this](double v) { state_.setFontSize(v); }));
    tracking_->setModel(numberRow(QStringLiteral("Tracking"), QStringLiteral("tracking"), text.tracking, {-40, 80},
                                  [this](double v) { state_.setTracking(v); }));
    const double time = state_.currentTime();
    well_->updateFrom(colourAt(text.color, time), kColorHelp, [this](RGBA c) { state_.updateTextColor(c); });

    // The blocks follow the animators by id and kind; a changed list is built again.
    bool same = blocks_.size() == text.animators.size();
    for (std::size_t i = 0; same && i < blocks_.size(); ++i)
        same = blocks_[i].id == text.animators[i].id && blocks_[i].kind == text.animators[i].kind;
    if (!same) {
        for (AnimatorBlock& b : blocks_) delete b.box;
        blocks_.clear();
        for (const TextAnimator& a : text.animators) {
            AnimatorBlock b{a.id, a.kind, new QWidget, nullptr, {}};
            auto* rows = new QVBoxLayout(b.box);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(4);
            b.label = panelLabel({}, 11, Theme::dim());
            rows->addWidget(b.label);
            if (a.kind == TextAnimatorKind::position)
                for (int k = 0; k < 2; ++k) {
                    b.rows.push_back(new NumberRow(state_, {}, nullptr, shortcuts_));
                    rows->addWidget(b.rows.back());
                }
            animators_->addWidget(b.box);
            blocks_.push_back(std::move(b));
        }
    }
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const TextAnimator& a = text.animators[i];
        AnimatorBlock& b = blocks_[i];
        b.label->setText(animatorLabel(a, time));
        if (b.rows.size() != 2) continue;
        const QString id = QString::fromStdString(a.id.text());
        const Uuid animatorID = a.id;
        b.rows[0]->setModel(numberRow(
            QStringLiteral("Offset X"), QStringLiteral("ax") + id, evaluateProp(a.positionX, time, 0), {-400, 400},
            [this, animatorID](double v) { state_.setAnimator(animatorID, QStringLiteral("x"), v); }));
        b.rows[1]->setModel(numberRow(
            QStringLiteral("Offset Y"), QStringLiteral("ay") + id, evaluateProp(a.positionY, time, 0), {-400, 400},
            [this, animatorID](double v) { state_.setAnimator(animatorID, QStringLiteral("y"), v); }));
    }
}

}  // namespace kavren
