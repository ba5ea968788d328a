/*
 * Tests the sRGB conversions between the engine's linear premultiplied float pixels and 8-bit and
 * deeper formats. It covers the transfer curve, the table-driven 8-bit encoder against its
 * reference, colour entry, and reading and writing QImages. Engine images are y-up while QImage
 * and toBgra8 rows run from the top, so the checks flip the row index. Several tests compare fast
 * encoders with the plain reference encoders pixel by pixel.
 */
#include "app/engine/Srgb.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "app/engine/Colour.h"
#include "app/engine/Compositing.h"
#include "app/engine/ImageHelpers.h"
#include "tests/support/TestImages.h"

namespace kavren::img {
namespace srgb_tests {

using test::pixelNear;

TEST(Srgb, TransferCurveKnownValuesAndRoundTrip) {
    struct Row {
        float encoded, linear;
    };
    // Values beyond [0, 1] are kept: 2 maps above 1, and -0.5 gives 0.5's value with its sign.
    const std::vector<Row> rows{
        {0, 0}, {1, 1}, {0.04045f, 0.0031308f}, {0.5f, 0.21404114f}, {2, 4.9538f}, {-0.5f, -0.21404114f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.encoded);
        EXPECT_NEAR(srgbToLinear(r.encoded), r.linear, 1e-4);
        // Linear back to encoded must recover the input to within 1e-6 across the whole listed
        // range.
        EXPECT_NEAR(linearToSrgb(srgbToLinear(r.encoded)), r.encoded, 1e-6);
    }
}

TEST(Srgb, TableEncoderMatchesTheFormulaEverywhere) {
    // Every float in [2^-14, 1] at a fine stride, and both sides of every rounding threshold.
    const std::uint32_t lo = std::bit_cast<std::uint32_t>(0x1p-14f), hi = std::bit_cast<std::uint32_t>(1.0f);
    for (std::uint32_t bits = lo; bits <= hi; bits += 97) {
        const float v = std::bit_cast<float>(bits);
        ASSERT_EQ(encodeSrgb8(v), encodeSrgb8Reference(v)) << v;
    }
    for (int c = 0; c < 255; ++c) {
        // This is the linear value halfway between codes c and c + 1, where rounding switches.
        // Five floats, from one below it upward, straddle that threshold.
        const double mid = srgbToLinear((c + 0.5f) / 255.0f);
        for (float v = std::nextafter(float(mid), 0.0f), n = 0; n < 5; ++n, v = std::nextafter(v, 2.0f))
            ASSERT_EQ(encodeSrgb8(v), encodeSrgb8Reference(v)) << c << " " << v;
    }
    // Negative, zero, tiny, above-one, NaN and infinite inputs must also encode as the reference
    // does.
    for (const float v : {-1.0f, 0.0f, 1e-30f, 1.0f, 7.0f, std::nanf(""), INFINITY})
        EXPECT_EQ(encodeSrgb8(v), encodeSrgb8Reference(v)) << v;
}

TEST(Srgb, ColoursEnterLinearAndPremultiplied) {
    // A straight sRGB colour goes in and a linear premultiplied one comes out: green 0.5 decodes
    // to 0.21404, which is then multiplied by alpha 0.5.
    const Pixel p = linearColor(RGBA{1, 0.5, 0, 0.5});
    EXPECT_TRUE(pixelNear(p, {0.5f, 0.21404114f * 0.5f, 0, 0.5f}, 1e-6));
    // Alpha above 1 is clamped to 1, and a NaN alpha gives a fully transparent pixel.
    EXPECT_EQ(linearColor(RGBA{1, 1, 1, 7}).a, 1.0f);
    EXPECT_EQ(linearColor(RGBA{1, 1, 1, std::nan("")}), Pixel{});
}

TEST(Srgb, HalfWhiteOverBlackLeavesAs188) {
    const Image black = Image::constant(linearColor(RGBA::black), Rect::xywh(0, 0, 2, 2));
    const Image white = Image::constant(linearColor(RGBA::white), Rect::xywh(0, 0, 2, 2));
    // Half white over black is linear 0.5. That encodes to 1.055 × 0.5^(1/2.4) − 0.055 ≈ 0.7354,
    // and × 255 ≈ 187.5, which rounds to 188.
    const QImage out = toQImage(sourceOver(withOpacity(white, 0.5), black), {0, 0, 2, 2});
    EXPECT_EQ(qRed(out.pixel(0, 0)), 188);
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
}

TEST(Srgb, QImagesComeInFlippedAndGoBackTheSame) {
    QImage src(5, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Colours are scaled by alpha so each value is a valid premultiplied pixel.
            const int a = y == 0 ? 255 : (x * 60 + y * 17) % 256;  // the top row opaque
            src.setPixel(x, y, qRgba((x * 50) * a / 255, (y * 90) * a / 255, 33 * a / 255, a));
        }
    const Image im = fromQImage(src);
    EXPECT_EQ(im.extent(), Rect::xywh(0, 0, 5, 3));
    // The top row of the picture is the top row of the image: y = 2 in the engine.
    EXPECT_NEAR(im.at(4, 2).r, srgbToLinear(200 / 255.0f), 1e-6);
    // Writing back must give every pixel exactly as it came in.
    const QImage back = toQImage(im, im.pixels());
    ASSERT_EQ(back.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back.pixel(x, y), src.pixel(x, y)) << x << "," << y;
}

TEST(Srgb, EveryCommonFormatReadsAlike) {
    QImage base(4, 4, QImage::Format_ARGB32);
    // A straight ARGB32 base: an opaque orange left half, a half-transparent blue top-right
    // quarter, and a transparent bottom-right quarter.
    base.fill(Qt::transparent);
    {
        QPainter p(&base);
        p.fillRect(0, 0, 2, 4, QColor(255, 128, 0, 255));
        p.fillRect(2, 0, 2, 2, QColor(0, 128, 255, 128));
    }
    const Image want = fromQImage(base);
    for (const QImage::Format f : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888,
                                   QImage::Format_RGBA8888_Premultiplied, QImage::Format_RGBA64}) {
        SCOPED_TRACE(int(f));
        EXPECT_TRUE(test::imagesNear(fromQImage(base.convertToFormat(f)), want, {0, 0, 4, 4}, 3e-3));
    }
    const Image opaque = fromQImage(base.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(opaque.at(0, 0).a, 1.0f);
    EXPECT_TRUE(fromQImage(QImage()).isEmpty());
}

TEST(Srgb, DeepFormatsKeepTheirPrecision) {
    const auto lin = [](double encoded) { return srgbToLinear(float(encoded)); };
    struct Row {
        const char* name;
        QImage image;  // one pixel
        Pixel expected;
    };
    auto deep = [](QImage::Format format, std::array<std::uint16_t, 4> v) {
        QImage q(1, 1, format);
        // Copies depth/8 bytes: all four 16-bit values for the 64-bit formats, but only the first
        // for Grayscale16.
        std::memcpy(q.scanLine(0), v.data(), q.depth() / 8);
        return q;
    };
    auto floats = [](std::array<float, 4> v) {
        QImage q(1, 1, QImage::Format_RGBA32FPx4);
        std::memcpy(q.scanLine(0), v.data(), sizeof v);
        return q;
    };
    // Qt 6.4's in-place conversion of a temporary from 32- to 16-bit floats garbles the channels on
    // some processors (0.25 becomes 3e-5), so the half-float picture is converted from a kept copy.
    auto halves = [&](std::array<float, 4> v) {
        const QImage full = floats(v);
        return full.convertToFormat(QImage::Format_RGBA16FPx4);
    };
    const double a = 1311 / 65535.0;  // 2 %
    // In the premultiplied row, 655 with alpha 1311 is unpremultiplied to 655/1311 before the
    // curve and multiplied by alpha after it. RGBX64's zero alpha word is ignored, giving alpha 1.
    const std::vector<Row> rows{
        {"16-bit opaque",
         deep(QImage::Format_RGBA64, {1000, 32768, 65535, 65535}),
         {lin(1000 / 65535.0), lin(32768 / 65535.0), 1, 1}},
        {"16-bit straight alpha",
         deep(QImage::Format_RGBA64, {40001, 0, 65535, 1311}),
         {float(lin(40001 / 65535.0) * a), 0, float(a), float(a)}},
        {"16-bit premultiplied",
         deep(QImage::Format_RGBA64_Premultiplied, {655, 0, 1311, 1311}),
         {float(lin(655 / 1311.0) * a), 0, float(a), float(a)}},
        {"16-bit without alpha",
         deep(QImage::Format_RGBX64, {30001, 30000, 2, 0}),
         {lin(30001 / 65535.0), lin(30000 / 65535.0), lin(2 / 65535.0), 1}},
        {"16-bit grey",
         deep(QImage::Format_Grayscale16, {12345, 0, 0, 0}),
         {lin(12345 / 65535.0), lin(12345 / 65535.0), lin(12345 / 65535.0), 1}},
        {"float, extended range",
         floats({1.5f, 0.25f, -0.1f, 0.5f}),
         {lin(1.5) * 0.5f, lin(0.25) * 0.5f, lin(-0.1) * 0.5f, 0.5f}},
        {"half float", halves({0.25f, 0.5f, 0.75f, 1}), {lin(0.25), lin(0.5), lin(0.75), 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.image.isNull());
        const Image got = fromQImage(row.image);
        ASSERT_EQ(got.extent(), Rect::xywh(0, 0, 1, 1));
        EXPECT_TRUE(pixelNear(got.at(0, 0), row.expected, 1e-6f));
    }
}

TEST(Srgb, PalettePicturesKeepFaintColoursApart) {
    // Palette PNGs with transparency come in as Indexed8; premultiplying them in 8 bits would
    // turn both entries into one colour.
    QImage palette(2, 1, QImage::Format_Indexed8);
    // The two entries differ only in red, 200 against 190, both at alpha 5.
    palette.setColorTable({qRgba(200, 100, 50, 5), qRgba(190, 100, 50, 5)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    const Image got = fromQImage(palette);
    const float a = 5 / 255.0f;
    EXPECT_TRUE(pixelNear(
        got.at(0, 0),
        {srgbToLinear(200 / 255.0f) * a, srgbToLinear(100 / 255.0f) * a, srgbToLinear(50 / 255.0f) * a, a}, 1e-7));
    EXPECT_TRUE(pixelNear(
        got.at(1, 0),
        {srgbToLinear(190 / 255.0f) * a, srgbToLinear(100 / 255.0f) * a, srgbToLinear(50 / 255.0f) * a, a}, 1e-7));
}

TEST(Srgb, OutputMatchesThePlainEncoderOnEveryKindOfPixel) {
    // Ordinary, extended-range, negative, partly transparent and over-opaque pixels.
    const Image im = test::makeImage({0, 0, 64, 16}, [](int x, int y) {
        Pixel p = test::noisePixel(x, y, 5, -0.3f, 1.6f);
        // Every fourth column is made opaque with red forced non-negative, every ninth gets alpha
        // 1.25, and row 3 is transparent but keeps its colour.
        if (x % 4 == 0) p.a = 1, p.r = std::abs(p.r);
        if (x % 9 == 0) p.a = 1.25f;
        if (y == 3) p = {0.2f, 0.1f, 0.4f, 0};
        return p;
    });
    std::vector<std::uint8_t> bgra(64 * 16 * 4);
    toBgra8(im, {0, 0, 64, 16}, bgra.data(), 64 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t want[4];
            // Output rows go top-first, so output row y holds engine row 15 − y. The output bytes
            // are B, G, R, A, against the reference's R, G, B, A.
            encodePixelReference(im.at(x, 15 - y), want);
            const std::uint8_t* got = &bgra[std::size_t(y * 64 + x) * 4];
            ASSERT_EQ(got[0], want[2]) << x << "," << y;
            ASSERT_EQ(got[1], want[1]) << x << "," << y;
            ASSERT_EQ(got[2], want[0]) << x << "," << y;
            ASSERT_EQ(got[3], want[3]) << x << "," << y;
            // A premultiplied 8-bit pixel must keep every colour byte within its alpha byte.
            ASSERT_LE(std::max({got[0], got[1], got[2]}), got[3]);  // premultiplied: colour within alpha
        }
}

TEST(Srgb, OpaqueRunsGoInBlocksAndMatchThePlainEncoder) {
    // Whole rows of opaque pixels (an odd width leaves a ragged end), with values on and beside
    // the codes' boundaries, beyond [0, 1], negative and NaN; one partly transparent pixel mid-row
    // breaks a block of eight, so that blocks of four and single pixels run on that row too.
    constexpr int w = 39, h = 7;
    const Image im = test::makeImage({0, 0, w, h}, [](int x, int y) {
        // This is the linear value on the boundary between code x·7 + y·3 and the next one. beside
        // is one float above it on odd rows and below it on even rows. Past code 255 (column 37 on
        // row 0 gives 259) the value lies beyond 1.
        const float edge = srgbToLinear((float(x * 7 + y * 3) + 0.5f) / 255.0f);
        const float beside = std::nextafter(edge, y % 2 ? 2.0f : -1.0f);
        Pixel p{edge, beside, test::noisePixel(x, y, 2, -0.2f, 1.3f).r, 1.0f};
        if (x % 11 == 5) p.g = std::nanf("");
        if (x % 13 == 7) p.b = -p.b;
        if (x == 21 && y == 2) p = {0.1f, 0.2f, 0.3f, 0.5f};
        return p;
    });
    std::vector<std::uint8_t> bgra(std::size_t(w) * h * 4);
    toBgra8(im, {0, 0, w, h}, bgra.data(), w * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t want[4];
            encodePixelReference(im.at(x, h - 1 - y), want);
            const std::uint8_t* got = &bgra[std::size_t(y * w + x) * 4];
            // The output's B, G, R, A is reordered to R, G, B, A so that all four channels compare
            // at once.
            ASSERT_EQ((std::array<int, 4>{got[2], got[1], got[0], got[3]}),
                      (std::array<int, 4>{want[0], want[1], want[2], want[3]}))
                << x << "," << y;
        }
}

TEST(Srgb, RawBytesNeedSaneSizes) {
    const std::uint8_t px[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    // Null data, a pitch of 4 that is shorter than a two-pixel row (8 bytes), and a zero width
    // each give an empty image.
    EXPECT_TRUE(fromSrgb8(nullptr, 2, 1, 8, ByteOrder::rgba, AlphaMode::straight).isEmpty());
    EXPECT_TRUE(fromSrgb8(px, 2, 1, 4, ByteOrder::rgba, AlphaMode::straight).isEmpty());
    EXPECT_TRUE(fromSrgb8(px, 0, 1, 8, ByteOrder::rgba, AlphaMode::straight).isEmpty());
    // Opaque bgra reads the first byte as blue, so 255, 0, 0 gives pure blue, with alpha set to 1.
    const Image bgr = fromSrgb8(px, 2, 1, 8, ByteOrder::bgra, AlphaMode::opaque);
    EXPECT_EQ(bgr.at(0, 0), (Pixel{0, 0, 1, 1}));
}

}  // namespace srgb_tests
}  // namespace kavren::img
