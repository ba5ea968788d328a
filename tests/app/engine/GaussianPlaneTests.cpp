#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/GaussianBlur.h"
#include "app/engine/GaussianPlane.h"
#include "tests/support/TestImages.h"

namespace kavren::img {
namespace gaussian_plane_tests {

using namespace test;

// A plane with a stride wider than it needs, its spare floats holding a value far from the plane's
// so that any leak into the plane shows.
struct TestPlane {
    int width, height;
    std::ptrdiff_t stride;
    std::vector<float> floats;

    TestPlane(int w, int h, float (*value)(int, int))
        : width(w), height(h), stride((w + 3) / 4 * 4 + 3), floats(std::size_t(stride) * std::size_t(h), 50.0f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) floats[std::size_t(y * stride + x)] = value(x, y);
    }
    FloatPlane plane() { return {floats.data(), width, height, stride}; }
    float at(int x, int y) const { return floats[std::size_t(y * stride + x)]; }
    // The same values as a grey picture, for the four-channel blur.
    Image grey() const {
        return makeImage({0, 0, width, height}, [&](int x, int y) {
            const float v = at(x, y);
            return Pixel{v, v, v, v};
        });
    }
};

float noise(int x, int y) { return noisePixel(x, y, 5).a; }
// A hard-edged block: the worst case for the recursion, with an edge on the plane's border.
float block(int x, int y) { return x < 9 && y >= 2 ? 1.0f : 0.0f; }

TEST(GaussianPlane, MatchesTheFourChannelBlurOfAGreyPicture) {
    struct Row {
        const char* name;
        int width, height;
        float (*value)(int, int);
    };
    // Widths off a multiple of four, heights below, at and past the 32 rows of a recursive group.
    const std::vector<Row> rows{
        {"one pixel", 1, 1, noise}, {"a short row", 7, 1, noise},    {"a tall column", 1, 45, noise},
        {"ragged", 13, 5, noise},   {"past a group", 38, 33, noise}, {"wide", 75, 9, noise},
        {"block", 21, 70, block},
    };
    for (const Row& r : rows)
        for (const double sigma : {0.3, 1.3, kDirectBlurLimit, 3.2, 7.5, 25.0, 1000.0}) {
            SCOPED_TRACE(std::string(r.name) + " at sigma " + std::to_string(sigma));
            TestPlane t(r.width, r.height, r.value);
            const Image want = clampedGaussianBlur(t.grey(), sigma);
            clampedGaussianBlur(t.plane(), sigma);
            const Image got = t.grey();
            EXPECT_TRUE(imagesNear(got, want, got.pixels(), 2e-6));
            for (int y = 0; y < r.height; ++y)
                for (std::ptrdiff_t x = t.plane().paddedWidth(); x < t.stride; ++x)
                    ASSERT_EQ(t.floats[std::size_t(y * t.stride + x)], 50.0f) << "past the padding";
        }
}

// A caller that blurs the columns as it reads the rows gets, to the bit, what the in-place pass
// leaves, in batches of any size; a σ the recursion takes is blurred whole instead.
TEST(GaussianPlane, ColumnsLeftToTheReaderGiveTheInPlaceRows) {
    struct Row {
        const char* name;
        int width, height;
        float (*value)(int, int);
    };
    const std::vector<Row> rows{{"one pixel", 1, 1, noise},
                                {"a tall column", 1, 45, noise},
                                {"ragged", 13, 5, noise},
                                {"block", 21, 70, block}};
    for (const Row& r : rows)
        for (const double sigma : {0.3, 1.3, kDirectBlurLimit, 7.5})
            for (const int batch : {1, 3, DeferredColumns::kMaxRows}) {
                SCOPED_TRACE(std::string(r.name) + " at sigma " + std::to_string(sigma) + " in batches of " +
                             std::to_string(batch));
                TestPlane whole(r.width, r.height, r.value), left(r.width, r.height, r.value);
                const TestPlane source(r.width, r.height, r.value);
                clampedGaussianBlur(whole.plane(), sigma);
                const FloatPlane plane = left.plane();
                const DeferredColumns columns = clampedGaussianBlurRows(plane, sigma, [&](int y, float* out) {
                    std::copy_n(source.floats.begin() + y * source.stride, r.width, out);
                });
                // σ is held to the plane's diagonal first, as the whole blur holds it.
                EXPECT_EQ(columns.pending(), std::min(sigma, std::hypot(r.width, r.height)) <= kDirectBlurLimit);
                const int padded = plane.paddedWidth();
                for (int y = 0; y < r.height; y += batch) {
                    const int n = std::min(batch, r.height - y);
                    std::vector<float> got(std::size_t(n * padded), -7.0f);
                    std::vector<float*> out;
                    for (int i = 0; i < n; ++i) out.push_back(got.data() + i * padded);
                    if (columns.pending())
                        columns.rows(plane, y, n, out.data());
                    else
                        for (int i = 0; i < n; ++i) std::copy_n(plane.row(y + i), padded, out[std::size_t(i)]);
                    for (int i = 0; i < n; ++i)
                        for (int x = 0; x < padded; ++x)
                            ASSERT_EQ(got[std::size_t(i * padded + x)],
                                      whole.floats[std::size_t((y + i) * whole.stride + x)])
                                << "row " << y + i << ", float " << x;
                }
            }
}

TEST(GaussianPlane, NoRadiusLeavesThePlane) {
    for (const double sigma : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(sigma);
        TestPlane t(6, 4, noise);
        const std::vector<float> before = t.floats;
        clampedGaussianBlur(t.plane(), sigma);
        EXPECT_EQ(t.floats, before);
    }
}

}  // namespace gaussian_plane_tests
}  // namespace kavren::img
