/*
 * Builds the shared sheet frame in two steps: column() styles the dialog and installs its vertical
 * layout, the caller adds rows, and fixHeight() must come after the last row because it measures
 * the finished layout.
 */
#include "app/workspace/SheetFrame.h"

#include <algorithm>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavren::SheetFrame {

QVBoxLayout* column(QDialog& dialog, int width, int padding, const QColor& background) {
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, background);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    dialog.setFixedWidth(width);
    // Parented to the dialog, the layout becomes dialog.layout(), which fixHeight reads.
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(kSpacing);
    return column;
}

void fixHeight(QDialog& dialog) {
    // Activating first makes the size hints count the rows added since the layout was built.
    dialog.layout()->activate();
    const int width = dialog.width();
    // Wrapping content reports a height for a given width, the only measure that holds at the
    // fixed width.
    const int height = dialog.hasHeightForWidth() ? dialog.heightForWidth(width) : dialog.sizeHint().height();
    dialog.setFixedHeight(std::max(height, dialog.minimumSizeHint().height()));
}

QLabel* title(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(16);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QPushButton* button(const QString& text, const QString& tip, bool confirming) {
    auto* b = new QPushButton(text);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setDefault(confirming);
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace kavren::SheetFrame
