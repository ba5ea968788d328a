/*
 * Builds the read-only Info panel: a "no composition" label and two sections of four label/value
 * rows. The composition's rows use indexes 0–3 of labels_ and values_, and the layer's use 4–7,
 * with a divider line above the layer section. The constructor lays everything out once. refresh
 * fills the rows from panelTexts::infoContent and shows each section only when it has rows.
 * refresh runs on each AppState change to the project, active composition, playhead, primary layer
 * or field text.
 */
#include "app/panels/InfoPanel.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/controls/Theme.h"
#include "app/panels/PanelColumn.h"
#include "app/panels/PanelTexts.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

constexpr int kLabelWidth = 90;

QLabel* dimLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    setTextColour(label, Theme::dim());
    return label;
}

}  // namespace

InfoPanel::InfoPanel(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("infoPanel"));
    QVBoxLayout* column = makePanelColumn(this, QStringLiteral("Info"), 8);
    QWidget* content = column->parentWidget();
    noComposition_ = dimLabel(panelTexts::kNoComposition, content);
    column->addWidget(noComposition_);

    // Makes one section of four rows, filling labels_ and values_ from firstRow onward; firstRow +
    // 4 must stay within the eight slots.
    auto makeSection = [&](int firstRow, bool divider) {
        auto* section = new QWidget(content);
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        if (divider) {
            auto* line = new QFrame(section);
            line->setFixedHeight(1);
            line->setAutoFillBackground(true);
            QPalette palette = line->palette();
            palette.setColor(QPalette::Window, Theme::line());
            line->setPalette(palette);
            rows->addWidget(line);
        }
        for (int i = firstRow; i < firstRow + 4; ++i) {
            auto* row = new QHBoxLayout;
            labels_[i] = dimLabel({}, section);
            labels_[i]->setFixedWidth(kLabelWidth);
            values_[i] = new QLabel(section);
            // One line: a long name is cut at the panel's edge rather than wrapped.
            values_[i]->setWordWrap(false);
            // The Ignored horizontal policy lets the layout make the value narrower than its text,
            // so a long name is cut instead of widening the panel.
            values_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            values_[i]->setTextInteractionFlags(Qt::NoTextInteraction);
            row->addWidget(labels_[i]);
            row->addWidget(values_[i], 1);
            rows->addLayout(row);
        }
        column->addWidget(section);
        return section;
    };
    compSection_ = makeSection(0, false);
    layerSection_ = makeSection(4, true);
    column->addStretch(1);

    connect(&state_, &AppState::changed, this, [this](AppState::Field field) {
        using F = AppState::Field;
        if (field == F::project || field == F::activeCompID || field == F::currentTime || field == F::primaryLayerID ||
            field == F::fieldText)
            refresh();
    });
    // The first fill happens here, so the panel is correct before any change signal arrives.
    refresh();
}

void InfoPanel::refresh() {
    const panelTexts::InfoContent info = panelTexts::infoContent(state_);
    noComposition_->setVisible(info.composition.empty());
    compSection_->setVisible(!info.composition.empty());
    layerSection_->setVisible(!info.layer.empty());
    auto fill = [&](const std::vector<panelTexts::InfoRow>& rows, int first) {
        // Rows past four are dropped. With fewer than four rows, the remaining labels keep their
        // text from the previous refresh.
        for (std::size_t i = 0; i < rows.size() && i < 4; ++i) {
            labels_[first + int(i)]->setText(rows[i].label);
            values_[first + int(i)]->setText(rows[i].value);
        }
    };
    fill(info.composition, 0);
    fill(info.layer, 4);
    // The label column is 90 points, widened only where the font would cut a label short.
    int width = kLabelWidth;
    // Hidden sections' labels count too. Example: if the widest label measures 100 points, every
    // label becomes 104 wide; if all measure under 86, they stay at 90.
    for (QLabel* label : labels_) width = std::max(width, label->fontMetrics().horizontalAdvance(label->text()) + 4);
    for (QLabel* label : labels_) label->setFixedWidth(width);
}

}  // namespace kavren
