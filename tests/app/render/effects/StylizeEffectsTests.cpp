/*
 * Checks the stylize operations (vignette, pixellate, posterize, edges, emboss and dot screen) on
 * small grey, noise and step pictures, mostly padded inside a transparent border. Results are
 * checked at chosen pixels against hand-worked values. The last test builds each effect through
 * makeEffect and runs it over a content rect. It shows how each effect takes its centre and size
 * from that rect and how it clamps out-of-range or NaN parameters before calling the same
 * operations, with zero tolerance.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "app/render/effects/StylizeOps.h"

namespace kavren {
namespace stylize_effects_tests {

using namespace fxtest;
using K = EffectKind;

// Grey v at coverage a, stored premultiplied, filling content inside a size × size picture.
Image grey(const IRect& content, int size, float v, float a = 1) {
    return padded(size, content, [=](int, int) { return Pixel{v * a, v * a, v * a, a}; });
}

TEST(Vignette, DarkensTowardsTheCornersOnly) {
    const IRect content{0, 0, 21, 21};
    const Image in = grey(content, 21, 0.8f);
    // (10.5, 10.5) is the centre of the 21 × 21 square, and reach is half its diagonal, about
    // 14.85. Pixel (10, 10) has its centre exactly there, so it is left unchanged.
    const Vec2 centre{10.5, 10.5};
    const double reach = std::hypot(21, 21) / 2;
    const Image out = fx::vignette(in, centre, reach, 0.8, 1);
    EXPECT_TRUE(pixelNear(out.at(10, 10), in.at(10, 10), 1e-7));
    float previous = 1;
    for (int i = 10; i < 21; ++i) {  // along the diagonal: darker step by step, alpha kept
        const Pixel p = out.at(i, i);
        EXPECT_LE(p.r, previous);
        EXPECT_EQ(p.a, 1.0f);
        previous = p.r;
    }
    EXPECT_LT(out.at(20, 20).r, 0.8f * 0.35f);
    EXPECT_GT(fx::vignette(in, centre, reach, 0.8, 2).at(20, 20).r, out.at(20, 20).r);  // larger radius: less
    // Intensity 0 returns the input image itself, not just an equal copy.
    EXPECT_TRUE(fx::vignette(in, centre, reach, 0, 1).isSameImage(in));
    // Radius 0 darkens everywhere by the intensity.
    EXPECT_TRUE(pixelNear(fx::vignette(in, centre, reach, 0.5, 0).at(10, 10), {0.4f, 0.4f, 0.4f, 1}, 1e-6));
    // Intensities past 1 go no darker than black.
    EXPECT_EQ(fx::vignette(in, centre, reach, 2, 1).at(20, 20).r, 0.0f);
}

TEST(Pixellate, CellsTakeTheirCentresValue) {
    const Image in = makeImage({0, 0, 16, 16}, [](int x, int y) { return noisePixel(x, y, 1); });
    // Centre on a pixel centre and cells of 4: the cell about (8.5, 8.5) covers pixels 7 … 10 minus a
    // half: its pixels are those whose centres fall within [6.5, 10.5).
    const Image out = fx::pixellate(in, {8.5, 8.5}, 4);
    for (int y = 7; y < 10; ++y)
        for (int x = 7; x < 10; ++x) EXPECT_EQ(out.at(x, y), in.at(8, 8)) << x << ", " << y;
    // Pixel 6's centre, 6.5, is the cell's inclusive lower bound. Pixel 10's centre, 10.5, starts
    // the next cell [10.5, 14.5), whose centre pixel is 12.
    EXPECT_EQ(out.at(6, 6), in.at(8, 8));
    EXPECT_EQ(out.at(10, 8), in.at(12, 8));
    // Cell sizes of 1, NaN or below 1 return the picture unchanged, pixel for pixel.
    EXPECT_TRUE(imagesNear(fx::pixellate(in, {8.5, 8.5}, 1), in, {0, 0, 16, 16}, 0));
    EXPECT_TRUE(imagesNear(fx::pixellate(in, {8.5, 8.5}, std::nan("")), in, {0, 0, 16, 16}, 0));
    EXPECT_TRUE(imagesNear(fx::pixellate(in, {8.5, 8.5}, 0.2), in, {0, 0, 16, 16}, 0));
}

TEST(Posterize, RoundsToEvenLevels) {
    struct Case {
        const char* name;
        double levels;
        float in, want;
    };
    // With L levels the steps are 1/(L − 1) apart. For three levels, 0.3 becomes 0.3 × 2 = 0.6,
    // which rounds to 1 and gives 0.5. Two levels split at 0.5.
    const Case cases[] = {
        {"two levels: low", 2, 0.4f, 0},
        {"two levels: high", 2, 0.6f, 1},
        {"three levels", 3, 0.3f, 0.5f},
        {"levels below 2 count as 2", 1, 0.6f, 1},
        {"NaN counts as 2", std::nan(""), 0.4f, 0},
        {"levels rounded", 3.4, 0.3f, 0.5f},
        {"above 1 clamps", 4, 1.7f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each input is stored at alpha 0.5. A premultiplied 0.15 would posterize to a different
        // step, so the expectations only hold if the grey is rounded as straight colour and then
        // premultiplied again.
        const Image in = Image::constant({c.in * 0.5f, c.in * 0.5f, c.in * 0.5f, 0.5f}, {0, 0, 1, 1}, {0, 0, 1, 1});
        EXPECT_TRUE(
            pixelNear(fx::posterize(in, c.levels).at(0, 0), {c.want * 0.5f, c.want * 0.5f, c.want * 0.5f, 0.5f}, 1e-6));
    }
}

TEST(Edges, SobelMagnitudeOverBlack) {
    // A vertical step from 0.2 to 0.8 between columns 7 and 8 inside an opaque square.
    const IRect content{4, 4, 12, 12};
    const Image in = padded(16, content, [](int x, int) {
        const float v = x < 8 ? 0.2f : 0.8f;
        return Pixel{v, v, v, 1};
    });
    for (const double k : {1.0, 2.0}) {
        SCOPED_TRACE(k);
        const Image out = fx::edges(in, k);
        // Both pixels beside the step read the step height 0.6 at k = 1, and k scales that
        // reading.
        EXPECT_NEAR(out.at(7, 8).r, 0.6 * k, 1e-6);
        EXPECT_NEAR(out.at(8, 8).g, 0.6 * k, 1e-6);
        EXPECT_TRUE(pixelNear(out.at(5, 8), {0, 0, 0, 1}, 0));  // flat: black, coverage kept
        EXPECT_TRUE(pixelNear(out.at(0, 0), {0, 0, 0, 0}, 0));  // far outside: nothing
        // Column 3 lies just outside the content, so the alpha edge there shows up as a partial,
        // nonzero coverage.
        EXPECT_GT(out.at(3, 8).a, 0.0f);                        // the silhouette itself is an edge
        EXPECT_LE(out.at(3, 8).a, 1.0f);
    }
    // A negative intensity gives black, with coverage kept.
    EXPECT_TRUE(pixelNear(fx::edges(in, -1).at(7, 8), {0, 0, 0, 1}, 0));
}

TEST(Emboss, ReliefInsideTheSilhouetteOnly) {
    const IRect content{4, 4, 12, 12};
    struct Case {
        const char* name;
        float v, a;
        double strength;
        Pixel centre;  // an interior pixel
    };
    // A flat interior comes out as 0.5 + strength × v. For v = 0.2 at strength 1 that is 0.7, and
    // strength 0 gives 0.5. At half coverage, 0.7 is stored as 0.35. For 0.9 at strength 3, 0.5 +
    // 2.7 = 3.2, which is held to 1.
    const Case cases[] = {
        {"weights sum to the strength", 0.2f, 1, 1, {0.7f, 0.7f, 0.7f, 1}},
        {"strength 0 is flat grey", 0.2f, 1, 0, {0.5f, 0.5f, 0.5f, 1}},
        {"half coverage", 0.2f, 0.5f, 1, {0.35f, 0.35f, 0.35f, 0.5f}},
        {"held to the coverage", 0.9f, 1, 3, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image out = fx::emboss(grey(content, 16, c.v, c.a), c.strength);
        EXPECT_TRUE(pixelNear(out.at(8, 8), c.centre, 1e-6));
        // These pixels lie just outside the content [4, 12)², or at the far corner, and stay fully
        // transparent.
        for (const auto& [x, y] : {std::pair{0, 0}, {3, 8}, {12, 8}, {8, 3}, {8, 12}})
            EXPECT_TRUE(pixelNear(out.at(x, y), {0, 0, 0, 0}, 0)) << x << ", " << y;
    }
    // Light comes from the bottom right as seen: a rise to the right is lit, a fall is shaded.
    const Image step = padded(16, content, [](int x, int) {
        const float v = x < 8 ? 0.3f : 0.6f;
        return Pixel{v, v, v, 1};
    });
    const Image out = fx::emboss(step, 0.2);
    // 0.56 is the flat value for grey 0.3 at strength 0.2. A lit rise must beat it, and the
    // mirrored fall below must stay under it.
    EXPECT_GT(out.at(7, 8).r, 0.5f + 0.2f * 0.3f);
    EXPECT_LT(fx::emboss(padded(16, content,
                                [](int x, int) {
                                    const float v = x < 8 ? 0.6f : 0.3f;
                                    return Pixel{v, v, v, 1};
                                }),
                         0.2)
                  .at(8, 8)
                  .r,
              0.5f + 0.2f * 0.3f);
}

TEST(DotScreen, DotsFollowTheTone) {
    const IRect all{0, 0, 48, 48};
    const auto screened = [&](float v, double sharpness, double angle = 0) {
        return fx::dotScreen(grey(all, 48, v), {24, 24}, angle, 8, sharpness);
    };
    // The mean covers only the inner 32 × 32 pixels, keeping the picture's border out of the tone
    // reading.
    const auto mean = [&](const Image& im) {
        double s = 0;
        for (int y = 8; y < 40; ++y)
            for (int x = 8; x < 40; ++x) s += im.at(x, y).r;
        return s / (32 * 32);
    };
    // Pure white and pure black pass through the screen unchanged.
    EXPECT_TRUE(imagesNear(screened(1, 0.7), grey(all, 48, 1), all, 0));
    EXPECT_TRUE(imagesNear(screened(0, 0.7), grey(all, 48, 0), all, 0));
    double previous = 0;
    for (const float v : {0.2f, 0.4f, 0.6f, 0.8f}) {
        const double m = mean(screened(v, 0.7));
        EXPECT_GT(m, previous) << v;
        previous = m;
    }
    // The screen repeats every width, along the turned axes.
    const Image mid = screened(0.5f, 0.7);
    // At angle 0 these two pixels are one width, 8, apart along x.
    EXPECT_TRUE(pixelNear(mid.at(10, 13), mid.at(18, 13), 1e-5));
    const Image turned = screened(0.5f, 0.7, std::atan2(3.0, 4.0));  // five widths along the turned axis: (32, 24)
    EXPECT_TRUE(pixelNear(turned.at(4, 4), turned.at(4 + 32, 4 + 24), 1e-4));
    // Sharpness 1 leaves (almost) only black and white.
    const Image hard = screened(0.45f, 1);
    // This counts pixels that are neither near black nor near white.
    int between = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) between += hard.at(x, y).r > 0.01f && hard.at(x, y).r < 0.99f;
    EXPECT_LE(between, 4);
    // Coverage is kept; the grey sits under it.
    const Image half = fx::dotScreen(grey(all, 48, 1, 0.5f), {24, 24}, 0, 8, 0.7);
    EXPECT_TRUE(pixelNear(half.at(3, 3), {0.5f, 0.5f, 0.5f, 0.5f}, 1e-6));
}

TEST(StylizeArms, ReadTheirParametersAndLimits) {
    const IRect content{2, 2, 14, 14};
    const Image in = padded(16, content, [](int x, int y) { return noisePixel(x, y, 3); });
    const ContentRect c = contentOf(content);
    struct Case {
        const char* name;
        EffectKind kind;
        Params params;
        Image want;
    };
    // The cases show the arm's defaults and limits. The centre (8, 8) and size 12 come from
    // content {2, 2, 14, 14}. Halftone uses 30° and width 6, with sharpness held to [0, 1] and NaN
    // read as 0. Mosaic size is raised to 1 and posterize levels to 2. The vignette defaults to
    // intensity 0.8 and radius 1.
    const Case cases[] = {
        {"mosaic size below 1", K::mosaic, {{"size", 0.3}}, fx::pixellate(in, {8, 8}, 1)},
        {"posterize levels below 2", K::posterize, {{"levels", 0}}, fx::posterize(in, 2)},
        {"halftone sharpness above 1",
         K::halftone,
         {{"sharpness", 3}},
         fx::dotScreen(in, {8, 8}, 30 * M_PI / 180, 6, 1)},
        {"halftone sharpness below 0",
         K::halftone,
         {{"sharpness", -1}},
         fx::dotScreen(in, {8, 8}, 30 * M_PI / 180, 6, 0)},
        {"halftone NaN sharpness",
         K::halftone,
         {{"sharpness", std::nan("")}},
         fx::dotScreen(in, {8, 8}, 30 * M_PI / 180, 6, 0)},
        {"vignette on the content", K::vignette, {}, fx::vignette(in, {8, 8}, std::hypot(12, 12) / 2, 0.8, 1)},
        {"find edges", K::findEdges, {{"intensity", 2}}, fx::edges(in, 2)},
        {"emboss", K::emboss, {{"strength", 0.5}}, fx::emboss(in, 0.5)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Zero tolerance: each arm must make exactly the call listed beside it.
        EXPECT_TRUE(imagesNear(run(in, makeEffect(row.kind, row.params), c), row.want, {0, 0, 16, 16}, 0));
    }
}

}  // namespace stylize_effects_tests
}  // namespace kavren
