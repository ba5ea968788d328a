/*
 * Out-of-line helpers for the generator support header. They make colour channels finite and
 * bounded, turn content sizes into pixel sides, and build the canvas laid over a layer's content
 * from those sides and the content's corner.
 */
#include "app/render/effects/GeneratorEffectsSupport.h"

#include <algorithm>

namespace kavren::fx {

RGBA finiteColour(const RGBA& c) {
    // A NaN or infinite channel reads as 0, and any other is held to ±1000, so −5000 becomes
    // −1000.
    const auto channel = [](double v) { return std::isfinite(v) ? std::clamp(v, -1000.0, 1000.0) : 0.0; };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

RGBA colourParam(const EffectContext& ctx, std::string_view key, const RGBA& fallback) {
    return finiteColour(ctx.color(key, fallback));
}

int pixelSide(double size, int floor) {
    // NaN must be caught here: std::min with NaN yields NaN, which would pass the floor test below
    // and reach the int conversion.
    if (std::isnan(size)) return floor;
    // +∞ becomes the cap 32768 and −∞ falls below the floor; 2.5 rounds to 3, and 0.4 with floor 1
    // gives 1.
    const double r = std::round(std::min(size, double(kMaxCanvasSide)));
    return r < floor ? floor : int(r);
}

ContentCanvas ContentCanvas::of(const ContentRect& content, int floor) {
    ContentCanvas c;
    c.width = pixelSide(content.width, floor);
    c.height = pixelSide(content.height, floor);
    c.contentWidth = finiteOr(content.width, 0);
    c.contentHeight = finiteOr(content.height, 0);
    c.left = finiteOr(content.x, 0);
    // top is the content's upper edge in y-up coordinates: y 10 and height 20 give 30.
    c.top = finiteOr(content.y, 0) + c.contentHeight;
    return c;
}

}  // namespace kavren::fx
