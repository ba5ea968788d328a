/*
 * Draws the time ruler above the time column and turns presses and drags on it into playhead
 * moves. It stores no scroll position: each paint, move and tooltip asks the host for its current
 * TimeAxis, so the ruler follows the column's scroll and zoom. Painting goes from the background
 * to the span, the work band, the second labels, the marker bookmarks and the playhead line. A
 * left press starts a drag that moves the playhead on each mouse move until that button is
 * released.
 */
#include "app/timeline/TimelineRuler.h"

#include <cmath>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/controls/Theme.h"
#include "app/state/AppState.h"
#include "app/timeline/TimelineGlyphs.h"
#include "app/timeline/TimelineRules.h"
#include "model/scene/Lens.h"

namespace kavren::timeline {

QString rulerLabel(double seconds, double fps) {
    return QString::fromStdString(timecodeString(seconds, fps, false, 0));
}

TimeRuler::TimeRuler(AppState& state, const TimeAxisHost& column, QWidget* parent)
    : QWidget(parent), state_(state), column_(column) {
    setObjectName(QStringLiteral("timeRuler"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(kHeadHeight);
}

QFont TimeRuler::labelFont() const {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(9);
    return font;
}

// Measures the label of the duration rounded up to a whole second: a 12.4 s composition measures
// the label for 13. A duration that is negative or not finite measures the label for 0.
double TimeRuler::labelWidth(const Composition& comp) const {
    const double last = std::isfinite(comp.duration) ? std::ceil(std::max(0.0, comp.duration)) : 0;
    return QFontMetricsF(labelFont()).horizontalAdvance(rulerLabel(last, comp.fps));
}

void TimeRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::bg());
    const Composition* comp = state_.activeComposition();
    if (!comp) return;
    const TimeAxis axis = column_.timeAxis();
    // What lies outside the strip is left out: a span years long is wider than a painter takes.
    const QRectF strip(-8, 0, width() + 16, kHeadHeight);
    // The header colour covers only the span, cut at the widget's width, so the area past the
    // composition's end keeps the background.
    p.fillRect(QRectF(0, 0, std::min<double>(width(), axis.spanEnd(comp->duration)), kHeadHeight), Theme::header());
    p.fillRect(workBandRect(*comp, axis).intersected(strip), withAlpha(Theme::accent(), 0.35));
    p.setFont(labelFont());
    p.setPen(Theme::dim());
    const double baseline = kRulerLabelTop + p.fontMetrics().ascent();
    for (std::int64_t s : rulerTicks(comp->duration, axis, width(), labelWidth(*comp)))
        p.drawText(QPointF(axis.x(double(s)), baseline), rulerLabel(double(s), comp->fps));
    for (const Marker& marker : comp->markers)
        if (const QRectF mark = bookmarkRect(axis, marker.time); mark.intersects(strip))
            paintBookmark(p, mark.topLeft(), Theme::accent());
    // Skipped when its one-pixel line would fall wholly outside the widget.
    if (const double x = axis.x(state_.currentTime()); x > -1 && x < width())
        p.fillRect(QRectF(x, 0, 1, kHeadHeight), Theme::playhead());
}

void TimeRuler::moveTo(double x) {
    // playheadTime snaps the time to a whole frame within the duration; with no composition the
    // press does nothing.
    if (const Composition* comp = state_.activeComposition())
        state_.setCurrentTime(column_.timeAxis().playheadTime(x, comp->fps, comp->duration));
}

void TimeRuler::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    moveTo(event->position().x());  // threshold 0: a plain click moves the playhead
}

void TimeRuler::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) moveTo(event->position().x());
}

void TimeRuler::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

bool TimeRuler::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Composition* comp = state_.activeComposition();
        if (!comp) {
            QToolTip::hideText();
            return true;
        }
        QString text = QStringLiteral("Time ruler: drag to move the playhead");
        const TimeAxis axis = column_.timeAxis();
        // A little slack around the small mark, so that the pointer need not be exact.
        for (const Marker& marker : comp->markers)
            if (bookmarkRect(axis, marker.time).adjusted(-2, -2, 2, 2).contains(help->pos()))
                text = QString::fromStdString(marker.comment);
        // The last marker in the list whose enlarged mark holds the pointer gives the text; an
        // empty comment hides the tip.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace kavren::timeline
