/*
 * Paints one bar row per layer and hosts a key-lane child widget for every other row, placed at
 * the row's y and the column's full width. setRows rebuilds the lanes alongside rows_, so
 * lanes_[i] belongs to rows_[i]. A left press on a layer row opens a BarDrag. Once a move passes
 * the threshold, every move begins or continues the state's scrub with the drag's fixed kind and
 * its unclamped press time. Release ends the scrub only if one was started.
 */
#include "app/timeline/TimelineTimeColumn.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/controls/Theme.h"
#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/timeline/TimelineRowWidgets.h"

namespace kavren::timeline {

TimeColumn::TimeColumn(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("timeColumn"));
    // Opaque painting holds because paintEvent fills its whole dirty rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const Layer* TimeColumn::layerOf(const Uuid& id) const {
    const Composition* comp = state_.activeComposition();
    return comp ? comp->layer(id) : nullptr;
}

TimeAxis TimeColumn::timeAxis() const { return {state_.pixelsPerSecond(), start_}; }

double TimeColumn::spanWidth() const {
    const Composition* comp = state_.activeComposition();
    return columnWidth(comp ? comp->duration : 0, state_.pixelsPerSecond());
}

void TimeColumn::setStart(double seconds) {
    // An unchanged start returns early, so neither the column nor the ruler repaints.
    if (seconds == start_) return;
    start_ = seconds;
    update();  // the lanes inside repaint with it
    if (ruler_) ruler_->update();
}

void TimeColumn::setRows(const std::vector<TimelineRow>& rows) {
    // Later, not now: a lane may be handling the event that changed the layout.
    for (QWidget* w : lanes_)
        if (w) {
            w->hide();
            w->deleteLater();
        }
    lanes_.clear();
    rows_ = rows;
    for (const TimelineRow& row : rows_) {
        QWidget* lane = nullptr;
        if (row.kind != TimelineRow::Kind::layer) {
            // Rows other than layer rows carry a lane from timelineRows; layer rows keep a null
            // slot so lanes_ stays aligned with rows_.
            lane = makeKeyLane(state_, row.layerID, *row.lane, this);
            lane->show();
        }
        lanes_.push_back(lane);
    }
    placeLanes();
    // The fixed height gives the scroll area the full height of the stacked rows to scroll over.
    setFixedHeight(columnHeight(rows_));
    update();
}

void TimeColumn::placeLanes() {
    for (std::size_t i = 0; i < lanes_.size(); ++i)
        if (lanes_[i]) lanes_[i]->setGeometry(0, rows_[i].y, width(), rows_[i].height);
}

void TimeColumn::resizeEvent(QResizeEvent* event) {
    placeLanes();
    QWidget::resizeEvent(event);
}

QWidget* TimeColumn::laneWidget(std::size_t rowIndex) const {
    return rowIndex < lanes_.size() ? lanes_[rowIndex] : nullptr;
}

void TimeColumn::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), Theme::bg());
    const Composition* comp = state_.activeComposition();
    if (!comp) return;
    const TimeAxis axis = timeAxis();
    const double spanEnd = axis.spanEnd(comp->duration);
    // The ruler stands over this strip; it shows here only while the ruler is moved away.
    p.fillRect(QRectF(0, 0, std::min<double>(width(), spanEnd), kHeadHeight), Theme::header());
    for (const TimelineRow& row : rows_) {
        // Rows outside the dirty rectangle are skipped, so repainting a strip does not paint every
        // layer's bar.
        if (row.kind != TimelineRow::Kind::layer || row.y > event->rect().bottom() ||
            row.y + row.height < event->rect().top())
            continue;
        if (const Layer* layer = layerOf(row.layerID)) paintBarRow(p, *layer, axis, spanEnd, row.y);
    }
}

void TimeColumn::paintBarRow(QPainter& p, const Layer& layer, const TimeAxis& axis, double spanEnd, int rowY) {
    // A faint track line runs across the row's middle, up to the span's end or the column's edge,
    // whichever is nearer.
    p.fillRect(QRectF(0, rowY + kLayerRowHeight / 2, std::min<double>(width(), spanEnd), 1),
               withAlpha(Theme::line(), 0.35));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(barColour(state_.preferenceStore().labelColor(layer.label), layer.visible));
    // Clipped to a little beyond the column: a bar years long is far wider than any painter takes.
    p.drawRoundedRect(barRect(layer, axis, rowY).intersected(QRectF(-8, rowY, width() + 16, kLayerRowHeight)), 3, 3);
    p.restore();
    // The playhead is drawn only while its x falls on the column, with a pixel of slack at the
    // left.
    if (const double x = axis.x(state_.currentTime()); x > -1 && x < width())
        p.fillRect(QRectF(x, rowY, 1, kLayerRowHeight), Theme::playhead());
}

void TimeColumn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = event->position();
    const auto index = rowAt(rows_, pressAt_.y());
    if (index && rows_[*index].kind == TimelineRow::Kind::layer) {
        barDrag_.emplace(rows_[*index].layerID, timeAxis().time(pressAt_.x()));
        barChanged_ = false;
    }
}

void TimeColumn::mouseMoveEvent(QMouseEvent* event) {
    if (!barDrag_) return;
    const QPointF at = event->position();
    // After the threshold is passed once it is no longer checked, so moving back to the press
    // point still drives the scrub.
    if (!barChanged_ && !dragStarted(at.x() - pressAt_.x(), at.y() - pressAt_.y(), kBarDragThreshold)) return;
    barChanged_ = true;
    const Layer* layer = layerOf(barDrag_->layerID());
    if (!layer || !(state_.pixelsPerSecond() > 0)) return;
    // A locked layer only posts a status on each move; no scrub begins.
    if (layer->locked) {
        state_.setStatus(QStringLiteral("Unlock ") + QString::fromStdString(layer->name) +
                         QStringLiteral(" to move it. The lock switch still turns it off."));
        return;
    }
    // Neither time is clamped here: the drag's command holds the layer to the composition.
    state_.beginScrub(barDrag_->kind(*layer), barDrag_->pressTime());
    state_.updateScrub(timeAxis().time(at.x()));
}

void TimeColumn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // Only a drag that changed something clears the scrub, so a plain click leaves the state's
    // scrub alone.
    if (barDrag_ && barChanged_) state_.setScrub(std::nullopt);
    barDrag_.reset();
    barChanged_ = false;
}

}  // namespace kavren::timeline
