/*
 * Computes the guide overlay's geometry in overlay points: grid lines, the two centre lines, the
 * centred safe-frame rectangle, draw colours from stored preferences, and whether any guide
 * preference is on. Each function is pure and depends only on its arguments.
 */
#include "app/panels/GuideGeometry.h"

#include <algorithm>

namespace kavren::guides {

std::vector<QLineF> gridLines(QSizeF size, double spacingH, double spacingV) {
    const double w = size.width();
    const double h = size.height();
    // Written so that a NaN spacing takes the floor too.
    const double stepX = spacingH >= kMinGridSpacing ? spacingH : kMinGridSpacing;
    const double stepY = spacingV >= kMinGridSpacing ? spacingV : kMinGridSpacing;
    std::vector<QLineF> lines;
    for (double x = 0; x <= w; x += stepX) lines.emplace_back(x, 0, x, h);
    for (double y = 0; y <= h; y += stepY) lines.emplace_back(0, y, w, y);
    return lines;
}

std::vector<QLineF> centreLines(QSizeF size) {
    const double w = size.width();
    const double h = size.height();
    return {QLineF(w * 0.5, 0, w * 0.5, h), QLineF(0, h * 0.5, w, h * 0.5)};
}

QRectF safeRect(QSizeF size, double percent) {
    // Margin fraction on each side: percent 90 gives f = (100 − 90) / 200 = 0.05, so the rectangle
    // starts 5% in from the left and top and spans 90% of the width and height.
    const double f = (100 - percent) / 200;
    return {size.width() * f, size.height() * f, size.width() * (1 - 2 * f), size.height() * (1 - 2 * f)};
}

QColor drawColour(const StoredColor& colour) {
    // Each component and the alpha are clamped to 0..1 first, so an out-of-range stored value
    // draws at the nearest limit.
    QColor c = QColor::fromRgbF(float(std::clamp(colour.r, 0.0, 1.0)), float(std::clamp(colour.g, 0.0, 1.0)),
                                float(std::clamp(colour.b, 0.0, 1.0)));
    c.setAlphaF(float(std::clamp(colour.a, 0.0, 1.0)));
    return c;
}

bool anyGuideOn(const AppPreferences& prefs) { return prefs.showGrid || prefs.showGuides || prefs.showSafeMargins; }

}  // namespace kavren::guides
