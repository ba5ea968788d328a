/*
 * Checks the chroma and luma keying kernels against hand-worked pixels, against the smoothEdge
 * ramp they share, and against colour tables built from their per-colour entry functions. The
 * first test runs both kernels over varied sources and requires each result to keep the input's
 * extent. The middle tests read a single pixel of a small constant image. The last test compares
 * each kernel with its table: exactly on grid colours, and within an interpolation tolerance
 * elsewhere. Every test builds its own images, so no state is shared between tests.
 */
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/effects/ColourEffects.h"
#include "app/render/effects/ColourEffectsTable.h"
#include "app/render/effects/KeyingKernels.h"
#include "tests/support/TestImages.h"

namespace kavren {
namespace keying_kernel_tests {

using img::Image;
using img::Pixel;
using namespace img::test;

// The keyers' colour-table twins: tables of n entries a side of their per-colour entries.
fx::ColourTable chromaTable(int n, float kr, float kg, float kb, float t, float s, float p) {
    // The lambda captures the key colour, threshold, softness and despill by value. The table
    // therefore samples chromaKeyEntry at every grid colour with the same settings the kernel is
    // given.
    return fx::buildColourTable(
        n, [=](float r, float g, float b) { return fx::chromaKeyEntry(r, g, b, kr, kg, kb, t, s, p); });
}

fx::ColourTable lumaTable(int n, float low, float high, float s, float v) {
    // These are the luma settings in the order lumaKeyKernel takes them after its image: band low
    // to high, softness s, then invert v.
    return fx::buildColourTable(n,
                                [=](float r, float g, float b) { return fx::lumaKeyEntry(r, g, b, low, high, s, v); });
}

// The keying arms return the kernels' pictures as they come, so every input must give a picture of
// its own extent.
TEST(KeyingKernels, KeepTheInputExtent) {
    struct Row {
        const char* name;
        Image in;
    };
    // The one-colour row is the key colour itself, so the chroma kernel keys all of it away and
    // must still return the full 4 × 4 extent. The last row's extent starts below zero.
    const Row rows[] = {
        {"pixels", makeImage({0, 0, 3, 2}, [](int x, int y) { return noisePixel(x, y, 2); })},
        {"one colour", Image::constant({0, 1, 0, 1}, {0, 0, 4, 4}, {0, 0, 4, 4})},
        {"data inside a transparent border",
         makeImage({0, 0, 6, 6},
                   [](int x, int y) { return x > 0 && x < 5 && y > 0 && y < 5 ? noisePixel(x, y, 3) : Pixel{}; })},
        {"transparent", Image::transparent({-2, -2, 5, 5})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const Image& out :
             {chromaKeyKernel(r.in, 0, 1, 0, 0.4f, 0.12f, 0.6f), lumaKeyKernel(r.in, 0, 1, 0.05f, 0)}) {
            EXPECT_FALSE(out.isEmpty());
            EXPECT_EQ(out.extent(), r.in.extent());
        }
    }
}

TEST(KeyingKernels, ChromaKey) {
    struct Case {
        const char* name;
        Pixel in;
        Pixel want;
    };
    // Default key (0, 1, 0), threshold 0.4, softness 0.12, despill 0.6.
    const Case cases[] = {
        {"the key colour goes", {0, 1, 0, 1}, {0, 0, 0, 0}},
        {"red stays, far from the key", {1, 0, 0, 1}, {1, 0, 0, 1}},
        {"coverage kept", {0.5f, 0, 0, 0.5f}, {0.5f, 0, 0, 0.5f}},
        {"green spill pulled back", {0.6f, 0.9f, 0.1f, 1}, {0.6f, 0.72f, 0.1f, 1}},
        {"transparent stays", {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image in = Image::constant(c.in, {0, 0, 2, 2}, {0, 0, 2, 2});
        // The spill case checks out by hand: 0.72 is 0.9 less 0.18, and 0.18 is the despill 0.6
        // times green's lead of 0.3 over red. The picture is 2 × 2, so pixel (1, 1) lies inside
        // it.
        EXPECT_TRUE(pixelNear(chromaKeyKernel(in, 0, 1, 0, 0.4f, 0.12f, 0.6f).at(1, 1), c.want, 1e-6));
    }
}

TEST(KeyingKernels, LumaKey) {
    struct Case {
        const char* name;
        float grey, invert, wantAlpha;
    };
    // Band 0.3 … 0.6, softness 0.05.
    const Case cases[] = {
        {"inside the band", 0.45f, 0, 1},      {"below the band", 0.1f, 0, 0},
        {"above the band", 0.9f, 0, 0},        {"inverted inside", 0.45f, 1, 0},
        {"inverted outside", 0.9f, 0.6f, 1},   {"invert of exactly 0.5 is off", 0.45f, 0.5f, 1},
        {"on the soft edge", 0.325f, 0, 0.5f},
    };
    // Invert 0.6 flips the band and invert 0.5 does not, so the switch lies above 0.5. The
    // soft-edge grey 0.325 is 0.025 past the low edge, half the softness 0.05, which gives alpha
    // 0.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image in = Image::constant({c.grey, c.grey, c.grey, 1}, {0, 0, 1, 1}, {0, 0, 1, 1});
        const Pixel out = lumaKeyKernel(in, 0.3f, 0.6f, 0.05f, c.invert).at(0, 0);
        EXPECT_NEAR(out.a, c.wantAlpha, 1e-5);
        EXPECT_NEAR(out.r, c.grey * c.wantAlpha, 1e-5);  // straight colour kept, stored premultiplied
    }
}

TEST(KeyingKernels, SoftEdge) {
    struct Case {
        const char* name;
        float x, edge, softness, want;
    };
    const Case cases[] = {
        {"at the edge", 0.3f, 0.3f, 0.2f, 0},
        {"below the edge", 0.1f, 0.3f, 0.2f, 0},
        {"halfway", 0.4f, 0.3f, 0.2f, 0.5f},
        {"a quarter in", 0.35f, 0.3f, 0.2f, 0.15625f},
        {"at edge + softness", 0.5f, 0.3f, 0.2f, 1},
        {"beyond", 2, 0.3f, 0.2f, 1},
        {"no softness: width 0.0001", 0.00005f, 0, 0, 0.5f},
        {"NaN reads as 0", std::nanf(""), 0.3f, 0.2f, 0},
    };
    // The quarter case traces the ramp: t = (0.35 − 0.3) / 0.2 = 0.25, and 3t² − 2t³ = 0.1875 −
    // 0.03125 = 0.15625. With softness 0 the width is 0.0001, so 0.00005 lands halfway.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(smoothEdge(c.x, c.edge, c.softness), c.want, 1e-4);
    }
    // The kernels raise the softness to 0.0008: half of it past the edge is halfway.
    const Image grey = Image::constant({0.3004f, 0.3004f, 0.3004f, 1}, {0, 0, 1, 1}, {0, 0, 1, 1});
    // The upper edge is 1, far above 0.3004, so only the lower edge's ramp sets this alpha.
    EXPECT_NEAR(lumaKeyKernel(grey, 0.3f, 1, 0, 0).at(0, 0).a, 0.5f, 0.02);
}

// On the table's grid points the kernels and their tables agree exactly; between them, up to the
// interpolation.
TEST(KeyingKernels, MatchTheirTables) {
    const int n = 25;
    const auto onGrid = [&](int x, int y) {
        // Alpha cycles through 0.25, 0.5, 0.75 and 1. Each channel is a multiple of 1/24 times
        // that alpha, so the straight colour falls exactly on one of the 25 grid nodes. There the
        // 2e-6 tolerance leaves no room for interpolation.
        const float a = 0.25f + 0.75f * float((x + y) % 4) / 3.0f;
        return Pixel{float(x % n) / (n - 1) * a, float(y % n) / (n - 1) * a, float((x * 7 + y * 3) % n) / (n - 1) * a,
                     a};
    };
    const Image grid = makeImage({0, 0, 25, 25}, onGrid);
    // Noise colours fall between grid nodes, so these comparisons allow 0.02 for the luma table
    // and 0.03 for the chroma table.
    const Image soft = makeImage({0, 0, 16, 16}, [](int x, int y) { return noisePixel(x, y, 5); });

    const fx::ColourTable luma = lumaTable(n, 0.2f, 0.7f, 0.3f, 0);
    EXPECT_TRUE(
        imagesNear(lumaKeyKernel(grid, 0.2f, 0.7f, 0.3f, 0), fx::applyColourTable(grid, luma), {0, 0, 25, 25}, 2e-6));
    EXPECT_TRUE(
        imagesNear(lumaKeyKernel(soft, 0.2f, 0.7f, 0.3f, 0), fx::applyColourTable(soft, luma), {0, 0, 16, 16}, 0.02));

    const fx::ColourTable table = chromaTable(n, 0.1f, 0.8f, 0.2f, 0.3f, 0.4f, 0.6f);
    EXPECT_TRUE(imagesNear(chromaKeyKernel(grid, 0.1f, 0.8f, 0.2f, 0.3f, 0.4f, 0.6f), fx::applyColourTable(grid, table),
                           {0, 0, 25, 25}, 2e-6));
    EXPECT_TRUE(imagesNear(chromaKeyKernel(soft, 0.1f, 0.8f, 0.2f, 0.3f, 0.4f, 0.6f), fx::applyColourTable(soft, table),
                           {0, 0, 16, 16}, 0.03));
}

}  // namespace keying_kernel_tests
}  // namespace kavren
