#include "app/timeline/TimelineTimeColumn.h"

#include <cmath>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/controls/Theme.h"
#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/timeline/TimelineGlyphs.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineRowWidgets.h"
#include "model/scene/Lens.h"

namespace kavren::timeline {

namespace {

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

constexpr double kMarkerHitRadius = 5;

}  // namespace

TimeColumn::TimeColumn(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("timeColumn"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const Layer* TimeColumn::layerOf(const Uuid& id) const {
    const Composition* comp = state_.activeComposition();
    if (!comp) return nullptr;
    for (const Layer& l : comp->layers)
        if (l.id == id) return &l;
    return nullptr;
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
            lane = makeKeyLane(state_, row.layerID, *row.lane, this);
            lane->setGeometry(0, row.y, width(), row.height);
            lane->show();
        }
        lanes_.push_back(lane);
    }
    setFixedHeight(columnHeight(rows_));
    update();
}

void TimeColumn::setColumnWidth(int w) {
    if (w == width()) return;
    setFixedWidth(w);
    for (std::size_t i = 0; i < lanes_.size(); ++i)
        if (lanes_[i]) lanes_[i]->setGeometry(0, rows_[i].y, w, rows_[i].height);
}

QWidget* TimeColumn::laneWidget(std::size_t rowIndex) const {
    return rowIndex < lanes_.size() ? lanes_[rowIndex] : nullptr;
}

void TimeColumn::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), Theme::bg());
    const Composition* comp = state_.activeComposition();
    if (!comp) return;
    paintRuler(p, *comp, event->rect());
    for (const TimelineRow& row : rows_) {
        if (row.kind != TimelineRow::Kind::layer || row.y > event->rect().bottom() ||
            row.y + row.height < event->rect().top())
            continue;
        if (const Layer* layer = layerOf(row.layerID)) paintBarRow(p, *layer, row.y);
    }
}

void TimeColumn::paintRuler(QPainter& p, const Composition& comp, const QRect& dirty) {
    const double pps = state_.pixelsPerSecond();
    p.fillRect(QRect(0, 0, width(), kHeadHeight), Theme::header());
    p.fillRect(workBandRect(comp, pps), withAlpha(Theme::accent(), 0.35));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(Theme::dim());
    const int labelWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:00"));
    // Only the labels that reach the repainted strip: a long composition has one per second.
    const double first = std::max(0.0, std::floor((dirty.left() - labelWidth) / pps));
    const double last = std::ceil(dirty.right() / pps);
    for (std::int64_t s : tickSeconds(comp.duration)) {
        if (double(s) < first) continue;
        if (double(s) > last) break;
        const QString text = QString::fromStdString(timecodeString(double(s), comp.fps, false, 0));
        p.drawText(QPointF(xAtTime(double(s), pps), 8 + p.fontMetrics().ascent()), text);
    }
    for (const Marker& marker : comp.markers) paintBookmark(p, QPointF(xAtTime(marker.time, pps), 10), Theme::accent());
    p.fillRect(QRectF(xAtTime(state_.currentTime(), pps), 0, 1, kHeadHeight), Theme::playhead());
}

void TimeColumn::paintBarRow(QPainter& p, const Layer& layer, int rowY) {
    const double pps = state_.pixelsPerSecond();
    p.fillRect(QRectF(0, rowY + kLayerRowHeight / 2, width(), 1), withAlpha(Theme::line(), 0.35));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(barColour(state_.preferenceStore().labelColor(layer.label), layer.visible));
    p.drawRoundedRect(barRect(layer, pps, rowY), 3, 3);
    p.restore();
    p.fillRect(QRectF(xAtTime(state_.currentTime(), pps), rowY, 1, kLayerRowHeight), Theme::playhead());
}

void TimeColumn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = event->position();
    if (pressAt_.y() < kHeadHeight) {
        rulerDrag_ = true;
        dragTo(pressAt_);  // threshold 0: a plain click moves the playhead
        return;
    }
    const auto index = rowAt(rows_, pressAt_.y());
    if (index && rows_[*index].kind == TimelineRow::Kind::layer) {
        barDrag_.emplace(rows_[*index].layerID, pressAt_.x());
        barChanged_ = false;
    }
}

void TimeColumn::mouseMoveEvent(QMouseEvent* event) {
    if (rulerDrag_ || barDrag_) dragTo(event->position());
}

void TimeColumn::dragTo(const QPointF& at) {
    const double pps = state_.pixelsPerSecond();
    if (rulerDrag_) {
        state_.setCurrentTime(timeAtX(at.x(), pps));
        return;
    }
    if (!barDrag_) return;
    if (!barChanged_ && !dragStarted(at.x() - pressAt_.x(), at.y() - pressAt_.y(), kBarDragThreshold)) return;
    barChanged_ = true;
    const Layer* layer = layerOf(barDrag_->layerID());
    if (!layer || !(pps > 0)) return;
    if (layer->locked) {
        state_.setStatus(QStringLiteral("Unlock ") + QString::fromStdString(layer->name) +
                         QStringLiteral(" to move it. The lock switch still turns it off."));
        return;
    }
    // Neither time is clamped here: the drag's command holds the layer to the composition.
    const Scrub kind = barDrag_->kind(*layer, pps);
    state_.beginScrub(kind, barDrag_->pressX() / pps);
    state_.updateScrub(at.x() / pps);
}

void TimeColumn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (barDrag_ && barChanged_) state_.setScrub(std::nullopt);
    barDrag_.reset();
    barChanged_ = false;
    rulerDrag_ = false;
}

bool TimeColumn::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Composition* comp = state_.activeComposition();
        if (!comp || help->pos().y() >= kHeadHeight) {
            QToolTip::hideText();
            return true;
        }
        QString text = QStringLiteral("Time ruler: drag to move the playhead");
        for (const Marker& marker : comp->markers)
            if (std::abs(xAtTime(marker.time, state_.pixelsPerSecond()) + 3 - help->pos().x()) < kMarkerHitRadius &&
                help->pos().y() >= 8)
                text = QString::fromStdString(marker.comment);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace kavren::timeline
