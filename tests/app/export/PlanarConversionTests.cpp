#include "app/export/PlanarConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/Srgb.h"
#include "app/media/FrameConverter.h"

namespace kavren {
namespace planar_conversion_tests {

using PixelAt = std::function<img::Pixel(int x, int y)>;

// A width × height frame whose pixels inside `window` come from `at`, transparent outside it.
img::Image frameOf(int width, int height, const img::IRect& window, const PixelAt& at) {
    img::ImageWriter writer(window, img::Rect::xywh(0, 0, width, height));
    for (int y = window.y0; y < window.y1; ++y)
        for (int x = window.x0; x < window.x1; ++x) {
            const img::Pixel p = at(x, y);
            float* px = writer.row(y) + std::ptrdiff_t(x - window.x0) * 4;
            px[0] = p.r, px[1] = p.g, px[2] = p.b, px[3] = p.a;
        }
    return std::move(writer).finish();
}

// Smooth colour, opaque: chroma filters of any shape agree on it.
img::Pixel smooth(int x, int y) { return {float(x) / 160.0f, float(y) / 80.0f, 0.35f, 1.0f}; }

// Extreme but finite colours over every kind of alpha, changing from pixel to pixel.
img::Pixel awkward(int x, int y) {
    static const float colours[] = {0.0f, 1.0f, 0.5f, 1e30f, -1e30f, 1e-30f, 2.5f, -0.3f, 0.002f, 0.9999f};
    static const float alphas[] = {1.0f, 0.0f, 0.5f, 1e-6f, 0.999f, 1.0f, 0.25f};
    const int i = x * 7 + y * 13;
    const float a = alphas[(x + 3 * y) % 7];
    return {colours[i % 10] * a, colours[(i / 3 + 1) % 10] * a, colours[(i / 7 + 4) % 10] * a, a};
}

struct Picture {
    std::vector<std::vector<std::uint8_t>> planes;  // rows packed, as FrameConverter::convertToPlanes gives them
    media::PicturePlanes view;
    int wordBytes = 1;

    int at(int plane, std::size_t i) const {
        const std::vector<std::uint8_t>& p = planes[std::size_t(plane)];
        return wordBytes == 1 ? p[i] : p[2 * i] | p[2 * i + 1] << 8;
    }
    std::size_t samples(int plane) const { return planes[std::size_t(plane)].size() / std::size_t(wordBytes); }
};

Picture pictureFor(media::MovieCodec codec, PlanarLayout layout, int width, int height) {
    const QSize coded = media::codedSize(codec, width, height);
    Picture p;
    p.wordBytes = layout == PlanarLayout::yuv422p10 ? 2 : 1;
    p.view.width = coded.width();
    p.view.height = coded.height();
    const int chromaRows = layout == PlanarLayout::yuv420p ? coded.height() / 2 : coded.height();
    for (int plane = 0; plane < 3; ++plane) {
        const int columns = plane == 0 ? coded.width() : coded.width() / 2;
        const int rows = plane == 0 ? coded.height() : chromaRows;
        p.view.stride[plane] = std::ptrdiff_t(columns) * p.wordBytes;
        p.planes.emplace_back(std::size_t(p.view.stride[plane]) * std::size_t(rows), 0xEE);
    }
    for (int plane = 0; plane < 3; ++plane) p.view.data[plane] = p.planes[std::size_t(plane)].data();
    return p;
}

// The existing path: 8-bit premultiplied BGRA, then swscale on one thread.
Picture throughBgra(media::MovieCodec codec, PlanarLayout layout, const img::Image& frame, int width, int height) {
    std::vector<std::uint8_t> bgra(std::size_t(width) * std::size_t(height) * 4);
    img::toBgra8(frame, img::IRect{0, 0, width, height}, bgra.data(), std::ptrdiff_t{width} * 4);
    media::FrameConverter converter(codec, width, height, 1);
    Picture p = pictureFor(codec, layout, width, height);
    p.planes = converter.convertToPlanes(bgra.data(), std::ptrdiff_t{width} * 4);
    return p;
}

// The largest difference between two pictures' samples in each plane.
std::vector<int> largestDifference(const Picture& a, const Picture& b) {
    std::vector<int> most;
    for (int plane = 0; plane < 3; ++plane) {
        EXPECT_EQ(a.samples(plane), b.samples(plane));
        int m = 0;
        for (std::size_t i = 0; i < std::min(a.samples(plane), b.samples(plane)); ++i)
            m = std::max(m, std::abs(a.at(plane, i) - b.at(plane, i)));
        most.push_back(m);
    }
    return most;
}

struct Codec {
    const char* name;
    media::MovieCodec codec;
};
const std::vector<Codec> kCodecs = {{"H.264", media::MovieCodec::h264},
                                    {"HEVC", media::MovieCodec::hevc},
                                    {"ProRes 422", media::MovieCodec::prores422},
                                    {"ProRes 422 HQ", media::MovieCodec::prores422HQ}};

struct Case {
    const char* name;
    int width, height;
    img::IRect window;
    PixelAt at;
    bool smooth = false;
};
const std::vector<Case> kCases = {
    {"one pixel", 1, 1, {0, 0, 1, 1}, awkward},
    {"odd sides, transparent border", 13, 7, {1, 1, 12, 6}, awkward},
    {"below HEVC's smallest picture", 5, 3, {0, 0, 5, 3}, awkward},
    {"odd wide frame, window off one corner", 161, 97, {3, 0, 161, 90}, awkward},
    {"smooth colour", 130, 66, {0, 0, 130, 66}, smooth, true},
};

TEST(PlanarConversion, TheFastPassMatchesThePlainFormulaWithinOneCode) {
    for (const Codec& codec : kCodecs)
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(codec.name) + ", " + c.name);
            const PlanarLayout layout = *planarLayout(codec.codec);
            const img::Image frame = frameOf(c.width, c.height, c.window, c.at);
            Picture fast = pictureFor(codec.codec, layout, c.width, c.height);
            Picture plain = pictureFor(codec.codec, layout, c.width, c.height);
            convertToPlanar(frame, c.width, c.height, layout, fast.view);
            convertToPlanarReference(frame, c.width, c.height, layout, plain.view);
            for (const int d : largestDifference(fast, plain)) EXPECT_LE(d, 1);
        }
}

// Luma differs from the 8-bit path by its rounding to 8 bits only: within one 8-bit code (three
// 10-bit ones). Chroma differs by the filter as well: a code or two on smooth colour (across hard
// edges 4:2:0 chroma differs by up to a tenth of its range, which these frames are full of).
TEST(PlanarConversion, AgreesWithTheConversionThroughEightBits) {
    for (const Codec& codec : kCodecs)
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(codec.name) + ", " + c.name);
            const PlanarLayout layout = *planarLayout(codec.codec);
            const int code = layout == PlanarLayout::yuv422p10 ? 4 : 1;
            const img::Image frame = frameOf(c.width, c.height, c.window, c.at);
            Picture fused = pictureFor(codec.codec, layout, c.width, c.height);
            convertToPlanar(frame, c.width, c.height, layout, fused.view);
            const std::vector<int> d =
                largestDifference(fused, throughBgra(codec.codec, layout, frame, c.width, c.height));
            EXPECT_LE(d[0], layout == PlanarLayout::yuv422p10 ? 3 : 1);
            if (c.smooth) {
                EXPECT_LE(d[1], 2 * code);
                EXPECT_LE(d[2], 2 * code);
            }
        }
}

// Opaque runs broken by transparent, faint and partly covered pixels at awkward places.
img::Pixel alphaEdges(int x, int y) {
    const int k = (x + 5 * y) % 37;
    const float a = k == 3 ? 0.0f : k == 11 ? 0.5f : k == 12 ? 1e-7f : k == 20 ? 0.99999994f : 1.0f;
    const float v = float((x * 31 + y * 17) % 101) / 100.0f;
    return {v * a, (1.0f - v) * a, float(x % 3) * 0.5f * a, a};
}

// Opaque values over the curve's whole domain: every power of two down to the straight part and
// the join itself, with values past both ends.
img::Pixel curveDomain(int x, int y) {
    const float ramp = std::ldexp(1.0f + float((x * 7 + y) % 64) / 64.0f, -((x + y) % 11));
    const float join = 0.0031308f * (1.0f + float(x % 5 - 2) * 1e-6f);
    return {ramp, join, x % 4 == 0 ? 1.0f : x % 4 == 1 ? -2.0f : 3.0e38f, 1.0f};
}

const std::vector<Case> kBuildCases = {
    {"sixteen columns", 16, 4, {0, 0, 16, 4}, alphaEdges},
    {"seventeen columns, odd rows", 17, 5, {0, 0, 17, 5}, awkward},
    {"wide alpha edges", 250, 9, {0, 0, 250, 9}, alphaEdges},
    {"wide awkward, window inside", 161, 12, {5, 2, 150, 11}, awkward},
    {"curve domain", 96, 6, {0, 0, 96, 6}, curveDomain},
    {"curve domain, odd width", 203, 3, {0, 0, 203, 3}, curveDomain},
    {"thirty-two columns and one", 33, 4, {0, 0, 33, 4}, alphaEdges},
    {"wide, window off both sides", 301, 6, {7, 1, 290, 6}, alphaEdges},
};

// Every build this processor runs gives the baseline's codes, and all stay within one code of the
// plain formula.
TEST(PlanarConversion, BuildsGiveTheSameCodes) {
    for (const Codec& codec : kCodecs)
        for (const Case& c : kBuildCases) {
            SCOPED_TRACE(std::string(codec.name) + ", " + c.name);
            const PlanarLayout layout = *planarLayout(codec.codec);
            const img::Image frame = frameOf(c.width, c.height, c.window, c.at);
            Picture plain = pictureFor(codec.codec, layout, c.width, c.height);
            convertToPlanarReference(frame, c.width, c.height, layout, plain.view);
            Picture baseline = pictureFor(codec.codec, layout, c.width, c.height);
            convertToPlanar(frame, c.width, c.height, layout, baseline.view, PlanarBuild::baseline);
            for (const int d : largestDifference(baseline, plain)) EXPECT_LE(d, 1);
            for (const PlanarBuild build : {PlanarBuild::avx2, PlanarBuild::avx512}) {
                if (!planarBuildRuns(build)) continue;
                SCOPED_TRACE(build == PlanarBuild::avx2 ? "AVX2" : "AVX-512");
                Picture vector = pictureFor(codec.codec, layout, c.width, c.height);
                convertToPlanar(frame, c.width, c.height, layout, vector.view, build);
                EXPECT_EQ(vector.planes, baseline.planes);
            }
        }
}

TEST(PlanarConversion, CodecsWithAlphaKeepTheEightBitPath) {
    EXPECT_FALSE(planarLayout(media::MovieCodec::prores4444));
    EXPECT_EQ(planarLayout(media::MovieCodec::h264), PlanarLayout::yuv420p);
    EXPECT_EQ(planarLayout(media::MovieCodec::prores422HQ), PlanarLayout::yuv422p10);
}

}  // namespace planar_conversion_tests
}  // namespace kavren
