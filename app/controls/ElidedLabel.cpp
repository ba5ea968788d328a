/*
 * Paints the label's text itself, elided at the right to the current width. Its minimum width is
 * one letter plus an ellipsis, so layouts can shrink it that far.
 */
#include "app/controls/ElidedLabel.h"

#include <QPainter>

namespace kavren {

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("M\u2026")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

}  // namespace kavren
