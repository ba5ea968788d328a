#pragma once

// The arms that generate a picture and combine it with the layer: grain, fractal noise, the two
// displacements, the two gradients, the light leak and the particles. Noise, fractal noise,
// turbulent displace and particles move with the frame time on their own. Every arm returns a
// picture with the input's extent and never fails.

#include <cstdint>
#include <vector>

#include "app/engine/Image.h"
#include "app/render/effects/EffectContext.h"
#include "model/core/Values.h"

namespace kavren {

img::Image applyNoise(const img::Image& input, const EffectContext& ctx);
img::Image applyFractalNoise(const img::Image& input, const EffectContext& ctx);
img::Image applyTurbulentDisplace(const img::Image& input, const EffectContext& ctx);
img::Image applyWaveWarp(const img::Image& input, const EffectContext& ctx);
img::Image applyGradientRamp(const img::Image& input, const EffectContext& ctx);
img::Image applyFourColorGradient(const img::Image& input, const EffectContext& ctx);
img::Image applyLightLeak(const img::Image& input, const EffectContext& ctx);
img::Image applyParticles(const img::Image& input, const EffectContext& ctx);

// Up to six octaves of the random field, summed with halving weights, made grey by luminance,
// through contrast and brightness, inside the input's alpha. `complexity` (held to 1 … 6) is the
// number of octaves; octave k is the field scaled by scale / 2^k and moved by (e·2^k, 0.37·e·2^k)
// with e = evolution. A scale that is not a positive finite number leaves no octave, hence a
// transparent picture.
img::Image fractalNoise(const img::Image& input, double contrast, double brightness, double scale, int complexity,
                        double evolution);

// Sun beams of colour k around `center` (engine coordinates) added onto the input, and a faint wash
// of k over all of it. Light is only ever added.
img::Image lightLeak(const img::Image& input, const ContentRect& content, double intensity, double angle, Vec2 center,
                     double warm);

namespace fx {

// The wave warp's displacement map: 256 × 256 pixels of (red, green, blue, alpha) bytes, the first
// row at the top. Red follows 0.5 + 0.5·sin along the direction of `angle` (clockwise on screen);
// green and blue are the neutral 128, alpha 255. width and height are the content's size in pixels.
std::vector<std::uint8_t> waveWarpMap(int width, int height, double frequency, double phase, double angle);

// The sun-beam picture: a small bright disc of `sunRadius` around `center`, and rays whose pattern
// around the centre is set by `time`, of strength `striation`, fading out at `maxRadius`; colour k
// (premultiplied, linear) scaled by the brightness, over every pixel of `extent`.
img::Image sunbeams(const img::Rect& extent, Vec2 center, const img::Pixel& k, double sunRadius, double maxRadius,
                    double striation, double time);

}  // namespace fx

}  // namespace kavren
