#pragma once

#include <QPolygonF>
#include <QWidget>

class QPainter;

namespace kavren {

// The logo: an amber lightning bolt with a white spark, on a transparent square of `size` points.
class KavrenMark : public QWidget {
public:
    explicit KavrenMark(double size, QWidget* parent = nullptr);

    double size() const { return size_; }

    // The bolt and the spark for a square of side s, in points from its top-left corner.
    static QPolygonF boltPolygon(double s);
    static QPolygonF sparkPolygon(double s);
    // Draws the mark for side s at the painter's origin: the bolt filled (non-zero winding) with a
    // gradient from warm white to the accent, then the spark in white at 92% opacity over it.
    static void paint(QPainter& painter, double s);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
};

}  // namespace kavren
