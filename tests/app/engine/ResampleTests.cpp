/*
 * Checks that resample(), which maps a source through an inverse matrix from result pixel to
 * source position, gives what resampleReference(), a plain per-pixel loop, gives. It also checks
 * that on AVX2 processors resample() writes the same bits as resampleBaseline(). Cases are Mat3
 * maps built by inverseOf() or turned(). expectMatchesPlainLoop() compares the windows, then the
 * pixels in the window grown by one. The noise cases must match exactly, while the solid cases are
 * allowed 2e-6.
 */
#include "app/engine/Resample.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/CpuFeatures.h"
#include "tests/support/TestImages.h"

namespace kavren::img {
namespace resample_tests {

using test::imagesNear;
using test::makeImage;
using test::noisePixel;

// Result space to source space: x_src = a·x + c·y + tx, y_src = b·x + d·y + ty, with an optional
// perspective row (g, h, w).
Mat3 inverseOf(double a, double b, double c, double d, double tx, double ty, double g = 0, double h = 0, double w = 1) {
    // Row-major: the first row gives x_src, the second y_src, and the third the perspective
    // divisor. For example, "scale up by 2.3" has a = d = 1/2.3, so result x = 23 reads source x =
    // 23/2.3 − 0.37 = 9.63.
    return {a, c, tx, b, d, ty, g, h, w};
}

// Noise with transparent pixels along its edges, over an odd-sized window.
Image noisy() {
    return makeImage({-2, 1, 9, 8}, [](int x, int y) {
        // Clears the left column (x = -2) and the last row (y = 7, since the window ends at 8), so
        // transparent pixels meet the data's edges.
        if (x == -2 || y == 7) return Pixel{};
        return noisePixel(x, y, 3);
    });
}

struct Case {
    const char* name;
    Image source;
    Mat3 inverse;
    IRect window;
    double tolerance;  // 0: bit for bit
};

void expectMatchesPlainLoop(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extent is the window itself.
        const Rect extent = Rect::of(c.window);
        const Image fast = resample(c.source, c.inverse, extent, c.window);
        const Image plain = resampleReference(c.source, c.inverse, extent, c.window);
        ASSERT_EQ(fast.window(), plain.window());
        // Growing the window by one also compares the ring of pixels just outside it.
        EXPECT_TRUE(imagesNear(fast, plain, c.window.grown(1, 1), c.tolerance));
    }
}

TEST(Resample, FastPathsMatchThePlainLoop) {
    // A constant colour whose data covers only the window {-1, 0, 12, 9} of its larger extent.
    const Image solid = Image::constant({0.6f, 0.3f, 0.1f, 0.9f}, Rect::xywh(-3, -2, 23, 17), {-1, 0, 12, 9});
    const Image wide = Image::constant({1, 1, 1, 1}, Rect::xywh(0, 0, 40, 30));
    // In "perspective row 1 off 1", w = 1.0000001 makes the map barely projective. In "beyond the
    // horizon" the divisor −0.08x + 0.05y + 1 reaches zero inside the window, for example at
    // (12.5, 0). The tiled case uses a 297-pixel-wide noise source.
    const std::vector<Case> cases{
        {"scale up by 2.3, fractional offset",
         noisy(),
         inverseOf(1 / 2.3, 0, 0, 1 / 2.3, -0.37, 0.81),
         {-12, -6, 31, 27},
         0},
        {"scale down, mirrored in x", noisy(), inverseOf(-1.7, 0, 0, 0.6, 11.2, -0.4), {-5, -3, 14, 19}, 0},
        {"fractional move only", noisy(), inverseOf(1, 0, 0, 1, 0.25, -0.5), {-4, -1, 12, 10}, 0},
        {"perspective row 1 off 1", noisy(), inverseOf(0.8, 0, 0, 0.9, 0.3, 0.2, 0, 0, 1.0000001), {-4, -1, 12, 10}, 0},
        {"turned 30° and scaled, perspective",
         noisy(),
         inverseOf(0.75, 0.43, -0.43, 0.75, 2.2, -1.3, 0.004, -0.006),
         {-12, -12, 24, 24},
         0},
        {"sheared, mirrored, shrunk", noisy(), inverseOf(-2.5, 0.2, 0.9, 1.7, 6.3, -3.1), {-9, -7, 9, 11}, 0},
        {"a larger picture turned, in tiles",
         makeImage({0, 0, 297, 61}, [](int x, int y) { return noisePixel(x, y, 8); }),
         inverseOf(0.97, -0.17, 0.17, 0.97, 3.3, 20.6),
         {-20, -20, 300, 60},
         0},
        {"solid, fractional move", solid, inverseOf(1, 0, 0, 1, -0.3, 0.45), {-4, -3, 15, 12}, 2e-6},
        {"solid, turned 22.5°",
         solid,
         inverseOf(0.9238795, 0.3826834, -0.3826834, 0.9238795, 1.7, -2.1),
         {-8, -8, 20, 20},
         2e-6},
        {"solid, scaled by 0.85", solid, inverseOf(1 / 0.85, 0, 0, 1 / 0.85, 0.5, -0.5), {-4, -3, 15, 12}, 2e-6},
        {"solid, in perspective",
         solid,
         inverseOf(0.7, 0.1, -0.2, 1.1, 2.5, 0.5, 0.01, -0.02),
         {-10, -10, 30, 30},
         2e-6},
        {"solid beyond the horizon", solid, inverseOf(1, 0, 0, 1, 0, 0, -0.08, 0.05), {-10, -10, 30, 30}, 2e-6},
        {"a one-pixel solid, mirrored and sheared",
         Image::constant({0.2f, 0.4f, 0.8f, 1}, Rect::xywh(3, 2, 1, 1)),
         inverseOf(-0.45, 0.3, 0.2, 0.35, 4.1, 1.3),
         {-10, -10, 20, 20},
         2e-6},
        {"a solid turned 45° in steep perspective",
         solid,
         inverseOf(0.7, 0.7, -0.7, 0.7, 3, -4, 0.03, 0.04),
         {-20, -20, 40, 40},
         2e-6},
        {"a frame-sized solid, a third of a pixel off",
         wide,
         inverseOf(1, 0, 0, 1, 0.33, -0.67),
         {-1, -1, 41, 31},
         2e-6},
    };
    expectMatchesPlainLoop(cases);
}

// Turned by `degrees` about (cx, cy) and moved by (tx, ty), result space to source space.
Mat3 turned(double degrees, double cx, double cy, double tx, double ty, double scale = 1) {
    // Scales the rotation and chooses the translation so that result (cx, cy) reads source (cx +
    // tx, cy + ty): x_src = c·cx + s·cy + (cx − c·cx − s·cy + tx) = cx + tx. A scale above 1 steps
    // further through the source per result pixel and shrinks the picture; a scale below 1 grows
    // it.
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a) * scale, s = std::sin(a) * scale;
    return inverseOf(c, -s, s, c, cx - c * cx - s * cy + tx, cy + s * cx - c * cy + ty);
}

// Sources and maps that send the general path's vector runs to their edges: odd sizes, whole rows
// of pixels read at fractional positions, transparent borders, the window's own edges, huge and
// tiny finite values, one- and two-pixel sources.
std::vector<Case> turnedCases() {
    // A 53 × 37 window at an odd origin, with its outer ring cleared so transparency meets every
    // edge.
    const Image odd = makeImage({-7, 3, 46, 40}, [](int x, int y) {
        if (x == -7 || x == 45 || y == 3 || y == 39) return Pixel{};
        return noisePixel(x, y, 5);
    });
    const Image extremes = makeImage({0, 0, 23, 19}, [](int x, int y) {
        // Pixels whose x·y is a multiple of 5 cycle along the diagonals through about ±3e36 and
        // 1e-38, below float's smallest normal, with blue 1e-42. The rest is noise between ±1e30.
        const float big = (x + y) % 3 == 0 ? 3e36f : (x + y) % 3 == 1 ? -2.5e36f : 1e-38f;
        return (x * y) % 5 == 0 ? Pixel{big, -big, 1e-42f, 1} : noisePixel(x, y, 9, -1e30f, 1e30f);
    });
    // A single pixel at (4, -2), a two-pixel pair and a one-pixel-wide column, at small scales
    // (0.1, 0.05, 0.25), so each source pixel spreads over many result pixels.
    const Image pixel = makeImage({4, -2, 5, -1}, [](int, int) { return Pixel{0.3f, 0.5f, 0.7f, 0.9f}; });
    const Image pair = makeImage({0, 0, 2, 1}, [](int x, int) { return Pixel{float(x), 0.25f, 0.5f, 1}; });
    const Image column = makeImage({0, 0, 1, 33}, [](int, int y) { return noisePixel(0, y, 2); });
    return {
        {"odd source turned 10°, fractional offset", odd, turned(10, 19, 21, 0.37, -0.61), {-20, -10, 66, 60}, 0},
        {"odd source turned 30°", odd, turned(30, 19, 21, -0.5, 0.25), {-20, -10, 66, 60}, 0},
        {"odd source turned 45°, shrunk", odd, turned(45, 19, 21, 0.1, 0.9, 1.37), {-30, -20, 76, 70}, 0},
        {"odd source turned -135°, grown", odd, turned(-135, 19, 21, 3.3, -2.2, 0.41), {-40, -40, 90, 90}, 0},
        {"odd source turned 30° in perspective",
         odd,
         Mat3{0.86, -0.5, 4.1, 0.5, 0.86, -3.7, 0.0011, -0.0023, 1},
         {-20, -10, 66, 60},
         0},
        {"extreme values turned 30°", extremes, turned(30, 11, 9, 0.3, 0.2), {-8, -8, 32, 28}, 0},
        {"one pixel turned 10°, grown", pixel, turned(10, 4.5, -1.5, 0.2, 0.1, 0.1), {-6, -12, 16, 10}, 0},
        {"two pixels turned 45°, grown", pair, turned(45, 1, 0.5, 0, 0, 0.05), {-20, -20, 22, 22}, 0},
        {"a column turned 30°, grown", column, turned(30, 0.5, 16.5, 0.3, 0, 0.25), {-40, -30, 40, 70}, 0},
    };
}

TEST(Resample, TurnedSourcesMatchThePlainLoop) { expectMatchesPlainLoop(turnedCases()); }

// The AVX2 build of the inner runs does the baseline loop's operations lane by lane: the same bits,
// signs of zero included.
TEST(Resample, WideBuildGivesTheBaselineBits) {
    if (!hasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
    // Uses the turned cases, since they drive the vector runs to their edges.
    for (const Case& c : turnedCases()) {
        SCOPED_TRACE(c.name);
        const Rect extent = Rect::of(c.window);
        const Image wide = resample(c.source, c.inverse, extent, c.window);
        const Image baseline = resampleBaseline(c.source, c.inverse, extent, c.window);
        ASSERT_EQ(wide.window(), baseline.window());
        int differing = 0;
        // Each pixel is 16 bytes (four floats). memcmp compares bits, so 0 against -0 counts as a
        // difference, and each differing row adds one.
        for (int y = wide.window().y0; y < wide.window().y1; ++y)
            differing += std::memcmp(wide.row(y), baseline.row(y), std::size_t(wide.window().width()) * 16) != 0;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace resample_tests
}  // namespace kavren::img
