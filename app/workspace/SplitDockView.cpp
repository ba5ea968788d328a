/*
 * Lays out one split of the dock tree and turns drags on its divider into new ratios.
 * SplitDockView::setBox passes the split's id, axis and ratio to the divider, hands each child its
 * node and lays them out again. The divider measures each mouse position against the press along
 * the split's axis. It gives that translation, with the split's length, to its SplitDrag, which
 * writes the store.
 */
#include "app/workspace/SplitDockView.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/controls/Theme.h"
#include "app/workspace/DockGeometry.h"
#include "app/workspace/DockNodeView.h"
#include "app/workspace/WorkspaceStore.h"

namespace kavren {

SplitDivider::SplitDivider(WorkspaceStore& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("divider"));
    setToolTip(QStringLiteral("Drag to resize the panels"));
}

void SplitDivider::setBox(const Uuid& id, DockAxis axis, double ratio) {
    id_ = id;
    axis_ = axis;
    ratio_ = ratio;
    // A horizontal split sets its children side by side, so the divider drags left and right.
    setCursor(axis == DockAxis::horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void SplitDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::line());
    if (axis_ == DockAxis::horizontal) {
        painter.fillRect(QRect(width() / 2, 0, 1, height()), Theme::header());
    } else {
        painter.fillRect(QRect(0, height() / 2, width(), 1), Theme::header());
    }
}

void SplitDivider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Global coordinates stay comparable while the divider itself moves under the mouse as each
    // new ratio is laid out.
    press_ = event->globalPosition();
    change(press_);  // a press is a change of translation 0
}

void SplitDivider::mouseMoveEvent(QMouseEvent* event) {
    // A drag has a start only after a left press, so moves without one are ignored.
    if (drag_.start() && (event->buttons() & Qt::LeftButton)) change(event->globalPosition());
}

void SplitDivider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) drag_.end();
    // Not accepted: the application's mouse-up monitor sees every release anyway.
    event->ignore();
}

void SplitDivider::change(QPointF global) {
    const QWidget* split = parentWidget();
    const bool wide = axis_ == DockAxis::horizontal;
    // For example, a press at x 100 and a move to x 130 give a translation of 30.
    const double translation = wide ? global.x() - press_.x() : global.y() - press_.y();
    // The translation is measured against the split's own length; without a parent that length is
    // 0.
    const double length = split ? (wide ? split->width() : split->height()) : 0;
    drag_.change(store_, id_, ratio_, translation, length);
}

SplitDockView::SplitDockView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      first_(new DockNodeView(store, this)),
      second_(new DockNodeView(store, this)),
      divider_(new SplitDivider(store, this)) {}

void SplitDockView::setBox(const SplitBox& box, DockPool& pool) {
    id_ = box.id;
    axis_ = box.axis;
    ratio_ = box.ratio;
    setObjectName(QStringLiteral("split-") + QString::fromStdString(box.id.text()));
    divider_->setBox(box.id, box.axis, box.ratio);
    first_->setNode(box.first(), pool);
    second_->setNode(box.second(), pool);
    layoutChildren();
}

void SplitDockView::resizeEvent(QResizeEvent*) { layoutChildren(); }

void SplitDockView::layoutChildren() {
    const bool wide = axis_ == DockAxis::horizontal;
    const dock::SplitSpans spans = dock::splitSpans(wide ? width() : height(), ratio_, axis_);
    const int gap = dock::kDividerThickness;
    if (wide) {
        first_->setGeometry(0, 0, spans.first, height());
        // The divider starts where the first span ends, and the second child starts after the
        // divider's thickness.
        divider_->setGeometry(spans.first, 0, gap, height());
        second_->setGeometry(spans.first + gap, 0, spans.second, height());
    } else {
        first_->setGeometry(0, 0, width(), spans.first);
        divider_->setGeometry(0, spans.first, width(), gap);
        second_->setGeometry(0, spans.first + gap, width(), spans.second);
    }
}

}  // namespace kavren
