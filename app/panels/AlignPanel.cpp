/*
 * Builds the Align panel from a fixed table of seven buttons. Each button carries the horizontal
 * and vertical side it hands to AppState::alignSelection. alignButtons builds the table once. The
 * constructor lays the buttons out by index: three to a row for the first six, and the seventh
 * alone and left-aligned. It keeps their pointers in table order. The panel never reads state; it
 * only sends clicks.
 */
#include "app/panels/AlignPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/panels/PanelColumn.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

// Builds a button whose tooltip uses the lowercased title. For example, "Top" gives "Align the
// selected layer to the top of the composition". The axis the button does not set is passed as
// nullopt.
AlignButton side(const char* title, std::optional<AlignSide> horizontal, std::optional<AlignSide> vertical) {
    const QString t = QString::fromUtf8(title);
    return {t, QStringLiteral("Align the selected layer to the ") + t.toLower() + QStringLiteral(" of the composition"),
            horizontal, vertical};
}

}  // namespace

const std::vector<AlignButton>& alignButtons() {
    // Built on the first call and shared by every panel.
    static const std::vector<AlignButton> buttons{
        side("Left", AlignSide::start, std::nullopt),
        side("Center", AlignSide::center, std::nullopt),
        side("Right", AlignSide::end, std::nullopt),
        side("Top", std::nullopt, AlignSide::start),
        side("Middle", std::nullopt, AlignSide::center),
        side("Bottom", std::nullopt, AlignSide::end),
        {QStringLiteral("Center in Comp"), QStringLiteral("Put the layer in the center of the composition"),
         AlignSide::center, AlignSide::center},
    };
    return buttons;
}

AlignPanel::AlignPanel(AppState& state, QWidget* parent) : QWidget(parent) {
    auto* content = new QWidget;
    QFont font = content->font();
    font.setPointSize(12);
    content->setFont(font);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(panelLabel(QStringLiteral("Align to composition"), 11, Theme::dim()));

    QHBoxLayout* row = nullptr;
    const auto& table = alignButtons();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const AlignButton& b = table[i];
        auto* button = new QPushButton(b.title);
        button->setToolTip(b.help);
        connect(button, &QPushButton::clicked, this,
                [&state, h = b.horizontal, v = b.vertical] { state.alignSelection(h, v); });
        buttons_.push_back(button);
        // Index 6 is "Center in Comp". It gets its own line and skips the row logic, so reordering
        // the table changes the layout as well.
        if (i == 6) {
            column->addWidget(button, 0, Qt::AlignLeft);
            continue;
        }
        // Indices 0 and 3 start a new row. Indices 1, 2, 4 and 5 then add to it, so row is never
        // null when used. The stretch after each third button packs the row to the left.
        if (i % 3 == 0) {
            row = new QHBoxLayout;
            column->addLayout(row);
        }
        row->addWidget(button);
        if (i % 3 == 2) row->addStretch(1);
    }
    column->addWidget(panelLabel(QStringLiteral("Uses the layer anchor and its source size."), 11, Theme::dim()));
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelChrome(QStringLiteral("Align"), content));
}

}  // namespace kavren
