#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/engine/TestImages.h"
#include "app/render/effects/ColourCube.h"
#include "app/render/effects/EffectContext.h"
#include "app/render/effects/KeyingKernels.h"

namespace kavren {
namespace {

using img::Image;
using img::Pixel;
using namespace img::test;

// The chroma keyer's colour-table twin, built as the keying arm builds it.
std::vector<float> chromaTable(int n, float kr, float kg, float kb, float t, float s, float p) {
    return buildCube(n, [=](float r, float g, float b) {
        const float s2 = std::max(0.0008f, s), w = std::max(0.0001f, (t + s2) - t);
        const float d = std::sqrt((r - kr) * (r - kr) + (g - kg) * (g - kg) + (b - kb) * (b - kb));
        float u = (d - t) / w;
        u = std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, 1.0f);
        const float a = u * u * (3 - 2 * u);
        const float g2 = std::max(g - p * std::max(g - std::max(r, b), 0.0f), 0.0f);
        const float b2 = std::max(b - p * std::max(b - std::max(r, g), 0.0f), 0.0f);
        return std::array<float, 4>{r * a, g2 * a, b2 * a, a};
    });
}

TEST(KernelStore, PreparesOnce) {
    KernelStore store;
    EXPECT_FALSE(store.ready);
    EXPECT_EQ(store.chroma, nullptr);
    EXPECT_EQ(store.luma, nullptr);
    store.prepare();
    ASSERT_TRUE(store.ready);
    EXPECT_EQ(store.chroma, &chromaKeyKernel);
    EXPECT_EQ(store.luma, &lumaKeyKernel);
    store.chroma = nullptr;  // as after a failed compile: never tried again
    store.prepare();
    EXPECT_EQ(store.chroma, nullptr);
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
        {"inside the band", 0.45f, 0, 1},
        {"below the band", 0.1f, 0, 0},
        {"above the band", 0.9f, 0, 0},
        {"inverted inside", 0.45f, 1, 0},
        {"inverted outside", 0.9f, 0.6f, 1},
        {"invert of exactly 0.5 is off", 0.45f, 0.5f, 1},
        {"on the soft edge", 0.325f, 0, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image in = Image::constant({c.grey, c.grey, c.grey, 1}, {0, 0, 1, 1}, {0, 0, 1, 1});
        const Pixel out = lumaKeyKernel(in, 0.3f, 0.6f, 0.05f, c.invert).at(0, 0);
        EXPECT_NEAR(out.a, c.wantAlpha, 1e-5);
        EXPECT_NEAR(out.r, c.grey * c.wantAlpha, 1e-5);  // straight colour kept, stored premultiplied
    }
}

// On the table's grid points the kernels and their tables agree exactly; between them, up to the
// interpolation.
TEST(KeyingKernels, MatchTheirTables) {
    const int n = 25;
    const auto onGrid = [&](int x, int y) {
        const float a = 0.25f + 0.75f * float((x + y) % 4) / 3.0f;
        return Pixel{float(x % n) / (n - 1) * a, float(y % n) / (n - 1) * a, float((x * 7 + y * 3) % n) / (n - 1) * a, a};
    };
    const Image grid = makeImage({0, 0, 25, 25}, onGrid);
    const Image soft = makeImage({0, 0, 16, 16}, [](int x, int y) { return noisePixel(x, y, 5); });

    const auto luma = lumaKeyMapping(0.2f, 0.7f, 0.3f, 0);
    EXPECT_TRUE(imagesNear(lumaKeyKernel(grid, 0.2f, 0.7f, 0.3f, 0), applyCube(grid, n, luma), {0, 0, 25, 25}, 2e-6));
    EXPECT_TRUE(imagesNear(lumaKeyKernel(soft, 0.2f, 0.7f, 0.3f, 0), applyCube(soft, n, luma), {0, 0, 16, 16}, 0.02));

    const auto table = chromaTable(n, 0.1f, 0.8f, 0.2f, 0.3f, 0.4f, 0.6f);
    EXPECT_TRUE(imagesNear(chromaKeyKernel(grid, 0.1f, 0.8f, 0.2f, 0.3f, 0.4f, 0.6f), applyColorCube(grid, n, table),
                           {0, 0, 25, 25}, 2e-6));
    EXPECT_TRUE(imagesNear(chromaKeyKernel(soft, 0.1f, 0.8f, 0.2f, 0.3f, 0.4f, 0.6f), applyColorCube(soft, n, table),
                           {0, 0, 16, 16}, 0.03));
}

}  // namespace
}  // namespace kavren
