/*
 * Draws the timeline's small vector glyphs with QPainter: the twirl triangle, the layer switch
 * icons, the link glyph and the bookmark. Each is centred in the rectangle or anchored at the
 * point passed in, and sized in fixed pixels. Every function except paintTwirl saves and restores
 * the painter, so its pen, brush, font and transform changes do not reach the caller; paintTwirl
 * leaves its pen and brush set, and circledLetter relies on its caller's save.
 */
#include "app/timeline/TimelineGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace kavren::timeline {

namespace {

// A letter centred in a circle: the Solo and Quality switches, a family of their own.
void circledLetter(QPainter& p, const QRectF& box, QChar letter, bool filled, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.setBrush(filled ? QBrush(colour) : Qt::NoBrush);
    p.drawEllipse(box);
    QFont font = p.font();
    // The font change lasts only until paintSwitchGlyph restores the painter.
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    // On a filled circle the letter turns dark so it stays readable against the colour.
    p.setPen(filled ? QColor(20, 20, 20) : colour);
    p.drawText(box, Qt::AlignCenter, QString(letter));
}

}  // namespace

void paintTwirl(QPainter& p, const QRectF& frame, bool open, const QColor& colour) {
    const QPointF c = frame.center();
    QPolygonF tri;
    // Open points down, about 8 pixels wide; closed points right, about 8 pixels tall.
    if (open)
        tri << c + QPointF(-4, -2) << c + QPointF(4, -2) << c + QPointF(0, 3);
    else
        tri << c + QPointF(-2, -4) << c + QPointF(3, 0) << c + QPointF(-2, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tri);
}

void paintSwitchGlyph(QPainter& p, const QRectF& frame, LayerSwitch which, bool on, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = frame.center();
    // The 10-pixel square around the centre is shared by the circled letters, the shy crescent and
    // the motion-blur ring.
    const QRectF box(c.x() - 5, c.y() - 5, 10, 10);
    p.setPen(QPen(colour, 1.2));
    p.setBrush(Qt::NoBrush);
    using S = LayerSwitch;
    switch (which) {
    case S::visible: {
        QPainterPath eye;
        // Two quadratic curves from left to right form a 12-pixel eye with a dot for the pupil;
        // the off state adds a diagonal slash across it.
        eye.moveTo(c.x() - 6, c.y());
        eye.quadTo(c.x(), c.y() - 6, c.x() + 6, c.y());
        eye.quadTo(c.x(), c.y() + 6, c.x() - 6, c.y());
        p.drawPath(eye);
        p.setBrush(colour);
        p.drawEllipse(c, 1.6, 1.6);
        if (!on) p.drawLine(QPointF(c.x() - 5, c.y() + 5), QPointF(c.x() + 5, c.y() - 5));
        break;
    }
    case S::solo: circledLetter(p, box, QLatin1Char('S'), on, colour); break;
    case S::audio: {
        QPolygonF speaker;
        speaker << QPointF(c.x() - 5, c.y() - 2) << QPointF(c.x() - 3, c.y() - 2) << QPointF(c.x(), c.y() - 5)
                << QPointF(c.x(), c.y() + 5) << QPointF(c.x() - 3, c.y() + 2) << QPointF(c.x() - 5, c.y() + 2);
        p.setBrush(colour);
        p.drawPolygon(speaker);
        p.setBrush(Qt::NoBrush);
        if (on) {
            // Qt takes arc angles in sixteenths of a degree: each arc spans from -60° to 60°, the
            // sound waves to the right of the speaker.
            p.drawArc(QRectF(c.x() - 2, c.y() - 3, 6, 6), -60 * 16, 120 * 16);
            p.drawArc(QRectF(c.x() - 3, c.y() - 5, 10, 10), -60 * 16, 120 * 16);
        } else {
            p.drawLine(QPointF(c.x() - 6, c.y() + 5), QPointF(c.x() + 5, c.y() - 5));
        }
        break;
    }
    case S::lock: {
        const QRectF body(c.x() - 4, c.y() - 1, 8, 6);
        // The shackle is the upper half of an ellipse above the body; the body is filled only when
        // the switch is on.
        p.drawArc(QRectF(c.x() - 3, c.y() - 6, 6, 8), 0, 180 * 16);
        if (on) p.setBrush(colour);
        p.drawRect(body);
        break;
    }
    case S::shy: {
        QPainterPath moon;
        moon.addEllipse(box);
        QPainterPath bite;
        // Subtracting a circle shifted 3.5 right and 2.5 up from the full circle leaves a
        // crescent.
        bite.addEllipse(box.translated(3.5, -2.5));
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case S::draft: circledLetter(p, box, QLatin1Char('Q'), on, colour); break;
    case S::effects: {
        QFont font = p.font();
        font.setPixelSize(9);
        font.setItalic(true);
        font.setBold(true);
        p.setFont(font);
        // The text is laid out in the whole frame rather than the 10-pixel box, and it takes its
        // colour from the pen set above.
        p.drawText(frame, Qt::AlignCenter, QStringLiteral("fx"));
        break;
    }
    case S::frameBlend: {
        p.drawRect(QRectF(c.x() - 5, c.y() - 4, 10, 8));
        p.drawLine(QPointF(c.x() - 2, c.y() - 4), QPointF(c.x() - 2, c.y() + 4));
        p.drawLine(QPointF(c.x() + 2, c.y() - 4), QPointF(c.x() + 2, c.y() + 4));
        break;
    }
    case S::motionBlur: {
        p.setPen(QPen(colour, 1.4, Qt::DotLine));
        p.drawEllipse(box);
        break;
    }
    case S::adjustment: {
        p.drawRect(QRectF(c.x() - 5, c.y() + 1, 8, 4));
        p.drawRect(QRectF(c.x() - 3, c.y() - 2, 8, 4));
        p.setBrush(colour);
        p.drawRect(QRectF(c.x() - 1, c.y() - 5, 6, 3));
        break;
    }
    case S::is3D: {
        p.drawRect(QRectF(c.x() - 5, c.y() - 2, 7, 7));
        p.drawRect(QRectF(c.x() - 2, c.y() - 5, 7, 7));
        p.drawLine(QPointF(c.x() - 5, c.y() - 2), QPointF(c.x() - 2, c.y() - 5));
        p.drawLine(QPointF(c.x() + 2, c.y() + 5), QPointF(c.x() + 5, c.y() + 2));
        break;
    }
    }
    p.restore();
}

void paintLinkGlyph(QPainter& p, const QRectF& frame, bool linked, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = frame.center();
    if (linked) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The linked state puts a filled disc of radius 6 behind the links and draws their
        // outlines dark over it.
        p.drawEllipse(c, 6, 6);
    }
    p.setPen(QPen(linked ? QColor(20, 20, 20) : colour, 1.2));
    p.setBrush(Qt::NoBrush);
    // Moving the origin to the centre and turning it by 45° tilts both links; the two rectangles
    // overlap by 1 pixel, from -0.5 to 0.5, so they read as joined.
    p.translate(c);
    p.rotate(-45);
    p.drawRoundedRect(QRectF(-5, -1.8, 5.5, 3.6), 1.8, 1.8);
    p.drawRoundedRect(QRectF(-0.5, -1.8, 5.5, 3.6), 1.8, 1.8);
    p.restore();
}

void paintBookmark(QPainter& p, const QPointF& topLeft, const QColor& colour) {
    QPolygonF mark;
    // The mark is 6 pixels wide and 9 tall, with its bottom notched up to 6.5 at the middle.
    mark << topLeft << topLeft + QPointF(6, 0) << topLeft + QPointF(6, 9) << topLeft + QPointF(3, 6.5)
         << topLeft + QPointF(0, 9);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(mark);
    p.restore();
}

}  // namespace kavren::timeline
