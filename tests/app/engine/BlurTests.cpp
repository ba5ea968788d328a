/*
 * Tests the Gaussian and directional blurs against their slow reference versions, and the
 * instruction-set builds of their kernels against each other. clampedGaussianBlur is checked for
 * its no-op cases and its direct path, exact to 2e-6 at sigmas up to kDirectBlurLimit. It is also
 * checked on the sigmas 3.2 to 20 that the test names the recursive path, where it must be close
 * to 4e-3. Further checks cover extents, regions and huge radii. The lower-level tests call
 * recursive::run and the taps kernels directly and require baseline, AVX2 and AVX-512 results to
 * match bit for bit, skipping builds the processor lacks. directionalBlur is compared with
 * directionalBlurReference over many angles and radii.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "app/engine/CpuFeatures.h"
#include "app/engine/DirectionalBlur.h"
#include "app/engine/GaussianBlur.h"
#include "app/engine/GaussianTaps.h"
#include "app/engine/Geometry.h"
#include "app/engine/RecursiveGaussian.h"
#include "tests/support/TestImages.h"

namespace kavren::img {
namespace blur_tests {

using namespace test;

Image noise(const IRect& w, const Rect& extent = Rect::null()) {
    // Every call gives the same pattern for the same window, since noisePixel gets only the
    // coordinates and a fixed 3.
    return makeImage(
        w, [](int x, int y) { return noisePixel(x, y, 3); }, extent);
}

// Hard edges are the worst case for an approximate kernel: an opaque square on transparency.
Image square(const IRect& w, const IRect& inside) {
    // Squares of opaque colour in transparency: the worst case for an approximate kernel, because
    // edges are hard.
    return makeImage(w, [&](int x, int y) { return inside.contains(x, y) ? Pixel{1, 0.5f, 0.25f, 1} : Pixel{}; });
}

TEST(GaussianBlur, NoRadiusReturnsTheSameImage) {
    const Image im = noise({0, 0, 5, 5});
    // Zero, negative and NaN sigmas all mean no blur, and the same image must come back.
    for (const double s : {0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(clampedGaussianBlur(im, s).isSameImage(im));
    }
    // A constant over the whole plane is unchanged by any blur, so even sigma 40 returns it as it
    // is.
    const Image everywhere = Image::constant({1, 0, 0, 1}, Rect::infinite());
    EXPECT_TRUE(clampedGaussianBlur(everywhere, 40).isSameImage(everywhere));
}

TEST(GaussianBlur, DirectPathMatchesTheDefinition) {
    // kDirectBlurLimit is included so that the largest sigma on the direct path is tested too.
    for (const double sigma : {0.3, 1.0, 1.7, kDirectBlurLimit}) {
        SCOPED_TRACE(sigma);
        const Image im = noise({-3, 2, 9, 9}, Rect{-3, 2, 9, 9});
        EXPECT_TRUE(imagesNear(clampedGaussianBlur(im, sigma), gaussianBlurReference(im, sigma), im.pixels(), 2e-6));
    }
}

TEST(GaussianBlur, DirectPathMatchesTheDefinitionAcrossStrips) {
    // Tall and wide (several strips of columns and a ragged last one), with transparent rows and
    // columns inside a larger extent and regions that start mid-image, so strips meet, clamp at the
    // edges and begin past the work's first row and column.
    struct Row {
        const char* name;
        Image image;
        double sigma;
        Rect region;
    };
    // tall is 11 columns by 155 rows, and padded has data inside a wider and taller extent. wide
    // has 136 columns by 37 rows inside a 150.5 by 45 extent, leaving a transparent border.
    const Image tall = noise({-2, -5, 9, 150}, Rect{-2, -5, 9, 150});
    const Image padded = noise({0, 10, 7, 140}, Rect{-3, 0, 10, 160});
    const Image wide = noise({5, 3, 141, 40}, Rect{0, 0, 150.5, 45});
    const std::vector<Row> rows{
        {"tall, whole", tall, 2.0, Rect::infinite()},
        {"tall, a region from row 71", tall, 1.3, Rect{-2, 71, 9, 150}},
        {"content inside a larger extent", padded, kDirectBlurLimit, Rect::infinite()},
        {"wide, in a transparent border", wide, 2.0, Rect::infinite()},
        {"wide, a region from column 70", wide, 1.3, Rect{70.5, 2, 149, 30}},
        {"wide, a region at the right edge", wide, kDirectBlurLimit, Rect{77, 0, 150.5, 45}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Image fast = clampedGaussianBlur(r.image, r.sigma, r.region);
        // The reference is blurred whole and then cropped, so a region's result must equal the
        // same part of the full blur.
        const Image want = crop(gaussianBlurReference(r.image, r.sigma), r.region);
        // Compared only where the region meets the image's extent, which are the pixels both
        // results hold.
        EXPECT_TRUE(imagesNear(fast, want, pixelsOf(r.region.intersected(r.image.extent())), 2e-6));
    }
}

TEST(GaussianBlur, RecursivePathStaysCloseToTheDefinition) {
    struct Row {
        const char* name;
        Image image;
    };
    const std::vector<Row> rows{
        {"noise", noise({0, 0, 40, 33})},
        {"hard square", square({0, 0, 48, 40}, {12, 10, 30, 26})},
        {"content touching the edge", square({0, 0, 40, 40}, {0, 0, 8, 40})},
    };
    for (const Row& r : rows)
        for (const double sigma : {3.2, 5.0, 9.5, 20.0}) {
            SCOPED_TRACE(std::string(r.name) + " at sigma " + std::to_string(sigma));
            // A looser 4e-3 than the direct path's 2e-6, for the approximate kernel, including the
            // hard square and content touching the edge.
            EXPECT_TRUE(imagesNear(clampedGaussianBlur(r.image, sigma), gaussianBlurReference(r.image, sigma),
                                   r.image.pixels(), 4e-3));
        }
}

TEST(GaussianBlur, ResultKeepsTheExtentAndHasNoDarkFringe) {
    // A constant whose extent begins at 0.25 and ends at 16.5, materialised over whole pixel
    // columns 0 to 17.
    const Image solid = materialize(Image::constant({0.2f, 0.6f, 0.9f, 1}, {0.25, 0, 16.5, 12}), {0, 0, 17, 12});
    for (const double sigma : {1.5, 10.0, 300.0}) {
        SCOPED_TRACE(sigma);
        const Image out = clampedGaussianBlur(solid, sigma);
        EXPECT_EQ(out.extent(), solid.extent());
        // Held to the unblurred image within 2e-5 at every sigma, including 300, far wider than
        // the image.
        EXPECT_TRUE(imagesNear(out, solid, solid.pixels(), 2e-5));  // no darkening, only rounding
        // Column −1 lies outside the extent, so the blur must not spread anything there.
        EXPECT_EQ(out.at(-1, 0), Pixel{});
    }
}

TEST(GaussianBlur, ContentInsideALargerExtentSpreadsOnlyWithinIt) {
    // A padded layer: content in the middle, transparent border, as the renderer makes them.
    const Image padded = square({10, 10, 20, 20}, {10, 10, 20, 20}).withExtent(Rect::xywh(0, 0, 30, 30));
    for (const double sigma : {2.0, 4.0}) {
        SCOPED_TRACE(sigma);
        const Image out = clampedGaussianBlur(padded, sigma);
        EXPECT_EQ(out.extent(), padded.extent());
        EXPECT_TRUE(imagesNear(out, gaussianBlurReference(padded, sigma), padded.pixels(), 4e-3));
    }
}

TEST(GaussianBlur, RegionComputesOnlyItsPart) {
    const Image im = noise({0, 0, 40, 30});
    for (const double sigma : {2.0, 6.0}) {
        SCOPED_TRACE(sigma);
        // The result's extent must be exactly the region, and its pixels must agree within 1e-4
        // with the same part of the whole image's blur.
        const Rect region = Rect::xywh(11, 7, 9, 6);
        const Image part = clampedGaussianBlur(im, sigma, region);
        EXPECT_EQ(part.extent(), region);
        EXPECT_TRUE(imagesNear(part, clampedGaussianBlur(im, sigma), pixelsOf(region), 1e-4));
    }
}

// The 12 by 9 image has a diagonal of √(144 + 81) = 15. Sigma 1e9 must therefore give the result
// of sigma 15 to within 1e-6.
TEST(GaussianBlur, HugeRadiiAreHeldToTheDiagonal) {
    const Image im = noise({0, 0, 12, 9});
    const Image capped = clampedGaussianBlur(im, 1e9);
    EXPECT_TRUE(imagesNear(capped, clampedGaussianBlur(im, 15.0), im.pixels(), 1e-6));
}

TEST(GaussianBlur, BothInstructionSetBuildsGiveIdenticalResults) {
    if (!hasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
    // Eight interleaved pixels per sample and single pixels, float and double state.
    constexpr int n = 37;
    std::vector<float> in(std::size_t(n) * 8 * 4);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = noisePixel(int(i), 5, 9).r;
    for (const double sigma : {3.5, 40.0, 700.0})
        for (const int pixels : {1, 8}) {
            SCOPED_TRACE(std::to_string(sigma) + " sigma, " + std::to_string(pixels) + " pixels");
            const recursive::Coefficients f(sigma);
            // a and b start at different fill values, so any sample one build leaves unwritten
            // shows as a mismatch.
            std::vector<float> a(std::size_t(n) * 8 * 4, -1), b(a.size(), -2);
            // Sigmas above kFloatStateLimit set the wide flag, which this test treats as double
            // state. The three sigmas are chosen to reach both float and double state.
            const bool wide = sigma > recursive::kFloatStateLimit;
            // Run over n samples, writing n − 5 of them starting from sample 3. Only that many
            // floats are compared below.
            recursive::runBaseline(f, {in.data(), pixels * 4, a.data(), pixels * 4, n, 3, n - 5, pixels, wide});
            recursive::runAvx2(f, {in.data(), pixels * 4, b.data(), pixels * 4, n, 3, n - 5, pixels, wide});
            for (std::size_t i = 0; i < std::size_t(n - 5) * pixels * 4; ++i) ASSERT_EQ(a[i], b[i]) << i;
            // The AVX-512 build is checked only when the processor has it; the AVX2 comparison
            // above has already run.
            if (!hasAvx512()) continue;
            std::fill(b.begin(), b.end(), -3.0f);
            recursive::runAvx512(f, {in.data(), pixels * 4, b.data(), pixels * 4, n, 3, n - 5, pixels, wide});
            for (std::size_t i = 0; i < std::size_t(n - 5) * pixels * 4; ++i) ASSERT_EQ(a[i], b[i]) << "AVX-512 " << i;
        }
}

// Two runs must give exactly equal results. One reads a buffer with zeros written outside the
// data. The other sets dataBegin and dataEnd and is handed only the data span. The rows place that
// span before, around, inside and after the wanted samples, and include an empty span.
TEST(GaussianBlur, RecursionTakesZerosOutsideTheDataWithoutReadingThem) {
    // The same run with its zeros written out and with them left to the recursion: equal values,
    // whether the data starts before, inside or after the wanted samples.
    struct Row {
        const char* name;
        int dataBegin, dataEnd, first, count;
    };
    constexpr int n = 41;
    const std::vector<Row> rows{
        {"zeros both sides", 6, 30, 3, 35},
        {"data from the start", 0, 25, 2, 36},
        {"data to the end", 9, n, 0, n},
        {"wanted samples inside the data", 4, 37, 10, 20},
        {"wanted samples before the data", 30, 38, 1, 20},
        {"wanted samples after the data", 2, 9, 15, 26},
        {"a single sample of data", 20, 21, 5, 30},
        {"no data", 12, 12, 0, n},
    };
    std::vector<float> in(std::size_t(n) * 8 * 4);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = noisePixel(int(i), 7, 2, -1.0f, 3.0f).r;
    for (const Row& row : rows)
        for (const double sigma : {3.5, 40.0, 700.0})
            for (const int pixels : {1, 8}) {
                SCOPED_TRACE(std::string(row.name) + ", sigma " + std::to_string(sigma) + ", " +
                             std::to_string(pixels) + " pixels");
                const recursive::Coefficients f(sigma);
                const bool wide = sigma > recursive::kFloatStateLimit;
                const std::ptrdiff_t step = pixels * 4;
                std::vector<float> padded(in.size(), 0.0f);
                for (int i = row.dataBegin; i < row.dataEnd; ++i)
                    std::copy_n(in.begin() + i * step, step, padded.begin() + i * step);
                std::vector<float> want(std::size_t(row.count) * step, -1), got(want.size(), -2);
                recursive::run(f, {padded.data(), step, want.data(), step, n, row.first, row.count, pixels, wide});
                recursive::Run skipping{
                    in.data() + row.dataBegin * step, step, got.data(), step, n, row.first, row.count, pixels, wide};
                skipping.dataBegin = row.dataBegin;
                skipping.dataEnd = row.dataEnd;
                recursive::run(f, skipping);
                for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << i;
            }
}

TEST(GaussianBlur, DirectTapsMatchThePlainLoopToTheBit) {
    // Runs of odd pixel counts (so the wide build has a ragged end) and every small radius.
    constexpr int pixels = 23, margin = 13;
    std::vector<float> in(std::size_t(pixels + 2 * margin) * 4);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = noisePixel(int(i), 2, 4, -0.5f, 2.0f).r;
    const float* centre = in.data() + 4 * margin;
    for (const int r : {1, 2, 5, 8, taps::kMaxRowRadius}) {
        SCOPED_TRACE(r);
        std::vector<float> w(std::size_t(r) + 1);
        // Weights 1/(2k + 3) differ for each tap, so a tap applied to the wrong neighbour changes
        // the sum.
        for (int k = 0; k <= r; ++k) w[std::size_t(k)] = 1.0f / float(2 * k + 3);
        std::vector<const float*> below(std::size_t(r) + 1), above(std::size_t(r) + 1);
        // below[k] and above[k] point k pixels, or 4k floats, to either side of centre. The margin
        // of 13 pixels keeps them inside in.
        for (int k = 1; k <= r; ++k) below[std::size_t(k)] = centre - 4 * k, above[std::size_t(k)] = centre + 4 * k;
        // Lengths of 1, 3, 11 and 23 pixels, so a wide build gets a ragged end of several sizes.
        for (const std::size_t floats : {std::size_t{4}, std::size_t{12}, std::size_t{44}, std::size_t(pixels) * 4}) {
            std::vector<float> want(floats, -1), got(floats, -2);
            const taps::Run plain{centre, below.data(), above.data(), want.data(), floats, w.data(), r};
            taps::applyReference(plain);
            taps::Run run = plain;
            run.out = got.data();
            taps::applyBaseline(run);
            // EXPECT_EQ on whole vectors: every float must match the reference loop bit for bit.
            EXPECT_EQ(got, want) << "baseline, " << floats << " floats";
            if (hasAvx2()) {
                std::fill(got.begin(), got.end(), -3.0f);
                taps::applyAvx2(run);
                EXPECT_EQ(got, want) << "AVX2, " << floats << " floats";
            }
            if (hasAvx512()) {
                std::fill(got.begin(), got.end(), -4.0f);
                taps::applyAvx512(run);
                EXPECT_EQ(got, want) << "AVX-512, " << floats << " floats";
            }
            // The neighbours are the pixels to either side: the row pass's own kernels apply.
            struct Build {
                const char* name;
                bool runs;
                void (*alongRow)(const float*, float*, std::size_t, const float*, int);
            };
            for (const Build& b : {Build{"baseline", true, taps::applyAlongRowBaseline},
                                   Build{"AVX2", hasAvx2(), taps::applyAlongRowAvx2},
                                   Build{"AVX-512", hasAvx512(), taps::applyAlongRowAvx512}}) {
                if (!b.runs) continue;
                std::fill(got.begin(), got.end(), -5.0f);
                // The along-row kernels get only the centre pointer and must find the neighbours
                // 4k floats away themselves. They must give exactly what the explicit pointers
                // gave.
                b.alongRow(centre, got.data(), floats, w.data(), r);
                EXPECT_EQ(got, want) << b.name << " along a row, " << floats << " floats";
            }
        }
    }
}

// Runs side by side (successive rows down a plane) get what each gets alone, in every build.
TEST(GaussianBlur, DirectTapsOverSeveralRunsMatchOneAtATime) {
    // Several runs in one call must give exactly what each run gives alone. Each run here is one
    // row of a plane, and its neighbours are the rows above and below it.
    constexpr int floats = 44, rows = 30;
    std::vector<float> plane(std::size_t(floats) * rows);
    for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = noisePixel(int(i), 3, 4, -0.5f, 2.0f).r;
    // y is clamped to the plane, so neighbours past its edges repeat the edge row. With y0 = 3 and
    // r = 8, the first run's lowest neighbour is y = −5, which reads row 0.
    const auto row = [&](int y) { return plane.data() + std::size_t(std::clamp(y, 0, rows - 1)) * floats; };
    for (const int r : {1, 8}) {
        SCOPED_TRACE(r);
        std::vector<float> w(std::size_t(r) + 1);
        for (int k = 0; k <= r; ++k) w[std::size_t(k)] = 1.0f / float(2 * k + 3);
        constexpr int n = 5, y0 = 3;
        std::vector<std::vector<const float*>> below(n), above(n);
        std::vector<float> want(std::size_t(floats) * n, -1);
        std::vector<taps::Run> runs;
        for (int i = 0; i < n; ++i) {
            below[std::size_t(i)].resize(std::size_t(r) + 1), above[std::size_t(i)].resize(std::size_t(r) + 1);
            for (int k = 1; k <= r; ++k)
                below[std::size_t(i)][std::size_t(k)] = row(y0 + i - k),
                above[std::size_t(i)][std::size_t(k)] = row(y0 + i + k);
            // Each run writes its own slice of want, floats apart, and is filled by the reference
            // loop at once.
            runs.push_back({row(y0 + i), below[std::size_t(i)].data(), above[std::size_t(i)].data(),
                            want.data() + i * floats, floats, w.data(), r});
            taps::applyReference(runs.back());
        }
        struct Build {
            const char* name;
            bool runs;
            void (*apply)(const taps::Run*, int);
        };
        for (const Build& b :
             {Build{"baseline", true, taps::applyRunsBaseline}, Build{"AVX2", hasAvx2(), taps::applyRunsAvx2},
              Build{"AVX-512", hasAvx512(), taps::applyRunsAvx512}}) {
            if (!b.runs) continue;
            std::vector<float> got(want.size(), -2);
            // The same run descriptions with their outputs moved to got, so each build starts from
            // the inputs that filled want.
            std::vector<taps::Run> into = runs;
            for (int i = 0; i < n; ++i) into[std::size_t(i)].out = got.data() + i * floats;
            b.apply(into.data(), n);
            EXPECT_EQ(got, want) << b.name;
        }
    }
}

TEST(DirectionalBlur, NoRadiusReturnsTheSameImage) {
    const Image im = noise({0, 0, 5, 5});
    // Zero, negative and NaN radii, as well as a NaN angle, all return the same image.
    for (const double r : {0.0, -1.0, std::nan("")}) EXPECT_TRUE(directionalBlur(im, r, 0.3).isSameImage(im));
    EXPECT_TRUE(directionalBlur(im, 4, std::nan("")).isSameImage(im));
    const Image everywhere = Image::constant({0, 1, 0, 1}, Rect::infinite());
    // A constant over the whole plane stays the same under any smear, so it comes back as it is.
    EXPECT_TRUE(directionalBlur(everywhere, 30, 0.4).isSameImage(everywhere));
}

TEST(DirectionalBlur, ADotSmearsIntoAnEvenLine) {
    const Image dot = makeImage({0, 0, 1, 1}, [](int, int) {
                          return Pixel{1, 1, 1, 1};
                      }).withExtent(Rect::xywh(-5, -5, 11, 11));
    // Each pixel takes the mean over a segment of length 4 of the dot's bilinear tent (area 1).
    const float want[] = {0, 0.125f, 0.25f, 0.25f, 0.25f, 0.125f, 0};
    // At 0 and π the smear runs along x, and at π/2 along y. Seven samples across the line are
    // checked, and the row or column beside the line must stay empty.
    for (const double angle : {0.0, std::numbers::pi / 2, std::numbers::pi}) {
        SCOPED_TRACE(angle);
        const Image out = directionalBlur(dot, 2.0, angle);
        // Picks the axis the smear follows; the cosine of π/2 is not exactly zero, so the angle is
        // not compared with π/2.
        const bool vertical = std::fabs(std::sin(angle)) > 0.5;
        for (int k = -3; k <= 3; ++k) {
            const Pixel p = vertical ? out.at(0, k) : out.at(k, 0);
            EXPECT_NEAR(p.a, want[k + 3], 1e-6) << k;
            EXPECT_EQ(vertical ? out.at(1, k) : out.at(k, 1), Pixel{}) << k;
        }
    }
}

TEST(DirectionalBlur, ShortSmearsMatchTheDefinitionAtAnyAngle) {
    const Image im = noise({0, 0, 14, 11});
    for (const double deg : {0.0, 17.0, 45.0, 60.0, 90.0, 135.0, 200.0, 290.0})
        for (const double r : {0.6, 3.0, 7.5}) {
            SCOPED_TRACE(std::to_string(deg) + " degrees, radius " + std::to_string(r));
            const double a = deg * std::numbers::pi / 180;
            const Image fast = directionalBlur(im, r, a), ref = directionalBlurReference(im, r, a);
            // Extent and window must match the reference exactly, and the pixels must agree within
            // the window.
            EXPECT_EQ(fast.extent(), ref.extent());
            EXPECT_EQ(fast.window(), ref.window());
            EXPECT_TRUE(imagesNear(fast, ref, ref.window(), 3e-4));  // the reference's own step error
        }
}

TEST(DirectionalBlur, LongSmearsStayCloseToTheDefinition) {
    // Long smears blend neighbouring lines, which softens across the smear a little: close on
    // smooth pictures, looser on pixel noise, exact where the smear follows an axis.
    const Image im = noise({0, 0, 40, 32});
    // A square softened at sigma 1.5 serves as the smooth picture. The noise image is the rough
    // one.
    const Image soft = clampedGaussianBlur(square({0, 0, 40, 32}, {10, 8, 28, 22}), 1.5);
    struct Row {
        double degrees, radius, smoothTolerance, noiseTolerance;
    };
    // Angles along an axis (0, 90 and 180 degrees) are held to 3e-4 on both pictures. Other angles
    // allow 6e-3 on the smooth picture and 0.1 on noise.
    const std::vector<Row> rows{
        {0, 14, 3e-4, 3e-4}, {90, 25, 3e-4, 3e-4}, {180, 30, 3e-4, 3e-4}, {17, 14, 6e-3, 0.1},  {45, 25, 6e-3, 0.1},
        {60, 14, 6e-3, 0.1}, {135, 25, 6e-3, 0.1}, {200, 14, 6e-3, 0.1},  {290, 25, 6e-3, 0.1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.degrees) + " degrees, radius " + std::to_string(r.radius));
        const double a = r.degrees * std::numbers::pi / 180;
        const Image smooth = directionalBlurReference(soft, r.radius, a);
        EXPECT_TRUE(imagesNear(directionalBlur(soft, r.radius, a), smooth, smooth.window(), r.smoothTolerance));
        const Image noisy = directionalBlurReference(im, r.radius, a);
        EXPECT_TRUE(imagesNear(directionalBlur(im, r.radius, a), noisy, noisy.window(), r.noiseTolerance));
    }
}

TEST(DirectionalBlur, KeepsFlatAreasFlatAndGrowsTheExtentByTheSmear) {
    const Image solid = materialize(Image::constant({0.3f, 0.3f, 0.3f, 1}, Rect::xywh(0, 0, 40, 40)), {0, 0, 40, 40});
    const Image out = directionalBlur(solid, 5, 0.5);
    // The extent grows by the smear's projection on each axis. x0 moves to −5·cos 0.5 ≈ −4.39 and
    // y1 to 40 + 5·sin 0.5 ≈ 42.40.
    EXPECT_NEAR(out.extent().x0, -5 * std::cos(0.5), 1e-12);
    EXPECT_NEAR(out.extent().y1, 40 + 5 * std::sin(0.5), 1e-12);
    // A pixel at the centre is farther than the radius 5 from any edge, so it averages only the
    // flat colour and must stay 0.3.
    EXPECT_TRUE(pixelNear(out.at(20, 20), {0.3f, 0.3f, 0.3f, 1}, 1e-5));
}

}  // namespace blur_tests
}  // namespace kavren::img
