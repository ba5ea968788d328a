#pragma once

// A layer's picture as placed into the frame, for a consumer that reads it row by row: the blend
// onto the picture below. A one-colour source placed by any projective map (a solid, a card in
// 3D), cropped and smeared by a short motion blur, is kept as that recipe, and its rows are made
// on demand inside the blend, so the placed and the smeared frame are never written out whole.
// Anything else is held as an ordinary image.
//
// Each step gives exactly what the same step on images gives (cornerPin, crop, directionalBlur):
// `image()` is that image, and `blendOnto` gives what blending it does, bit for bit.

#include <memory>
#include <vector>

#include "app/engine/BlendModes.h"
#include "app/engine/Geometry.h"
#include "app/engine/Image.h"

namespace kavren::img {

class PlacedImage {
public:
    PlacedImage() = default;
    // An image already made.
    PlacedImage(Image image) : image_(std::move(image)) {}  // NOLINT(google-explicit-constructor)

    // cornerPin(image, corners, region); deferred when the source is one colour and is resampled.
    static PlacedImage cornerPin(const Image& image, const Corners& corners, const Rect& region);
    // crop(…, rect).
    PlacedImage cropped(const Rect& rect) const;
    // directionalBlur(…, radius, angle, region); deferred when this is and the smear is short.
    PlacedImage smeared(double radius, double angle, const Rect& region) const;

    bool isDeferred() const { return recipe_ != nullptr; }
    Rect extent() const;
    IRect dataRect() const;
    // The picture made whole (the image itself when not deferred).
    Image image() const;
    // Where a row made by `row` is what: transparent outside [lo, hi), every pixel `colour` over
    // [solidLo, solidHi) (which lies within it, and may be empty).
    struct RowShape {
        int lo, hi, solidLo, solidHi;
        Pixel colour;
    };
    // Pixels [x0, x1) of row y into out (room for x1 − x0 pixels), transparent outside dataRect();
    // without `solidToo` the solid run is left unwritten. Deferred pictures only. Runs inside a task
    // body: it starts no parallel loop.
    RowShape row(int y, int x0, int x1, float* out, bool solidToo = true) const;
    // What `row` would say, without making the row. Deferred pictures only.
    RowShape shape(int y, int x0, int x1) const;

private:
    struct Recipe;
    Image image_;
    std::shared_ptr<const Recipe> recipe_;
};

// blendOnto(fg.image(), bg, …), without making a deferred layer whole when it is blended in place.
Image blendOnto(const PlacedImage& fg, Image&& bg, LayerBlendMode mode, float opacity, const Rect& region);

struct LayerBlend {
    PlacedImage picture;
    LayerBlendMode mode = LayerBlendMode::normal;
    float opacity = 1;
};
// The layers blended onto `bg` one after another, bottom first, with the pixels repeated blendOnto
// gives (a pixel a layer leaves transparent keeps the backdrop as stored), in bands of rows that
// stay in cache through the whole stack rather than one pass over the frame per layer. Where an
// opaque layer of one colour covers in normal mode its colour is written without blending, and
// what lies below it there is neither read nor blended: the same pixels wherever the backdrop and
// the layers below are finite. The result covers the backdrop's data and every layer's, cut to the
// region; its extent is the union of all extents, cut to the region. `bg` is taken over when it
// holds the only handle to a buffer that covers that, and is left empty or as it was.
Image blendStack(const std::vector<LayerBlend>& layers, Image&& bg, const Rect& region);

}  // namespace kavren::img
