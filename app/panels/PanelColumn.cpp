/*
 * Builds the common frame of a panel, a PanelChrome around a scroll area over a padded column,
 * plus small helpers for sized and coloured text. makePanelColumn returns the inner column. That
 * column belongs to the content widget, the content widget to the scroll area, and the scroll area
 * ends up inside the panel's layout.
 */
#include "app/panels/PanelColumn.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"

namespace kavren {

QVBoxLayout* makePanelColumn(QWidget* panel, const QString& title, int spacing) {
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font;
    font.setPointSizeF(12);
    content->setFont(font);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(spacing);
    // A panel shorter than its rows scrolls them: a layout squeezed under its minimum would lay the
    // rows over each other.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("panelColumnScroll"));
    // Because the area is resizable, the content takes the viewport's width and grows taller than
    // it when the rows need more room. That is when the vertical bar appears.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Both backgrounds stay unpainted so the panel's own background shows behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelChrome(title, scroll, panel));
    return column;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // Three roles are set because labels draw with WindowText, push buttons with ButtonText and
    // editable text with Text.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QFont sizedFont(const QFont& base, int points, bool semibold) {
    QFont font = base;
    font.setPointSize(points);
    if (semibold) font.setWeight(QFont::DemiBold);
    return font;
}

QLabel* panelLabel(const QString& text, int points, const QColor& colour, bool semibold) {
    auto* label = new QLabel(text);
    label->setFont(sizedFont(label->font(), points, semibold));
    label->setWordWrap(true);
    setTextColour(label, colour);
    return label;
}

}  // namespace kavren
