#include "app/controls/ControlIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include "app/controls/Theme.h"

namespace kavren {

namespace {

// Drawn at twice the size, so a high-density screen gets sharp edges and a normal one a smooth
// downscale.
constexpr int kOversample = 2;

template <class Draw>
QIcon drawnIcon(int size, Draw draw) {
    QPixmap pixmap(size * kOversample, size * kOversample);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(double(size) * kOversample / 14.0, double(size) * kOversample / 14.0);  // a 14-unit grid
        draw(p);
    }
    pixmap.setDevicePixelRatio(kOversample);
    return QIcon(pixmap);
}

}  // namespace

QIcon stopwatchIcon(bool animated, int size) {
    return drawnIcon(size, [animated](QPainter& p) {
        const QColor colour = animated ? Theme::accent() : Theme::dim();
        const QPointF centre(7, 8.2);
        p.setPen(QPen(colour, 1.3));
        p.setBrush(animated ? QBrush(colour) : QBrush(Qt::NoBrush));
        p.drawEllipse(centre, 5.0, 5.0);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(5.6, 0.6, 2.8, 1.4));  // the crown
        p.drawRect(QRectF(6.4, 1.8, 1.2, 1.6));
        // The hand: cut out of the filled face, drawn on the open one.
        QPen hand(colour, 1.3, Qt::SolidLine, Qt::RoundCap);
        if (animated) {
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            hand.setColor(Qt::black);
        }
        p.setPen(hand);
        p.drawLine(centre, QPointF(7, 5.0));
    });
}

QIcon diamondIcon(bool keyed, int size) {
    return drawnIcon(size, [keyed](QPainter& p) {
        const QColor colour = keyed ? Theme::key() : Theme::dim();
        p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(keyed ? QBrush(colour) : QBrush(Qt::NoBrush));
        p.drawPolygon(QPolygonF{{7, 1.5}, {12.5, 7}, {7, 12.5}, {1.5, 7}});
    });
}

}  // namespace kavren
