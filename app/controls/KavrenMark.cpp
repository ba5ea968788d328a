/*
 * Paints the logo from polygons given as fractions of the side s. The static paint works on any
 * painter, and the widget calls it at its own size on a fixed, unfilled square.
 */
#include "app/controls/KavrenMark.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/controls/Theme.h"

namespace kavren {

// A negative size is clamped to zero. The side is rounded up, so a size of 15.2 gives a 16×16
// widget that holds the whole mark.
KavrenMark::KavrenMark(double size, QWidget* parent) : QWidget(parent), size_(std::max(0.0, size)) {
    const int side = static_cast<int>(std::ceil(size_));
    setFixedSize(side, side);
    // Whatever lies behind shows around the bolt.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

QPolygonF KavrenMark::boltPolygon(double s) {
    return QPolygonF{{0.58 * s, 0.05 * s}, {0.28 * s, 0.5 * s}, {0.48 * s, 0.5 * s},
                     {0.2 * s, 0.96 * s},  {0.8 * s, 0.4 * s},  {0.56 * s, 0.4 * s}};
}

QPolygonF KavrenMark::sparkPolygon(double s) {
    return QPolygonF{{0.8 * s, 0.09 * s}, {0.818 * s, 0.16 * s}, {0.8 * s, 0.23 * s}, {0.782 * s, 0.16 * s}};
}

void KavrenMark::paint(QPainter& painter, double s) {
    // save and restore leave the caller's painter as it was, so paint can be called inside other
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The gradient runs from near the top-left of the bolt to near its bottom-right, matching the
    // bolt's diagonal.
    QLinearGradient gradient(QPointF(0.3 * s, 0.05 * s), QPointF(0.7 * s, 0.95 * s));
    gradient.setColorAt(0, QColor::fromRgbF(1.0f, 0.96f, 0.86f));
    gradient.setColorAt(1, Theme::accent());
    QPainterPath bolt;
    bolt.setFillRule(Qt::WindingFill);
    bolt.addPolygon(boltPolygon(s));
    bolt.closeSubpath();
    painter.fillPath(bolt, gradient);

    QPainterPath spark;
    spark.setFillRule(Qt::WindingFill);
    spark.addPolygon(sparkPolygon(s));
    spark.closeSubpath();
    // Filled after the bolt, so the translucent spark lies over it wherever the two overlap.
    painter.fillPath(spark, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.92f));
    painter.restore();
}

void KavrenMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, size_);
}

}  // namespace kavren
