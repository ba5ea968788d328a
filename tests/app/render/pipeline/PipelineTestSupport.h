#pragma once

// Small compositions built in code, and frames read back the way they leave the engine: 8-bit
// sRGB, top row first.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/Image.h"
#include "app/engine/Srgb.h"
#include "app/render/pipeline/FrameRenderer.h"
#include "model/project/Composition.h"
#include "model/project/LayerFactories.h"
#include "model/project/Project.h"

namespace kavren::test {

using Srgb8 = std::array<int, 4>;  // r, g, b, a as 0…255

inline std::string describe(const Srgb8& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + ")";
}

// The pixel at column x, row y counted from the top, through the engine's 8-bit sRGB output.
inline Srgb8 srgbAt(const img::Image& frame, int x, int yFromTop) {
    const img::IRect all = frame.pixels();
    const int y = all.y1 - 1 - yFromTop;
    std::uint8_t bgra[4] = {};
    img::toBgra8(frame, img::IRect{x, y, x + 1, y + 1}, bgra, 4);
    return {bgra[2], bgra[1], bgra[0], bgra[3]};
}

// An sRGB colour as the engine writes it back when it passes through unchanged.
inline Srgb8 srgbOf(const RGBA& c) {
    const img::Pixel p = img::linearColor(c);
    std::uint8_t out[4];
    img::encodePixelReference(p, out);
    return {out[0], out[1], out[2], out[3]};
}

inline ::testing::AssertionResult srgbNear(const Srgb8& got, const Srgb8& want, int tolerance = 0) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[std::size_t(i)] - want[std::size_t(i)]) > tolerance)
            return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want);
    return ::testing::AssertionSuccess();
}

inline Composition smallComp(int width, int height, const RGBA& background = RGBA{0.6, 0.6, 0.6, 1},
                             double duration = 4, double fps = 30) {
    Composition comp = Composition::make("Test", width, height, fps, duration);
    comp.background = background;
    return comp;
}

// A solid of w × h whose top-left corner sits at (x, y) of the composition.
inline Layer solidAt(const Composition& comp, const RGBA& color, double x, double y, double w, double h) {
    Layer l = LayerFactory::solid("Solid", comp, color, w, h);
    l.positionX = AnimProp1::constant(x + w / 2);
    l.positionY = AnimProp1::constant(y + h / 2);
    return l;
}

// A precomp layer showing `nested` unmoved at the top left of `comp`.
inline Layer precompAt(const Composition& comp, const Composition& nested) {
    Layer l = LayerFactory::precomp("Precomp", comp, nested.id);
    l.anchorX = AnimProp1::constant(0);
    l.anchorY = AnimProp1::constant(0);
    l.positionX = AnimProp1::constant(0);
    l.positionY = AnimProp1::constant(0);
    return l;
}

inline Project projectOf(std::vector<Composition> comps) { return Project("Test", {}, std::move(comps), {}, {}); }

inline const RGBA kGrey{0.6, 0.6, 0.6, 1};
inline const RGBA kRed{1, 0, 0, 1};
inline const RGBA kGreen{0, 1, 0, 1};
inline const RGBA kBlue{0, 0, 1, 1};
inline const RGBA kBlack{0, 0, 0, 1};

// One frame of `comp`; every nested composition the walk entered has been left again.
inline img::Image render(FrameRenderer& renderer, const Project& project, const Composition& comp, double time = 0) {
    CompStack stack;
    img::Image frame = renderer.renderComp(project, comp, time, stack, false);
    EXPECT_TRUE(stack.empty());
    return frame;
}

inline img::Image render(const Project& project, const Composition& comp, double time = 0) {
    FrameRenderer renderer;
    return render(renderer, project, comp, time);
}

inline img::Image render(const Composition& comp, double time = 0) { return render(projectOf({comp}), comp, time); }

}  // namespace kavren::test
