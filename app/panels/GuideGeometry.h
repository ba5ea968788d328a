#pragma once

#include <vector>

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QSizeF>

#include "app/settings/AppPreferences.h"

namespace kavren::guides {

// Grid spacings below this many points are drawn at it, which bounds the number of lines.
constexpr double kMinGridSpacing = 8;

// The grid's lines over an overlay of `size`: vertical ones at 0, step, 2 × step … while x ≤ width,
// then horizontal ones likewise. Positions grow by repeated addition, so a line at the far edge
// appears exactly when the sum reaches it.
std::vector<QLineF> gridLines(QSizeF size, double spacingH, double spacingV);
// The two centre lines: the vertical one first.
std::vector<QLineF> centreLines(QSizeF size);
// The safe frame of `percent` of the overlay's width and height, centred; drawn as computed for
// any percentage (0 is a point at the centre, above 100 reaches past the edges).
QRectF safeRect(QSizeF size, double percent);
// A preference colour as drawn: sRGB components with its opacity.
QColor drawColour(const StoredColor& colour);
// Whether the viewer shows the overlay at all.
bool anyGuideOn(const AppPreferences& prefs);

}  // namespace kavren::guides
