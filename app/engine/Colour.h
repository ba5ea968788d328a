#pragma once

// Colour operations: one image changed pixel by pixel. Matrices and controls act on unpremultiplied
// colour and premultiply again afterwards, as colour adjustments expect; scaling acts on the stored
// premultiplied values directly (the same thing for a plain multiplier).

#include "app/engine/Image.h"

namespace kavren::img {

// Every stored channel multiplied by the factor of its lane: (o, o, o, o) fades by o, (r, g, b, 1)
// tints. Alpha is held to at most 1.
Image scaleChannels(const Image& image, const Pixel& factors, const Rect& region = Rect::infinite());

// out = r·R + g·G + b·B + a·A + bias for each output channel, on unpremultiplied colour (R, G, B, A
// are the rows: the weights of the input's r, g, b and a). Alpha is clamped to [0, 1] before the
// colour is premultiplied again. A bias with positive alpha makes transparent pixels visible, so
// then the whole extent within the region is computed.
struct ColorMatrix {
    Pixel r{1, 0, 0, 0}, g{0, 1, 0, 0}, b{0, 0, 1, 0}, a{0, 0, 0, 1}, bias{};
};
Image colorMatrix(const Image& image, const ColorMatrix& matrix, const Rect& region = Rect::infinite());

// Saturation, brightness and contrast on unpremultiplied colour, in that order:
//   c ← L + (c − L)·saturation with L the Rec. 709 luminance (0.2126 r + 0.7152 g + 0.0722 b),
//   c ← c + brightness,
//   c ← (c − 0.5)·contrast + 0.5.
// Alpha is kept. (1, 0, 1) changes nothing and returns the same image.
Image colorControls(const Image& image, float saturation, float brightness, float contrast,
                    const Rect& region = Rect::infinite());

// A grey image whose every stored channel is the input's alpha: (α, α, α, α).
Image alphaToGrey(const Image& image, const Rect& region = Rect::infinite());

}  // namespace kavren::img
