/*
 * Checks the per-pixel coverage rules behind masks and mattes. A drawn value is shaped by opacity
 * and inversion, a first mask's coverage and each later join depend on the mask mode, and a
 * matte's coverage depends on the track-matte mode. Table rows give inputs and exact expected
 * values. The image-level joinMask and matteImage are then compared, with zero tolerance, against
 * their plain-loop references. The compared images hold data over windows that cover only part of
 * their extents, so the places where data ends are exercised too.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/masks/Coverage.h"
#include "tests/app/render/masks/MaskTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kavren::masks {
namespace coverage_tests {

using test::sameImage;

TEST(Coverage, ShapingAppliesOpacityThenInversion) {
    struct Row {
        std::string name;
        float drawn;
        MaskShaping shaping;
        float expected;
    };
    // Opacity multiplies first and inversion then takes 1 − value. For example, inverted half
    // opacity outside gives 0 × 0.5 = 0, then 1 − 0 = 1. Inside it gives 1 × 0.5 = 0.5, then 1 −
    // 0.5 = 0.5. Opacity is held to [0, 1], with NaN becoming 0, and a drawn value is held to at
    // most 1.
    const std::vector<Row> rows{
        {"inside, plain", 1, {1, false}, 1},
        {"outside, plain", 0, {1, false}, 0},
        {"half opacity inside", 1, {0.5, false}, 0.5f},
        {"inverted outside is kept", 0, {1, true}, 1},
        {"inverted inside is removed", 1, {1, true}, 0},
        {"inverted half opacity inside", 1, {0.5, true}, 0.5f},
        {"inverted half opacity outside", 0, {0.5, true}, 1},
        {"opacity above 1 is held", 0.5f, {3, false}, 0.5f},
        {"negative opacity is 0", 1, {-1, false}, 0},
        {"NaN opacity is 0", 1, {kNaN, false}, 0},
        {"drawn value above 1 is held", 2, {1, false}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(shapedCoverage(row.drawn, row.shaping), row.expected);
    }
}

TEST(Coverage, FirstAndJoinedByMode) {
    struct Row {
        std::string name;
        MaskMode mode;
        float combined, m;
        float first, joined;
    };
    // The first mask takes m for add and intersect, but 1 − m for subtract. Joining takes the max
    // for add, combined − m floored at 0 for subtract, and the min for intersect. For example,
    // subtract with combined 0.25 and m 0.75 gives 0.25 − 0.75, which is floored to 0.
    const std::vector<Row> rows{
        {"add takes the larger", MaskMode::add, 0.25f, 0.75f, 0.75f, 0.75f},
        {"add keeps the earlier where larger", MaskMode::add, 0.75f, 0.25f, 0.25f, 0.75f},
        {"subtract starts from the inverse", MaskMode::subtract, 1, 0.25f, 0.75f, 0.75f},
        {"subtract never goes below 0", MaskMode::subtract, 0.25f, 0.75f, 0.25f, 0},
        {"subtract order: combined minus this one", MaskMode::subtract, 0.5f, 0, 1, 0.5f},
        {"intersect takes the smaller", MaskMode::intersect, 0.25f, 0.75f, 0.75f, 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(firstCoverage(row.m, row.mode), row.first);
        EXPECT_FLOAT_EQ(joinedCoverage(row.combined, row.m, row.mode), row.joined);
    }
}

TEST(Coverage, MatteByMode) {
    const img::Pixel white{1, 1, 1, 1}, black{0, 0, 0, 1}, clear{}, halfWhite{0.5f, 0.5f, 0.5f, 0.5f},
        green{0, 1, 0, 1}, superWhite{4, 4, 4, 0.5f};
    struct Row {
        std::string name;
        img::Pixel matte;
        float alpha, luma;  // the inverted modes give 1 − these
    };
    // Luma reads the weighted sum of the premultiplied colour, held to alpha. Green counts 0.7152.
    // The superWhite luma of 4 is held to its alpha of 0.5. The none mode always gives 1.
    const std::vector<Row> rows{
        {"opaque white", white, 1, 1},
        {"opaque black: only alpha counts in alpha mode", black, 1, 0},
        {"transparent", clear, 0, 0},
        {"half-transparent white", halfWhite, 0.5f, 0.5f},
        {"green by its luminance weight", green, 1, 0.7152f},
        {"luminance held to alpha", superWhite, 0.5f, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(matteCoverage(row.matte, TrackMatte::alpha), row.alpha);
        EXPECT_FLOAT_EQ(matteCoverage(row.matte, TrackMatte::alphaInverted), 1 - row.alpha);
        EXPECT_FLOAT_EQ(matteCoverage(row.matte, TrackMatte::luma), row.luma);
        EXPECT_FLOAT_EQ(matteCoverage(row.matte, TrackMatte::lumaInverted), 1 - row.luma);
        EXPECT_FLOAT_EQ(matteCoverage(row.matte, TrackMatte::none), 1);
    }
}

// A grey coverage picture over (0, 0, 8, 6) whose data covers only `window`, with values that
// differ from pixel to pixel.
img::Image greyRamp(const img::IRect& window, float phase) {
    const img::Rect extent = img::Rect::xywh(0, 0, 8, 6);
    img::ImageWriter writer(window, extent);
    for (int y = window.y0; y < window.y1; ++y)
        for (int x = window.x0; x < window.x1; ++x) {
            const float m = std::fmod(0.13f * float(x) + 0.29f * float(y) + phase, 1.0f);
            // Writer rows start at the window's left edge, with 4 floats per pixel.
            float* p = writer.row(y) + 4 * (x - window.x0);
            p[0] = p[1] = p[2] = p[3] = m;
        }
    return std::move(writer).finish();
}

TEST(Coverage, JoinMaskMatchesThePlainLoop) {
    const img::Rect extent = img::Rect::xywh(0, 0, 8, 6);
    // The drawn mask and the earlier coverage get different data windows, so some pixels have data
    // in one, both or neither.
    const img::Image drawn = greyRamp({1, 1, 6, 4}, 0.1f);
    const img::Image before = greyRamp({3, 0, 8, 5}, 0.6f);
    const img::Image solid = img::Image::constant({1, 1, 1, 1}, extent);
    // There are 36 cases in all: three modes, each inversion, two opacities, and three starts. The
    // starts are no coverage yet (a first mask), a partial ramp, and solid white.
    for (const MaskMode mode : {MaskMode::add, MaskMode::subtract, MaskMode::intersect})
        for (const bool inverted : {false, true})
            for (const double opacity : {1.0, 0.4})
                for (const img::Image* combined : {static_cast<const img::Image*>(nullptr), &before, &solid}) {
                    SCOPED_TRACE(std::string(json::rawValue(mode)) + (inverted ? " inverted" : "") + " opacity " +
                                 std::to_string(opacity) + (combined ? " joined" : " first"));
                    const MaskShaping shaping{opacity, inverted};
                    // Both the fast path and the reference get the same inputs, and sameImage with
                    // tolerance 0 demands bit-equal results.
                    const img::Image fast = joinMask(combined, drawn, shaping, mode, extent);
                    EXPECT_TRUE(sameImage(fast, joinMaskReference(combined, drawn, shaping, mode, extent), 0));
                }
}

TEST(Coverage, MatteImageMatchesThePlainLoop) {
    const img::Rect bounds = img::Rect::xywh(0, 0, 8, 6);
    // The layer reaches beyond the bounds, the matte covers only part of them.
    img::ImageWriter writer({-2, -1, 7, 6}, img::Rect::xywh(-2, -1, 9, 7));
    for (int y = -1; y < 6; ++y)
        for (int x = -2; x < 7; ++x) {
            // Offset x + 2 because the writer's window starts at x = −2; colour is premultiplied
            // by a.
            float* p = writer.row(y) + 4 * (x + 2);
            const float a = 0.5f + 0.05f * float(x + y);
            p[0] = a * 0.9f, p[1] = a * 0.2f, p[2] = a * 0.4f, p[3] = a;
        }
    const img::Image layer = std::move(writer).finish();
    // The matte's data covers only part of the bounds, so pixels outside its window read as having
    // no matte.
    img::ImageWriter m({2, 1, 8, 4}, bounds);
    for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 8; ++x) {
            float* p = m.row(y) + 4 * (x - 2);
            const float a = 0.1f * float(x) + 0.05f * float(y);
            p[0] = a * 0.3f, p[1] = a, p[2] = a * 0.7f, p[3] = a;
        }
    const img::Image matte = std::move(m).finish();
    for (const TrackMatte mode :
         {TrackMatte::alpha, TrackMatte::alphaInverted, TrackMatte::luma, TrackMatte::lumaInverted}) {
        SCOPED_TRACE(std::string(json::rawValue(mode)));
        const img::Image fast = matteImage(layer, matte, mode, bounds);
        EXPECT_EQ(fast.extent(), bounds) << "cut to the bounds";
        EXPECT_TRUE(sameImage(fast, matteImageReference(layer, matte, mode, bounds), 0));
    }
}

}  // namespace coverage_tests
}  // namespace kavren::masks
