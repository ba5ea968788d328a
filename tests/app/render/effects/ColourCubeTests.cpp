/*
 * Checks the colour-cube helpers. applyCube builds a table of a given size from a function of
 * straight RGB and applies it to premultiplied pixels; applyColorCube applies a ready flat table;
 * buildCube returns the flat floats; levelsMapping gives the levels function. Results are compared
 * with a double-precision trilinear reference, with hand-computed pixels, and with the untouched
 * input when the size or length can't be used.
 */
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/effects/ColourCube.h"
#include "tests/app/engine/TestImages.h"

namespace kavren {
namespace {

using img::Image;
using img::IRect;
using img::Pixel;
using img::Rect;
using namespace img::test;

// Each entry equals its grid colour with alpha 1, so a table of it gives back the clamped colour.
const CubeFunction kIdentity = [](float r, float g, float b) { return std::array<float, 4>{r, g, b, 1}; };

// A function that mixes the channels, so that a table read in the wrong order shows.
std::array<float, 4> twisted(float r, float g, float b) { return {r * r + 0.1f * b, g * b, 0.5f * r + 0.25f * g, 1}; }

// Trilinear reference in double over a table of `twisted` at size n.
Pixel expectedTwisted(int n, double r, double g, double b, double alpha) {
    // Scales a clamped channel onto the grid and splits it into a cell index and a fraction.
    // Capping the index at n − 2 keeps an upper neighbour: for n = 5 and c = 1 it gives i = 3, f =
    // 1 rather than i = 4.
    const auto grid = [&](double c, int& i, double& f) {
        const double x = std::clamp(c, 0.0, 1.0) * (n - 1);
        i = std::min(int(x), n - 2);
        f = x - i;
    };
    int ir, ig, ib;
    double fr, fg, fb;
    grid(r, ir, fr), grid(g, ig, fg), grid(b, ib, fb);
    std::array<double, 4> sum{};
    for (int corner = 0; corner < 8; ++corner) {
        // Bit 0 of the corner picks red's upper neighbour, bit 1 picks green's and bit 2 picks
        // blue's; the eight weights sum to 1.
        const int dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
        const double w = (dr ? fr : 1 - fr) * (dg ? fg : 1 - fg) * (db ? fb : 1 - fb);
        // Grid index i stands for the colour i / (n − 1), for example 2 / 4 = 0.5 at n = 5.
        const auto e = twisted(float(ir + dr) / float(n - 1), float(ig + dg) / float(n - 1), float(ib + db) / float(n - 1));
        for (int k = 0; k < 4; ++k) sum[std::size_t(k)] += w * e[std::size_t(k)];
    }
    // The interpolated entry is scaled by the pixel's alpha, as the premultiplied output needs.
    return {float(sum[0] * alpha), float(sum[1] * alpha), float(sum[2] * alpha), float(sum[3] * alpha)};
}

TEST(ColourCube, TablesApplyPerPixel) {
    struct Case {
        const char* name;
        Pixel in;  // premultiplied
        CubeFunction f;
        Pixel want;
    };
    // A table whose entries are all the same, so each case shows only how the entry's alpha and
    // the pixel's alpha combine.
    const auto constant = [](float r, float g, float b, float a) {
        return CubeFunction([=](float, float, float) { return std::array<float, 4>{r, g, b, a}; });
    };
    // An entry of (0.2, 0.4, 0.6, 1) at pixel alpha 0.5 gives half of each channel. An entry with
    // alpha 0.5 passes through unchanged at pixel alpha 1. Colours outside [0, 1] are clamped
    // before the lookup.
    const Case cases[] = {
        {"identity keeps red", {1, 0, 0, 1}, kIdentity, {1, 0, 0, 1}},
        {"identity keeps a premultiplied colour", {0.25f, 0.1f, 0, 0.5f}, kIdentity, {0.25f, 0.1f, 0, 0.5f}},
        {"entry scaled by coverage", {0.1f, 0.1f, 0.1f, 0.5f}, constant(0.2f, 0.4f, 0.6f, 1), {0.1f, 0.2f, 0.3f, 0.5f}},
        {"premultiplied entry", {1, 1, 1, 1}, constant(0.2f, 0.2f, 0.2f, 0.5f), {0.2f, 0.2f, 0.2f, 0.5f}},
        {"colour above 1 clamps", {1.5f, 0.5f, 0, 1}, kIdentity, {1, 0.5f, 0, 1}},
        {"colour below 0 clamps", {-0.2f, 0.5f, 0, 1}, kIdentity, {0, 0.5f, 0, 1}},
        {"transparent stays transparent", {0, 0, 0, 0}, constant(1, 1, 1, 1), {0, 0, 0, 0}},
        {"NaN colour reads as 0", {std::nanf(""), 0, 0, 1}, kIdentity, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image in = makeImage({0, 0, 2, 2}, [&](int, int) { return c.in; });
        const Image out = applyCube(in, 17, c.f);
        EXPECT_EQ(out.extent(), in.extent());
        EXPECT_TRUE(imagesNear(out, Image::constant(c.want, in.extent()), {0, 0, 2, 2}, 2e-6));
    }
}

TEST(ColourCube, InterpolatesTrilinearlyWithRedFastest) {
    const Image in = makeImage({0, 0, 12, 12}, [](int x, int y) { return noisePixel(x, y, 3, -0.1f, 1.1f); });
    // A coarse size of 5 makes interpolation differ from evaluating twisted directly, so a wrong
    // channel order or wrong weights show.
    const Image out = applyCube(in, 5, twisted);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const Pixel p = in.at(x, y);
            SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
            // Fully transparent pixels are skipped, since the reference divides by alpha.
            if (p.a == 0) continue;
            EXPECT_TRUE(pixelNear(out.at(x, y), expectedTwisted(5, p.r / p.a, p.g / p.a, p.b / p.a, p.a), 2e-6));
        }
}

TEST(ColourCube, UnusableTablesLeaveThePicture) {
    const Image in = makeImage({0, 0, 3, 3}, [](int x, int y) { return noisePixel(x, y); });
    const std::vector<float> eight(8 * 4, 0.5f);
    // 31 floats are one short of the 2³ × 4 = 32 a size-2 table needs. Size 1 is refused even with
    // a matching length, and size 3 would need 108 floats.
    EXPECT_TRUE(applyColorCube(in, 2, std::span<const float>(eight).first(31)).isSameImage(in));
    EXPECT_TRUE(applyColorCube(in, 1, std::span<const float>(eight).first(4)).isSameImage(in));
    EXPECT_TRUE(applyColorCube(in, 3, eight).isSameImage(in));
    EXPECT_TRUE(applyCube(in, 1, kIdentity).isSameImage(in));
    EXPECT_TRUE(applyCube(in, kMaxBuiltCubeSize + 1, kIdentity).isSameImage(in));
    // The same 32 floats at size 2 do change the picture, so the refusals above come from the size
    // and the length.
    EXPECT_FALSE(applyColorCube(in, 2, eight).isSameImage(in));
    EXPECT_TRUE(buildCube(0, kIdentity).empty());
    // 3³ = 27 entries of four floats each.
    EXPECT_EQ(buildCube(3, kIdentity).size(), 27u * 4);
}

TEST(ColourCube, LevelsMapping) {
    struct Case {
        const char* name;
        std::array<float, 5> params;  // inBlack, inWhite, gamma, outBlack, outWhite
        float x, want;
    };
    // Input range: (0.4 − 0.2) / (0.6 − 0.2) = 0.5. Gamma 2: 0.25^(1/2) = 0.5. Output range: 0.2 +
    // 0.5 × 0.6 = 0.5. When white equals black, the output steps at 0.5.
    const Case cases[] = {
        {"identity", {0, 1, 1, 0, 1}, 0.3f, 0.3f},
        {"input range", {0.2f, 0.6f, 1, 0, 1}, 0.4f, 0.5f},
        {"below black clamps", {0.2f, 0.6f, 1, 0, 1}, 0.1f, 0},
        {"gamma 2", {0, 1, 2, 0, 1}, 0.25f, 0.5f},
        {"output range", {0, 1, 1, 0.2f, 0.8f}, 0.5f, 0.5f},
        {"white equal to black: hard step below", {0.5f, 0.5f, 1, 0, 1}, 0.49f, 0},
        {"white equal to black: hard step above", {0.5f, 0.5f, 1, 0, 1}, 0.51f, 1},
        {"NaN input gives black", {0, 1, 1, 0, 1}, std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& p = c.params;
        // One value goes in on all three channels; red is checked against the wanted value, blue
        // against red, and alpha against 1.
        const auto e = levelsMapping(p[0], p[1], p[2], p[3], p[4])(c.x, c.x, c.x);
        EXPECT_NEAR(e[0], c.want, 1e-6);
        EXPECT_EQ(e[0], e[2]);
        EXPECT_EQ(e[3], 1.0f);
    }
    const Image in = makeImage({0, 0, 8, 8}, [](int x, int y) { return noisePixel(x, y, 1); });
    EXPECT_TRUE(imagesNear(applyCube(in, 17, levelsMapping(0, 1, 1, 0, 1)), in, {0, 0, 8, 8}, 2e-6));
}

}  // namespace
}  // namespace kavren
