#pragma once

// The placement rules every arm shares: fractions of the content rectangle measured from its
// top-left corner as seen, angles in degrees, and radii that keyframes or expressions may have made
// absurd.

#include <algorithm>
#include <cmath>

#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"
#include "model/core/Values.h"

namespace kavren::fx {

inline constexpr double kPi = 3.141592653589793;

inline double radians(double degrees) { return degrees * kPi / 180.0; }

// The engine point (minX + fx·width, minY + (1 − fy)·height) of the content rectangle. Fractions
// that are not finite count as 0; others are held to ±1e6 so that the point stays finite.
inline Vec2 contentPoint(const ContentRect& content, double fx, double fy) {
    const auto held = [](double f) { return std::isfinite(f) ? std::clamp(f, -1e6, 1e6) : 0.0; };
    return {content.x + held(fx) * content.width, content.y + (1 - held(fy)) * content.height};
}

inline Vec2 contentCentre(const ContentRect& content) {
    return {content.x + content.width / 2, content.y + content.height / 2};
}

// The diagonal of the picture (of its data, for an infinite extent): no radius needs more.
inline double pictureDiagonal(const img::Image& image) {
    const img::Rect span = image.extent().isFinite() ? image.extent() : img::Rect::of(image.dataRect());
    return std::hypot(span.width(), span.height());
}

// A radius or size as an arm may use it: NaN counts as 0, and it is held to the picture's diagonal
// (infinity included) so that no frame stalls on it. Negative values stay negative for the arm's
// own floor.
inline double effectRadius(double radius, const img::Image& image) {
    if (std::isnan(radius)) return 0;
    return std::min(radius, std::max(1.0, pictureDiagonal(image)));
}

}  // namespace kavren::fx
