#pragma once

// Our own small path model for the raster drawings. QPainterPath stores quadratic segments as
// cubics, but path sampling gives each kind of segment its own number of points, so the segments
// are kept as they were built and turned into a QPainterPath only to paint.
//
// Where the built-in outlines start and which way they run decides what a trim of 0 % means:
// every one runs clockwise as seen on the y-down canvas. A rectangle starts at its top-left corner,
// a rounded rectangle at the left end of its top edge, an ellipse at its rightmost point (3 o'clock,
// then down through 6 o'clock).

#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include "model/project/Mask.h"

namespace kavren::Raster {

struct PathElement {
    enum class Kind { move, line, quad, cubic, close };
    Kind kind = Kind::move;
    // move, line: p1 is the end point. quad: p1 control, p2 end. cubic: p1, p2 controls, p3 end.
    QPointF p1, p2, p3;
    friend bool operator==(const PathElement&, const PathElement&) = default;
};

class Path {
public:
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void quadTo(QPointF control, QPointF end);
    void cubicTo(QPointF control1, QPointF control2, QPointF end);
    void close();

    const std::vector<PathElement>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // Every coordinate finite: paths that are not are never painted.
    bool isFinite() const;
    // The same outline for QPainter, filled with the non-zero winding rule.
    QPainterPath toPainterPath() const;

private:
    std::vector<PathElement> elements_;
};

// The box with its sides ordered; a box given with a negative width or height is the same box.
QRectF normalizedBox(double x, double y, double w, double h);

// Four corners and a close.
Path rectanglePath(const QRectF& box);
// Quarter-ellipse corners of radius r, held to half the smaller side so that the corners always
// fit (a larger radius gives the stadium or circle that fits). A radius that is not above 0 gives
// the plain rectangle.
Path roundedRectanglePath(const QRectF& box, double radius);
// The ellipse inscribed in the box, as four cubic quarter arcs and a close.
Path ellipsePath(const QRectF& box);
// Cubic segments through the points: from each point's out handle to the next point's in handle.
// When closed, one more segment runs from the last point back to the first and the path is closed.
// No points give an empty path.
Path bezierPath(const std::vector<MaskPoint>& points, bool closed);

}  // namespace kavren::Raster
