#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "app/engine/CpuFeatures.h"
#include "app/render/effects/BlurOps.h"
#include "app/render/effects/RadialRows.h"

namespace kavren {
namespace radial_blur_paths_tests {

using namespace fxtest;

// Pictures a fast path could get wrong: odd sizes, a window that starts below zero inside a wider
// extent, hard transparent edges, edges that point at the centre, values far above 1 and a
// constant source.
struct Picture {
    std::string name;
    Image image;
    float peak;  // the largest channel value, for tolerances in proportion
};

std::vector<Picture> pictures() {
    const auto spokes = [](int x, int y) {
        const float v = std::sin(16 * std::atan2(y + 0.5 - 11.3, x + 0.5 - 17.7)) > 0 ? 1.0f : 0.0f;
        return Pixel{v, 0.5f * v, 0.25f, 1};
    };
    const auto bright = [](int x, int y) {
        const Pixel p = noisePixel(x, y, 7);
        return Pixel{p.r * 50, p.g * 50, p.b * 50, p.a};
    };
    return {
        {"noise, odd size", makeImage({0, 0, 37, 23}, [](int x, int y) { return noisePixel(x, y, 1); }), 1},
        {"noise in a transparent border", padded(31, {4, 3, 26, 27}, [](int x, int y) { return noisePixel(x, y, 2); }),
         1},
        {"window below zero in a wider extent",
         makeImage(
             {-7, -5, 26, 18}, [](int x, int y) { return noisePixel(x, y, 3); }, img::Rect{-12, -9, 31, 24}),
         1},
        {"spokes about the centre", makeImage({0, 0, 35, 23}, spokes), 1},
        {"values up to 50", makeImage({0, 0, 29, 19}, bright), 50},
        {"noise wider than a run", makeImage({0, 0, 157, 43}, [](int x, int y) { return noisePixel(x, y, 6); }), 1},
        {"one row", makeImage({0, 0, 40, 1}, [](int x, int y) { return noisePixel(x, y, 4); }), 1},
        {"constant over part of the extent",
         Image::constant({0.2f, 0.4f, 0.6f, 0.8f}, img::Rect{0, 0, 33, 21}, img::IRect{5, 4, 24, 17}), 1},
    };
}

const std::vector<Vec2> kCentres = {{17.7, 11.3}, {12.5, 8.5}, {-40.25, 70.5}, {0.3, -0.6}, {2000.5, -900.25}};

// The row-wise passes against the same passes read pixel by pixel: equal up to the order of the float
// additions.
TEST(RadialBlurPaths, ZoomRowsMatchThePlainPasses) {
    for (const Picture& p : pictures())
        for (const Vec2 c : kCentres)
            for (const double amount : {2.0, 12.0, 60.0, -30.0, 95.0, 300.0, -150.0}) {
                SCOPED_TRACE(::testing::Message()
                             << p.name << ", centre (" << c.x << ", " << c.y << "), amount " << amount);
                const Image fast = fx::zoomBlur(p.image, c, amount), plain = fx::zoomBlurPasses(p.image, c, amount);
                EXPECT_EQ(fast.extent(), p.image.extent());
                EXPECT_TRUE(imagesNear(fast, plain, p.image.pixels(), 2e-6 * p.peak));
            }
}

// The run-wise copies against the same copies read pixel by pixel.
TEST(RadialBlurPaths, SpinRunsMatchThePlainCopies) {
    for (const Picture& p : pictures())
        for (const Vec2 c : kCentres)
            for (const double amount : {0.5, 12.0, 45.0, -200.0, 720.0}) {
                SCOPED_TRACE(::testing::Message()
                             << p.name << ", centre (" << c.x << ", " << c.y << "), amount " << amount);
                const Image fast = fx::spinBlur(p.image, amount, c), plain = fx::spinBlurPixels(p.image, amount, c);
                EXPECT_EQ(fast.extent(), p.image.extent());
                EXPECT_TRUE(imagesNear(fast, plain, p.image.pixels(), 4e-6 * p.peak));
            }
}

// The AVX2 (and AVX-512F) builds of the row loops give the baseline build's results to the bit.
TEST(RadialBlurPaths, BothBuildsAgree) {
    if (!img::hasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    const Image source = makeImage({0, 0, 23, 9}, [](int x, int y) { return noisePixel(x, y, 5); });
    const auto rowOf = [&](int y) { return source.row(y); };
    const auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), [](float x, float y) { return x == y || (x != x && y != y); });
    };

    // Blend: odd pixel counts leave a single pixel after the pairs.
    for (const int pixels : {1, 2, 7, 23}) {
        std::vector<float> base(std::size_t(pixels) * 4), wide(base.size());
        fx::radialrows::blendBaseline(rowOf(3), rowOf(4), 0.7f, 0.3f, base.data(), pixels);
        fx::radialrows::blendAvx2(rowOf(3), rowOf(4), 0.7f, 0.3f, wide.data(), pixels);
        EXPECT_TRUE(same(base, wide)) << pixels << " pixels";
    }

    // Sum: up to seven reads, with and without the pixel itself, odd counts.
    std::vector<fx::radialrows::Tap> taps;
    for (int i = 0; i < 7 * 21; ++i) taps.push_back({(i * 7) % 21, float(i % 5) / 5, 1 - float(i % 5) / 5});
    for (const int count : {1, 4, 7})
        for (const bool centre : {false, true}) {
            fx::radialrows::Reads reads{};
            reads.count = count;
            for (int t = 0; t < count; ++t) reads.row[t] = rowOf(t), reads.tap[t] = taps.data() + 21 * t;
            std::vector<float> base(21 * 4), wide(base.size());
            fx::radialrows::sumBaseline(reads, centre ? rowOf(8) : nullptr, 0.125f, base.data(), 21);
            fx::radialrows::sumAvx2(reads, centre ? rowOf(8) : nullptr, 0.125f, wide.data(), 21);
            EXPECT_TRUE(same(base, wide)) << count << " reads, centre " << centre;
        }

    // Spin: runs that start outside the window, cross it, and end outside; steep and shallow lines.
    fx::radialrows::SpinRun run{};
    run.base = source.row(0);
    run.stride = source.row(1) - source.row(0);
    run.x0 = 0, run.y0 = 0, run.x1 = 23, run.y1 = 9;
    run.copies = 7;
    run.weight = 0.14285715f;
    for (int k = 0; k < 7; ++k) {
        const double t = (k / 6.0 - 0.5) * 1.3;
        run.u0[k] = -5.3 + k, run.du[k] = std::cos(t), run.v0[k] = 4.1 - 0.7 * k, run.dv[k] = std::sin(t);
    }
    // The AVX-512F build too where the processor has it.
    const auto spinBuildsAgree = [&](int n) {
        std::vector<float> base(std::size_t(n) * 4), wide(base.size()), widest(base.size());
        fx::radialrows::spinBaseline(run, base.data(), n);
        fx::radialrows::spinAvx2(run, wide.data(), n);
        if (!img::hasAvx512()) return same(base, wide);
        fx::radialrows::spinAvx512(run, widest.data(), n);
        return same(base, wide) && same(base, widest);
    };
    for (const int n : {3, 4, 13, 37}) {
        EXPECT_TRUE(spinBuildsAgree(n)) << n << " pixels";
    }

    // Spin: runs whose copies all read inside a larger source, or all but one.
    const Image large = makeImage({0, 0, 90, 30}, [](int x, int y) { return noisePixel(x, y, 8); });
    run.base = large.row(0);
    run.stride = large.row(1) - large.row(0);
    run.x1 = 90, run.y1 = 30;
    for (const double last : {9.7, -3.2})
        for (const int n : {4, 7, 9, 17, 64}) {
            for (int k = 0; k < 7; ++k) {
                const double t = (k / 6.0 - 0.5) * 0.2;
                run.u0[k] = 10.3 + 0.9 * k, run.du[k] = std::cos(t), run.v0[k] = 12.6 + 0.4 * k,
                run.dv[k] = std::sin(t);
            }
            run.v0[6] = last;
            EXPECT_TRUE(spinBuildsAgree(n)) << n << " pixels inside, last copy from row " << last;
        }
}

}  // namespace radial_blur_paths_tests
}  // namespace kavren
