// The colour-table engine (ColourEffectsTable.h): tables built from a per-colour function and
// applied trilinearly, and the levels entry that the levels arm runs through it.

#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratorEffectsTestSupport.h"
#include "app/render/effects/ColourEffects.h"
#include "app/render/effects/ColourEffectsTable.h"

namespace kavren {
namespace colour_table_tests {

using img::Image;
using img::Pixel;
using namespace img::test;

using ColourFunction = std::function<std::array<float, 4>(float r, float g, float b)>;

// Returns the colour unchanged with alpha 1. A table of it maps each unpremultiplied colour to
// itself, so applying it should give back the input within interpolation rounding.
const ColourFunction kIdentity = [](float r, float g, float b) { return std::array<float, 4>{r, g, b, 1}; };

// The image through the table of `f` at size n, built on every call as the levels arm builds it.
Image throughTable(const Image& in, int n, const ColourFunction& f) {
    // Builds the table again on every call and then applies it. When the build gives no data (size
    // 0, or above kMaxTableSize), applying leaves the picture as it was, as the checks at 106 to
    // 109 show.
    return fx::applyColourTable(in, fx::buildColourTable(n, f));
}

// A function that mixes the channels, so that a table read in the wrong order shows.
std::array<float, 4> twisted(float r, float g, float b) { return {r * r + 0.1f * b, g * b, 0.5f * r + 0.25f * g, 1}; }

// Trilinear reference in double over a table of `twisted` at size n.
Pixel expectedTwisted(int n, double r, double g, double b, double alpha) {
    // Puts one channel on the lattice. It clamps the channel to [0, 1], scales it by n - 1, and
    // caps the cell at n - 2 so that a channel of exactly 1 uses the last cell with fraction 1.
    // For n = 5: c = 1 gives x = 4, i = 3, f = 1; c = 0.6 gives x = 2.4, i = 2, f = 0.4.
    const auto grid = [&](double c, int& i, double& f) {
        const double x = std::clamp(c, 0.0, 1.0) * (n - 1);
        i = std::min(int(x), n - 2);
        f = x - i;
    };
    int ir, ig, ib;
    double fr, fg, fb;
    grid(r, ir, fr), grid(g, ig, fg), grid(b, ib, fb);
    std::array<double, 4> sum{};
    // Bit 0 of the corner picks red, bit 1 green and bit 2 blue. Each weight multiplies f or 1 - f
    // on each axis, so the eight weights add up to 1.
    for (int corner = 0; corner < 8; ++corner) {
        const int dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
        const double w = (dr ? fr : 1 - fr) * (dg ? fg : 1 - fg) * (db ? fb : 1 - fb);
        // Each node's entry is worked out from twisted at index / (n - 1). The reference therefore
        // needs no table and does not depend on how the engine lays its table out in memory.
        const auto e =
            twisted(float(ir + dr) / float(n - 1), float(ig + dg) / float(n - 1), float(ib + db) / float(n - 1));
        for (int k = 0; k < 4; ++k) sum[std::size_t(k)] += w * e[std::size_t(k)];
    }
    // Every channel, alpha included, is scaled by the pixel's coverage, so twisted's alpha of 1
    // comes out as the pixel's own alpha.
    return {float(sum[0] * alpha), float(sum[1] * alpha), float(sum[2] * alpha), float(sum[3] * alpha)};
}

// Entries act as premultiplied colours scaled by the pixel's alpha. An entry of (0.2, 0.4, 0.6, 1)
// under alpha 0.5 gives (0.1, 0.2, 0.3, 0.5), and an entry with alpha 0.5 under alpha 1 keeps its
// 0.5.
TEST(ColourTable, TablesApplyPerPixel) {
    struct Case {
        const char* name;
        Pixel in;  // premultiplied
        ColourFunction f;
        Pixel want;
    };
    // Ignores its input, so the expected pixel depends only on the entry and the input's alpha.
    const auto constant = [](float r, float g, float b, float a) {
        return ColourFunction([=](float, float, float) { return std::array<float, 4>{r, g, b, a}; });
    };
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
        // A 2 × 2 picture of one colour. The output must keep the extent and match a constant
        // picture to within 2e-6.
        const Image in = makeImage({0, 0, 2, 2}, [&](int, int) { return c.in; });
        const Image out = throughTable(in, 17, c.f);
        EXPECT_EQ(out.extent(), in.extent());
        EXPECT_TRUE(imagesNear(out, Image::constant(c.want, in.extent()), {0, 0, 2, 2}, 2e-6));
    }
}

TEST(ColourTable, InterpolatesTrilinearlyWithRedFastest) {
    const Image in = makeImage({0, 0, 12, 12}, [](int x, int y) { return noisePixel(x, y, 3, -0.1f, 1.1f); });
    const Image out = throughTable(in, 5, twisted);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const Pixel p = in.at(x, y);
            SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
            // A transparent pixel is skipped because the reference needs its colour divided by
            // alpha.
            if (p.a == 0) continue;
            // The reference is given unpremultiplied channels and scales by alpha at the end.
            // Because twisted mixes the channels, a table read with its axes swapped would miss.
            EXPECT_TRUE(pixelNear(out.at(x, y), expectedTwisted(5, p.r / p.a, p.g / p.a, p.b / p.a, p.a), 2e-6));
        }
}

TEST(ColourTable, UnusableTablesLeaveThePicture) {
    const Image in = makeImage({0, 0, 3, 3}, [](int x, int y) { return noisePixel(x, y); });
    const std::vector<float> eight(8 * 4, 0.5f);
    // 31 floats is one short of the 2 × 2 × 2 × 4 = 32 that size 2 needs, so the table is refused.
    EXPECT_TRUE(fx::applyColourTable(in, 2, std::span<const float>(eight).first(31)).isSameImage(in));
    // Four floats exactly fill a size-1 table, and it is still refused.
    EXPECT_TRUE(fx::applyColourTable(in, 1, std::span<const float>(eight).first(4)).isSameImage(in));
    // Size 3 needs 27 × 4 = 108 floats, but only 32 are given.
    EXPECT_TRUE(fx::applyColourTable(in, 3, eight).isSameImage(in));
    EXPECT_TRUE(throughTable(in, 1, kIdentity).isSameImage(in));
    // Beyond the size limit no table is built, so nothing is applied.
    EXPECT_TRUE(fx::buildColourTable(int(fx::kMaxTableSize) + 1, kIdentity).data.empty());
    EXPECT_TRUE(throughTable(in, int(fx::kMaxTableSize) + 1, kIdentity).isSameImage(in));
    // A valid size-2 table does change the picture, so the refusals above are not passing only
    // because every call returns its input.
    EXPECT_FALSE(fx::applyColourTable(in, 2, eight).isSameImage(in));
    EXPECT_TRUE(fx::buildColourTable(0, kIdentity).data.empty());
    EXPECT_EQ(fx::buildColourTable(3, kIdentity).data.size(), 27u * 4);
}

TEST(ColourTable, LevelsEntry) {
    struct Case {
        const char* name;
        // Reading the cases: (0.4 - 0.2) / (0.6 - 0.2) = 0.5; with gamma 2, 0.25 becomes
        // 0.25^(1/2) = 0.5; an output range of 0.2 to 0.8 maps 0.5 to 0.2 + 0.5 × 0.6 = 0.5.
        std::array<float, 5> params;  // inBlack, inWhite, gamma, outBlack, outWhite
        float x, want;
    };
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
    const auto levels = [](const std::array<float, 5>& p) {
        return [=](float r, float g, float b) { return fx::levelsEntry(r, g, b, p[0], p[1], p[2], p[3], p[4]); };
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Feeding the same value on all three channels makes the expected entry the same in each.
        const auto e = levels(c.params)(c.x, c.x, c.x);
        EXPECT_NEAR(e[0], c.want, 1e-6);
        EXPECT_EQ(e[0], e[2]);
        EXPECT_EQ(e[3], 1.0f);
    }
    const Image in = makeImage({0, 0, 8, 8}, [](int x, int y) { return noisePixel(x, y, 1); });
    // Levels at their identity settings, built into a size-17 table, must leave a noise picture
    // unchanged.
    EXPECT_TRUE(imagesNear(throughTable(in, 17, levels({0, 1, 1, 0, 1})), in, {0, 0, 8, 8}, 2e-6));
}

TEST(ColourTable, IdentityTableKeepsColoursAndAlpha) {
    const auto table = fx::buildColourTable(5, [](float r, float g, float b) {
        return std::array<float, 4>{r, g, b, 1};
    });
    // A size-5 table holds 125 nodes of four floats each.
    ASSERT_EQ(table.data.size(), 5u * 5 * 5 * 4);
    const Image in = test::picture(6, 5, [](int x, int y) { return noisePixel(x, y, 3); });
    // The tolerance is tighter than elsewhere because an identity table interpolates linearly
    // between exact nodes.
    EXPECT_TRUE(imagesNear(fx::applyColourTable(in, table), in, in.pixels(), 2e-7));
}

TEST(ColourTable, RedVariesFastestAndEntriesScaleByThePixelAlpha) {
    // A table whose entry is its own index: red fastest, then green, then blue.
    const auto table = fx::buildColourTable(2, [](float r, float g, float b) {
        // At the corners of a size-2 table each entry is r + 2g + 4b, its own flat index, so entry
        // i sits at float i × 4 only if red varies fastest.
        return std::array<float, 4>{r * 1 + g * 2 + b * 4, 0, 0, 1};
    });
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table.data[std::size_t(i) * 4], float(i));
    // Unpremultiplied (1, 0, 1) at alpha 0.5 looks up entry 5 and comes out scaled by 0.5.
    const Pixel out = fx::applyColourTable(test::picture(1, 1,
                                                         [](int, int) {
                                                             return Pixel{0.5f, 0, 0.5f, 0.5f};
                                                         }),
                                           table)
                          .at(0, 0);
    // The entry's alpha of 1 is scaled by the pixel's 0.5, so alpha comes out as 0.5.
    EXPECT_TRUE(pixelNear(out, {2.5f, 0, 0, 0.5f}, 1e-6));
}

TEST(ColourTable, RowKernelMatchesTheReferenceAndBadTablesChangeNothing) {
    const auto table = fx::buildColourTable(7, [](float r, float g, float b) {
        // Entry alpha runs from 0.25 to 1 with green, and the colours are premultiplied by it, so
        // the kernel's alpha handling is checked too.
        const float a = 0.25f + 0.75f * g;
        return std::array<float, 4>{b * b * a, r * a, (1 - g) * a, a};
    });
    // Colours beyond [0, 1] are clamped onto the table.
    const Image in = test::picture(9, 7, [](int x, int y) { return noisePixel(x, y, 8, -0.2f, 1.3f); });
    const Image out = fx::applyColourTable(in, table);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_TRUE(
                pixelNear(out.at(x, y), fx::lookupColourTableReference(in.at(x, y), table.size, table.data), 2e-6));
        }
    // Ten floats cannot hold a size-7 table, and an empty span cannot hold size 1; both leave the
    // picture untouched.
    EXPECT_TRUE(fx::applyColourTable(in, 7, std::span(table.data).first(10)).isSameImage(in));
    EXPECT_TRUE(fx::applyColourTable(in, 1, {}).isSameImage(in));
}

TEST(ColourTable, RowKernelMatchesTheReferenceOverADomain) {
    const auto table = fx::buildColourTable(5, [](float r, float g, float b) {
        return std::array<float, 4>{r * g + 0.1f, b, 1 - r, 1};
    });
    struct Row {
        const char* name;
        // The domain gives the low and high colour that the table spans on each channel, in place
        // of [0, 1].
        CubeDomain domain;
    };
    const Row rows[] = {
        {"wider", {{-0.5f, -0.5f, -0.5f}, {2, 2, 2}}},
        {"per channel", {{0.25f, -1, 0}, {0.75f, 3, 0.5f}}},
    };
    const Image in = test::picture(9, 7, [](int x, int y) { return noisePixel(x, y, 8, -0.8f, 2.5f); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Image out = fx::applyColourTable(in, table.size, table.data, row.domain);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << y);
                EXPECT_TRUE(pixelNear(out.at(x, y),
                                      fx::lookupColourTableReference(in.at(x, y), table.size, table.data, row.domain),
                                      2e-6));
            }
    }
    // Green's two bounds are equal, so the domain spans nothing on that channel and the picture is
    // returned as it is.
    const CubeDomain empty{{0, 0, 0}, {1, 0, 1}};
    EXPECT_TRUE(fx::applyColourTable(in, table.size, table.data, empty).isSameImage(in));
}

}  // namespace colour_table_tests
}  // namespace kavren
