/*
 * Thin wrappers over the engine's image operations that first tame their numeric inputs (NaN,
 * clamping, thresholds) and then return the input itself wherever the operation would change
 * almost nothing. Each helper calls one or two engine operations and keeps no state of its own.
 */
#include "app/engine/ImageHelpers.h"

#include <algorithm>
#include <cmath>

#include "app/engine/Colour.h"
#include "app/engine/Compositing.h"
#include "app/engine/GaussianBlur.h"
#include "app/engine/Geometry.h"

namespace kavren {

using img::Image;
using img::Rect;

Image withOpacity(const Image& image, double opacity) {
    const double o = clampDouble(opacity, 0.0, 1.0);
    // Above this threshold the input handle is returned, so near-opaque layers cost nothing.
    if (o >= 0.999) return image;
    if (o == 0.0) return Image::transparent(image.extent());
    const float k = float(o);
    return img::scaleChannels(image, {k, k, k, k});
}

Image withShade(const Image& image, double r, double g, double b) {
    const auto factor = [](double v) { return std::isnan(v) ? 0.0f : float(v); };
    const img::Pixel k{factor(r), factor(g), factor(b), 1.0f};
    // Alpha's factor is fixed at 1, so only colour scales; a neutral shade returns the input.
    if (k.r == 1.0f && k.g == 1.0f && k.b == 1.0f) return image;
    return img::scaleChannels(image, k);
}

Image padImage(const Image& image, double padIn) {
    const double pad = std::isnan(padIn) ? 0.0 : padIn;
    // An infinite extent is swapped for an empty image, so W and H below fall back to 1.
    Image moved = image.extent().isFinite() ? image : Image{};
    const Rect& e = moved.extent();
    // Example: extent (10.5, 3, 110.5, 53) moves by (−10.5, −3) to (0, 0, 100, 50); with pad 4 the
    // result's extent is (0, 0, 108, 58).
    if (!(std::fabs(e.x0) < 0.01 && std::fabs(e.y0) < 0.01)) moved = img::translate(moved, -e.x0, -e.y0);
    // Held to at least 1, so an empty input with pad 2 still yields (0, 0, 5, 5).
    const double W = std::max(1.0, moved.extent().width()), H = std::max(1.0, moved.extent().height());
    const Rect padded{0, 0, W + 2 * pad, H + 2 * pad};
    const Image content = img::translate(img::crop(moved, Rect{0, 0, W, H}), pad, pad);
    // Over a transparent backdrop of the padded size: only the extent changes.
    return content.isEmpty() ? Image::transparent(padded) : content.withExtent(padded);
}

Image alphaAsMask(const Image& image) { return img::alphaToGrey(image); }

Image preservingAlpha(const Image& filtered, const Image& source) {
    return img::weightByAlpha(filtered, source, source.extent());
}

Image blendImages(const Image& foreground, const Image& background, LayerBlendMode mode, const Rect& bounds) {
    return img::blend(img::crop(foreground, bounds), img::crop(background, bounds), mode, 1.0f, bounds);
}

img::PlacedImage placeDeferred(const Image& image, Vec2 topLeft, Vec2 topRight, Vec2 bottomRight, Vec2 bottomLeft,
                               double compHeight, const Rect& clip) {
    // Flips y-down corners into y-up space: with compHeight 1080, (0, 0) becomes (0, 1080).
    const auto up = [&](Vec2 p) { return Vec2{p.x, compHeight - p.y}; };
    return img::PlacedImage::cornerPin(image, {up(topLeft), up(topRight), up(bottomRight), up(bottomLeft)}, clip);
}

Image placeImage(const Image& image, Vec2 topLeft, Vec2 topRight, Vec2 bottomRight, Vec2 bottomLeft, double compHeight,
                 const Rect& clip) {
    // image() makes the pixels of whatever placement was deferred.
    return placeDeferred(image, topLeft, topRight, bottomRight, bottomLeft, compHeight, clip).image();
}

Image gaussianBlur(const Image& image, double radius) {
    const double r = std::isnan(radius) ? 0.0 : std::max(0.0, radius);
    if (r < 0.15) return image;
    return img::clampedGaussianBlur(image, r);
}

Image mixImages(const Image& first, const Image& second, double amount) {
    const double t = clampDouble(amount, 0.0, 1.0);
    if (t <= 0.001) return first;
    // The second image is cut to the first's extent before the dissolve, and also when it is
    // returned whole.
    const Image target = img::crop(second, first.extent());
    if (t >= 0.999) return target;
    return img::dissolve(first, target, float(t), first.extent());
}

}  // namespace kavren
