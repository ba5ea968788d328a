#pragma once

// What the effect-arm tests share: an effect with its context, and small layer pictures.

#include <string>
#include <string_view>

#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"
#include "model/effects/EffectInstance.h"
#include "tests/support/TestImages.h"

namespace kavren::test {

// The names every effect-arm test reads.
using img::Image;
using img::IRect;
using img::Pixel;
using namespace img::test;

// An effect of `kind` with no parameters (every read takes its fallback) until set.
struct ArmFixture {
    EffectInstance effect;
    LutTable luts;
    ContentRect content;
    double time = 0;
    double seed = 0;

    ArmFixture(EffectKind kind, const ContentRect& c) : content(c) { effect.kind = kind; }

    ArmFixture& set(std::string_view key, double v) {
        effect.params[std::string(key)] = AnimProp1::constant(v);
        return *this;
    }
    ArmFixture& setColor(std::string_view key, const RGBA& c) {
        effect.colors[std::string(key)] = AnimColor(c);
        return *this;
    }
    EffectContext ctx() const { return EffectContext{effect, content, time, seed, luts}; }
};

// A picture of extent (0, 0, w, h) whose pixel (x, y) is f(x, y).
inline img::Image picture(int w, int h, const std::function<img::Pixel(int, int)>& f) {
    return img::test::makeImage({0, 0, w, h}, f);
}

// A w × h layer of `colour` placed at (pad, pad) in a transparent picture with a border of `pad`.
inline img::Image paddedLayer(int w, int h, int pad, const img::Pixel& colour) {
    return img::test::makeImage(
        {pad, pad, pad + w, pad + h}, [&](int, int) { return colour; },
        img::Rect::xywh(0, 0, w + 2 * pad, h + 2 * pad));
}

}  // namespace kavren::test
