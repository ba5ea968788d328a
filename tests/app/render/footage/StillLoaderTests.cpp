/*
 * Tests the Exif orientation readers and loadStill. The first two tests feed blocks and PNG
 * streams built by the fixtures to exifOrientationValue and pngExifOrientation, covering each way
 * such input can be malformed. The remaining tests write files into a per-test temporary directory
 * and check what loadStill returns: orientation applied, other colour spaces converted to sRGB,
 * 16-bit depth kept, files from the ffmpeg tool read, and oversized PNGs refused. Pictures are
 * compared through grids of coloured letter blocks sampled at block centres, or through
 * deepColumns for exact 16-bit values.
 */
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QBuffer>
#include <QColorSpace>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FootageFixtures.h"
#include "app/render/footage/ExifOrientation.h"
#include "app/render/footage/StillLoader.h"

namespace kavren::footage {
namespace still_loader_tests {

using namespace test;

// ---- The Exif block ------------------------------------------------------------------------

TEST(ExifOrientation, ReadsTheTagOfTheFirstDirectory) {
    struct Case {
        const char* name;
        QByteArray block;
        std::optional<int> expected;
    };
    // 26 bytes: 8 of header, 2 of count, 12 for the entry and 4 for the next-directory offset.
    const QByteArray sixBigEndian = exifOrientationBlock(6, true);
    QByteArray truncated = sixBigEndian;
    // 26 bytes become 18, keeping the entry's tag, type and count.
    truncated.chop(8);  // the entry's value field and the next-directory offset
    QByteArray badOffset = sixBigEndian;
    // Byte 7 is the low byte of the big-endian first-directory offset, so 8 becomes 200, well past
    // the 26 bytes.
    badOffset[7] = char(200);  // directory beyond the block
    QByteArray notTiff = sixBigEndian;
    // Byte 3 is the low byte of the big-endian magic number, so 42 becomes 43.
    notTiff[3] = 43;
    // Only values 1 to 8 with count 1 and a SHORT or LONG type count. In the last non-empty case
    // the bytes after "XX" are a valid big-endian 42 and offset 8, so only the order mark is
    // wrong.
    const std::vector<Case> cases{
        {"big-endian SHORT", sixBigEndian, 6},
        {"little-endian SHORT", exifOrientationBlock(3, false), 3},
        {"every valid value, 8", exifOrientationBlock(8), 8},
        {"with the JPEG marker's Exif prefix", QByteArray("Exif\0\0", 6) + exifOrientationBlock(5), 5},
        {"LONG instead of SHORT", tiffBlock({TiffEntry{0x0112, 4, 1, 7}}), 7},
        {"after another tag", tiffBlock({TiffEntry{0x010f, 2, 1, 0}, TiffEntry{0x0112, 3, 1, 2}}, false), 2},
        {"value 0", exifOrientationBlock(0), std::nullopt},
        {"value 9", exifOrientationBlock(9), std::nullopt},
        {"two values", tiffBlock({TiffEntry{0x0112, 3, 2, 6}}), std::nullopt},
        {"a text type", tiffBlock({TiffEntry{0x0112, 2, 1, 6}}), std::nullopt},
        {"no orientation tag", tiffBlock({TiffEntry{0x0110, 3, 1, 6}}), std::nullopt},
        {"no entries", tiffBlock({}), std::nullopt},
        {"entry cut short", truncated, std::nullopt},
        {"directory outside the block", badOffset, std::nullopt},
        {"wrong magic number", notTiff, std::nullopt},
        {"unknown byte order", QByteArray("XX\0*\0\0\0\x08", 8), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exifOrientationValue(c.block), c.expected);
    }
}

TEST(ExifOrientation, FindsTheChunkOfAPngStream) {
    const QImage image(2, 2, QImage::Format_RGB32);
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<int> expected;
    };
    // Byte 33 starts the eXIf chunk's big-endian length.
    QByteArray hugeChunk = pngWithExif(image, exifOrientationBlock(6));
    // Byte 34 is the second length byte, so the length becomes at least 0x007f0000, over 8 million
    // bytes, far past the end of the small stream.
    hugeChunk[34] = char(0x7f);
    QByteArray overLimit = pngWithExif(image, exifOrientationBlock(6));
    // The top length byte 0xff puts the length at or above 0xff000000, over the 2^31 - 1 chunk
    // limit of the PNG format.
    overLimit[33] = char(0xff);
    QByteArray cutShort = pngWithExif(image, exifOrientationBlock(6));
    // Keeps the length, the type and the first four data bytes of the chunk, so the stream ends
    // inside its data.
    cutShort.truncate(33 + 8 + 4);
    const std::vector<Case> cases{
        {"before the image data", pngWithExif(image, exifOrientationBlock(6)), 6},
        {"after the image data", pngWithExif(image, exifOrientationBlock(8), true), 8},
        {"an invalid tag", pngWithExif(image, exifOrientationBlock(11)), std::nullopt},
        {"a chunk longer than the stream", hugeChunk, std::nullopt},
        {"a length over the format's limit", overLimit, std::nullopt},
        {"a stream cut inside the chunk", cutShort, std::nullopt},
        {"no chunk", pngWithExif(image, QByteArray()).replace("eXIf", "tEXt"), std::nullopt},
        {"not a PNG", QByteArray("GIF89a and more bytes"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // pngExifOrientation reads from a device, so each case's bytes are wrapped in a read-only
        // buffer.
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(pngExifOrientation(buffer), c.expected);
    }
}

// ---- Stills read from files ----------------------------------------------------------------

const std::map<char, QRgb>& letterColours() {
    // Every channel is either 30 or at least 200, so the JPEG tolerance of 6 cannot mistake one
    // letter for another.
    static const std::map<char, QRgb> colours{
        {'a', qRgb(230, 30, 30)},  {'b', qRgb(30, 200, 30)},  {'c', qRgb(30, 30, 230)},
        {'d', qRgb(230, 230, 30)}, {'e', qRgb(30, 220, 220)}, {'f', qRgb(220, 30, 220)},
    };
    return colours;
}

// A picture of rows of letters ("abc/def"), each letter a block × block square of its colour.
QImage letterPicture(const std::string& rows, int block) {
    // Starts with one empty line so the letters before the first '/' have somewhere to go. The
    // width comes from the first row, so every row must be as long and use only 'a' to 'f', since
    // at() throws on any other character.
    std::vector<std::string> lines{""};
    for (char ch : rows) {
        if (ch == '/')
            lines.emplace_back();
        else
            lines.back().push_back(ch);
    }
    QImage image(int(lines[0].size()) * block, int(lines.size()) * block, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, letterColours().at(lines[std::size_t(y / block)][std::size_t(x / block)]));
    return image;
}

// Every block's centre within `tolerance` of the expected letter's colour.
::testing::AssertionResult showsLetters(const QImage& got, const std::string& rows, int block, int tolerance) {
    const QImage want = letterPicture(rows, block);
    if (got.size() != want.size())
        return ::testing::AssertionFailure()
               << "size " << got.width() << "x" << got.height() << ", want " << want.width() << "x" << want.height();
    // Samples each block at its centre; with block 1 the offset is 0 and every pixel is checked.
    for (int y = block / 2; y < want.height(); y += block)
        for (int x = block / 2; x < want.width(); x += block) {
            const QRgb g = got.pixel(x, y), w = want.pixel(x, y);
            if (std::abs(qRed(g) - qRed(w)) > tolerance || std::abs(qGreen(g) - qGreen(w)) > tolerance ||
                std::abs(qBlue(g) - qBlue(w)) > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << g << ", want " << w;
        }
    return ::testing::AssertionSuccess();
}

// Each test gets a fresh temporary directory that is removed with the fixture; path() names a file
// inside it.
class StillLoaderTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(StillLoaderTest, AppliesTheOrientationTag) {
    ASSERT_TRUE(dir_.isValid());
    // Stored as "abc/def"; each row is how the picture must be seen.
    struct Case {
        const char* format;
        int orientation;
        const char* seen;
    };
    // For example, orientation 6 is seen as da/eb/fc: the first shown row is stored column 0 read
    // from bottom to top. Orientation 2 mirrors left to right and 3 turns the picture half round.
    const std::vector<Case> cases{
        {"png", 1, "abc/def"},  {"png", 2, "cba/fed"},  {"png", 3, "fed/cba"},  {"png", 4, "def/abc"},
        {"png", 5, "ad/be/cf"}, {"png", 6, "da/eb/fc"}, {"png", 7, "fc/eb/da"}, {"png", 8, "cf/be/ad"},
        {"jpg", 3, "fed/cba"},  {"jpg", 6, "da/eb/fc"}, {"jpg", 7, "fc/eb/da"}, {"jpg", 8, "cf/be/ad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " orientation " + std::to_string(c.orientation));
        const bool png = std::string(c.format) == "png";
        // JPEG blocks cover whole 16-pixel coding units so that their colours survive.
        const int block = png ? 1 : 16;
        const QImage stored = letterPicture("abc/def", block);
        const std::string file = path("still.") + c.format;
        // Even orientations are written big-endian and odd ones little-endian, so both byte orders
        // reach the PNG reader. The JPEG cases always use big-endian.
        writeBytes(file, png ? pngWithExif(stored, exifOrientationBlock(c.orientation, c.orientation % 2 == 0))
                             : jpegWithExif(stored, exifOrientationBlock(c.orientation)));
        // PNG is lossless and must match exactly, while JPEG is allowed 6 codes per channel.
        EXPECT_TRUE(showsLetters(loadStill(file), c.seen, block, png ? 0 : 6));
    }
}

TEST_F(StillLoaderTest, ConvertsAnotherColourSpaceToSrgb) {
    ASSERT_TRUE(dir_.isValid());
    QImage grey(2, 2, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    // Same primaries as sRGB but a 1.8 power curve, so only the transfer function has to be
    // converted.
    grey.setColorSpace(QColorSpace(QColorSpace::Primaries::SRgb, 1.8f));
    const std::string file = path("gamma18.png");
    ASSERT_TRUE(grey.save(QString::fromStdString(file)));

    const QImage loaded = loadStill(file);
    ASSERT_FALSE(loaded.isNull());
    // 128 under a 1.8 power curve is linear 0.2896, which sRGB encodes as 146.
    const double linear = std::pow(128.0 / 255.0, 1.8);
    // 0.2896 is above the sRGB linear-segment threshold, so the power branch applies: 255 × (1.055
    // × 0.2896^(1/2.4) − 0.055) ≈ 146.5.
    const double encoded = 255.0 * (1.055 * std::pow(linear, 1 / 2.4) - 0.055);
    EXPECT_NEAR(qRed(loaded.pixel(1, 1)), encoded, 1.0);
    EXPECT_NEAR(qBlue(loaded.pixel(0, 0)), encoded, 1.0);
}

TEST_F(StillLoaderTest, MissingOrUndecodableFilesGiveNothing) {
    ASSERT_TRUE(dir_.isValid());
    writeBytes(path("text.png"), "not a picture at all");
    // A file that does not exist, text under a .png name, the directory itself, and an empty path.
    for (const std::string& file : {path("missing.png"), path("text.png"), dir_.path().toStdString(), std::string()}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(loadStill(file).isNull());
    }
}

// Four columns of 16-bit values one code apart, which 8 bits would merge.
QImage deepColumns() {
    // Red runs 30000 to 30003 and blue 65535 down to 65532; each of these maps to the same 8-bit
    // code.
    QImage image(4, 2, QImage::Format_RGBA64);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixelColor(x, y, QColor(QRgba64::fromRgba64(30000 + x, 12345, 65535 - x, 65535)));
    return image;
}

::testing::AssertionResult showsDeepColumns(const QImage& got) {
    if (got.isNull()) return ::testing::AssertionFailure() << "no picture";
    // Fewer than 64 bits a pixel means the picture was read at 8 bits a channel, which has already
    // lost the one-code steps.
    if (got.depth() < 64) return ::testing::AssertionFailure() << "read through " << got.depth() << " bits a pixel";
    for (int x = 0; x < 4; ++x) {
        // Only row 1 is checked; both rows hold the same values.
        const QRgba64 p = got.pixelColor(x, 1).rgba64();
        if (p.red() != 30000 + x || p.green() != 12345 || p.blue() != 65535 - x || p.alpha() != 65535)
            return ::testing::AssertionFailure() << "column " << x << " is (" << p.red() << ", " << p.green() << ", "
                                                 << p.blue() << ", " << p.alpha() << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(StillLoaderTest, ReadsTiffAndWebpWrittenByAnotherProgram) {
    ASSERT_TRUE(dir_.isValid());
    struct Case {
        const char* name;
        const char* file;
        QStringList arguments;
        bool deep;
    };
    // The 16-bit cases without alpha still expect alpha 65535, because the source columns are
    // opaque.
    const std::vector<Case> cases{
        {"TIFF, 8 bits", "letters.tif", {"-c:v", "tiff", "-pix_fmt", "rgb24"}, false},
        {"TIFF, 8 bits with alpha, compressed",
         "letters-alpha.tif",
         {"-c:v", "tiff", "-pix_fmt", "rgba", "-compression_algo", "deflate"},
         false},
        {"TIFF, 16 bits", "deep.tif", {"-c:v", "tiff", "-pix_fmt", "rgb48le"}, true},
        {"TIFF, 16 bits with alpha", "deep-alpha.tif", {"-c:v", "tiff", "-pix_fmt", "rgba64le"}, true},
        {"WebP, lossless", "letters.webp", {"-c:v", "libwebp", "-lossless", "1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.file);
        // An assertion here stops the whole test at the first case that the tool cannot write.
        ASSERT_TRUE(writeWithFfmpeg(c.deep ? deepColumns() : letterPicture("abc/def", 4), file, c.arguments));
        const QImage loaded = loadStill(file);
        if (c.deep)
            EXPECT_TRUE(showsDeepColumns(loaded));
        else
            EXPECT_TRUE(showsLetters(loaded, "abc/def", 4, 0));
    }
}

TEST_F(StillLoaderTest, SixteenBitPngKeepsItsDepth) {
    ASSERT_TRUE(dir_.isValid());
    const std::string file = path("deep.png");
    // The first load checks that the written PNG kept every 16-bit value.
    ASSERT_TRUE(deepColumns().save(QString::fromStdString(file)));
    EXPECT_TRUE(showsDeepColumns(loadStill(file)));
    // Converted to sRGB from another colour space, still at 16 bits.
    QImage wide = deepColumns();
    wide.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    ASSERT_TRUE(wide.save(QString::fromStdString(file)));
    // After conversion from Display P3 the values change, so only the depth is checked.
    EXPECT_GE(loadStill(file).depth(), 64);
}

TEST_F(StillLoaderTest, TurnedPngsKeepTheirDepthAndColourSpace) {
    ASSERT_TRUE(dir_.isValid());
    // Orientation 6 turns the stored 4 × 2 columns a quarter clockwise: shown row r is stored column r.
    const std::string deep = path("turned-deep.png");
    writeBytes(deep, pngWithExif(deepColumns(), exifOrientationBlock(6)));
    const QImage turned = loadStill(deep);
    // The stored 4 × 2 picture turned a quarter round is 2 × 4.
    ASSERT_EQ(turned.size(), QSize(2, 4));
    EXPECT_GE(turned.depth(), 64);
    // Shown row r is stored column r, so its red is 30000 + r, exact only if the turn kept 16
    // bits.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(turned.pixelColor(0, r).rgba64().red(), 30000 + r) << "row " << r;

    // Grey 128 under a 1.8 power curve is sRGB 146, turned or not.
    QImage grey(2, 1, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    grey.setColorSpace(QColorSpace(QColorSpace::Primaries::SRgb, 1.8f));
    const std::string file = path("turned-gamma18.png");
    writeBytes(file, pngWithExif(grey, exifOrientationBlock(6)));
    const QImage loaded = loadStill(file);
    // 2 × 1 turned a quarter round is 1 × 2, and pixel (0, 1) must still carry the converted grey.
    ASSERT_EQ(loaded.size(), QSize(1, 2));
    EXPECT_NEAR(qRed(loaded.pixel(0, 1)), 146, 1);
}

TEST_F(StillLoaderTest, LargePicturesLoadUpToTheEngineLimit) {
    ASSERT_TRUE(dir_.isValid());
    // 4400 × 4000 at 16 bits a channel is 134 MiB decoded, over Qt's default limit of 128.
    const std::string large = path("large.png");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "color=c=0x336699:s=4400x4000", "-frames:v", "1", "-pix_fmt", "rgb48be",
                           QString::fromStdString(large)}));
    const QImage loaded = loadStill(large);
    ASSERT_EQ(loaded.size(), QSize(4400, 4000));
    // The tool's colour source goes through YUV, which moves the colour by a few codes.
    const QColor corner = loaded.pixelColor(4399, 3999);
    EXPECT_NEAR(corner.red(), 0x33, 4);
    EXPECT_NEAR(corner.green(), 0x66, 4);
    EXPECT_NEAR(corner.blue(), 0x99, 4);

    // A few kilobytes that claim more pixels than the engine takes are refused before decoding.
    struct Case {
        const char* name;
        int width, height;
    };
    // 16385 × 16384 is one pixel over the limit, and 40000 × 25000 is 10^9 pixels.
    const std::vector<Case> bombs{{"one pixel over 16384 × 16384", 16385, 16384}, {"10⁹ pixels", 40000, 25000}};
    for (const Case& c : bombs) {
        SCOPED_TRACE(c.name);
        const std::string file = path("bomb.png");
        const QByteArray bytes = blackPng(c.width, c.height);
        // Proves the input really is small, so a refusal must come from the claimed size and not
        // from the file size.
        ASSERT_LT(bytes.size(), 2'000'000);
        writeBytes(file, bytes);
        // A refused picture comes back null.
        EXPECT_TRUE(loadStill(file).isNull());
    }
}

}  // namespace still_loader_tests
}  // namespace kavren::footage
