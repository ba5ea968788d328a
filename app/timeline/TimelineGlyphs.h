#pragma once

// The small symbols of the timeline, drawn rather than loaded so they look the same on every
// desktop: the twirl, the eleven layer switches, the pick whip and the marker's bookmark.

#include <QColor>
#include <QRectF>

#include "model/project/LayerSwitch.h"

class QPainter;

namespace kavren::timeline {

// The twirl: pointing down when open, right when closed.
void paintTwirl(QPainter& p, const QRectF& frame, bool open, const QColor& colour);
// A switch's symbol; the off state differs only for the switches that have an off symbol.
void paintSwitchGlyph(QPainter& p, const QRectF& frame, LayerSwitch which, bool on, const QColor& colour);
// The pick whip: a link, filled when the layer has a parent.
void paintLinkGlyph(QPainter& p, const QRectF& frame, bool linked, const QColor& colour);
// A marker's bookmark, 6 wide and 9 high from its top-left corner.
void paintBookmark(QPainter& p, const QPointF& topLeft, const QColor& colour);

}  // namespace kavren::timeline
