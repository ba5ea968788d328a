/*
 * Builds test inputs byte by byte: TIFF blocks holding an Exif directory, PNG chunks sealed with
 * their CRC, PNG and JPEG encodings with an Exif block spliced in at fixed offsets, and stills and
 * movies written by the ffmpeg tool. put16 and put32 append integers in either byte order and
 * underlie every header, entry and chunk length. The ffmpeg helpers first write a raw pixel file
 * next to the target path. They then run the tool on it and delete the raw file whatever the
 * outcome.
 */
#include "FootageFixtures.h"

#include <cstdint>
#include <filesystem>

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include "tests/support/MediaTestSupport.h"

namespace kavren::footage::test {

namespace {

// Appends the low 16 bits of v, since char() keeps only the low byte; for example 42 big-endian
// gives 00 2A.
void put16(QByteArray& out, unsigned v, bool bigEndian) {
    if (bigEndian)
        out.append(char(v >> 8)).append(char(v));
    else
        out.append(char(v)).append(char(v >> 8));
}

// Splits v into two halves and writes the high half first for big-endian, the low half first for
// little-endian.
void put32(QByteArray& out, unsigned v, bool bigEndian) {
    if (bigEndian)
        put16(out, v >> 16, true), put16(out, v & 0xffff, true);
    else
        put16(out, v & 0xffff, false), put16(out, v >> 16, false);
}

std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (char ch : bytes) {
        c ^= std::uint8_t(ch);
        // Reflected CRC-32 as PNG uses it; 0u - (c & 1u) is all ones when the low bit is set, so
        // the polynomial is XORed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// A failed encode is reported as a non-fatal test failure and whatever bytes were written,
// possibly none, are returned; quality -1 leaves the choice to the encoder.
QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality)) << "could not encode " << format;
    return bytes;
}

}  // namespace

// Layout: byte-order mark, 42, offset 8 to the first directory, entry count, 12 bytes per entry,
// and a zero next-directory offset. One entry therefore gives 8 + 2 + 12 + 4 = 26 bytes.
QByteArray tiffBlock(const std::vector<TiffEntry>& entries, bool bigEndian) {
    QByteArray out(bigEndian ? "MM" : "II");
    put16(out, 42, bigEndian);
    put32(out, 8, bigEndian);
    put16(out, unsigned(entries.size()), bigEndian);
    for (const TiffEntry& e : entries) {
        put16(out, unsigned(e.tag), bigEndian);
        put16(out, unsigned(e.type), bigEndian);
        put32(out, e.count, bigEndian);
        // Type 3 (SHORT) sits in the first two bytes of the four-byte value field, padded with
        // zeros; any other type fills all four bytes.
        if (e.type == 3) {
            put16(out, e.value, bigEndian);
            put16(out, 0, bigEndian);
        } else {
            put32(out, e.value, bigEndian);
        }
    }
    put32(out, 0, bigEndian);  // no next directory
    return out;
}

QByteArray exifOrientationBlock(int orientation, bool bigEndian) {
    // Tag 0x0112, type SHORT, count 1.
    return tiffBlock({TiffEntry{0x0112, 3, 1, unsigned(orientation)}}, bigEndian);
}

QByteArray pngChunk(const char type[4], const QByteArray& data) {
    QByteArray out;
    // The length counts the data only, while the CRC covers the four type bytes and the data.
    put32(out, unsigned(data.size()), true);
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    put32(out, crc32(body), true);
    return out;
}

QByteArray pngWithExif(const QImage& image, const QByteArray& exif, bool afterImageData) {
    QByteArray png = encoded(image, "PNG");
    const QByteArray chunk = pngChunk("eXIf", exif);
    // Signature (8) and the header chunk (4 + 4 + 13 + 4); IEND is the last 12 bytes.
    constexpr qsizetype kAfterHeader = 8 + 25;
    png.insert(afterImageData ? png.size() - 12 : kAfterHeader, chunk);
    return png;
}

QByteArray jpegWithExif(const QImage& image, const QByteArray& exif) {
    QByteArray jpeg = encoded(image, "JPG", 100);
    // The explicit length keeps both NUL bytes of the six-byte prefix.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + exif;
    QByteArray segment("\xff\xe1", 2);
    // The segment length counts its own two bytes and the payload, but not the marker; a 26-byte
    // block gives 6 + 26 + 2 = 34.
    put16(segment, unsigned(payload.size() + 2), true);
    segment += payload;
    jpeg.insert(2, segment);  // right after the start-of-image marker
    return jpeg;
}

void writeBytes(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    // These assertions only return from this helper, so a caller goes on after a failed write with
    // the failure already recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    ASSERT_EQ(file.write(bytes), bytes.size()) << path;
}

bool runFfmpeg(const QStringList& arguments) {
    return media::test::runProcess(media::test::ffmpegTool(),
                                   QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments)
        .has_value();
}

bool writeWithFfmpeg(const QImage& image, const std::string& path, const QStringList& outputArguments) {
    // Only the three 64-bit formats stay at 16 bits a channel; every other format is written as
    // 8-bit RGBA.
    const bool deep = image.format() == QImage::Format_RGBA64 || image.format() == QImage::Format_RGBX64 ||
                      image.format() == QImage::Format_RGBA64_Premultiplied;
    const QImage rgba = image.convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    const std::string raw = path + ".raw";
    QByteArray bytes;
    for (int y = 0; y < rgba.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * (deep ? 8 : 4));
    writeBytes(raw, bytes);
    const QString size = QStringLiteral("%1x%2").arg(rgba.width()).arg(rgba.height());
    const bool ok = runFfmpeg(QStringList{"-f", "rawvideo", "-pix_fmt", deep ? "rgba64le" : "rgba", "-s", size, "-i",
                                          QString::fromStdString(raw), "-frames:v", "1"} +
                              outputArguments + QStringList{QString::fromStdString(path)});
    // The raw file is removed whether or not the tool succeeded.
    std::filesystem::remove(raw);
    return ok;
}

QByteArray blackPng(int width, int height) {
    QByteArray header;
    put32(header, unsigned(width), true);
    put32(header, unsigned(height), true);
    // Bit depth 1, colour type 0 (grey), then zero compression, filter and interlace methods.
    header.append(char(1)).append(char(0)).append(char(0)).append(char(0)).append(char(0));  // 1-bit grey
    // Each row is a filter byte and (width + 7) / 8 zero bytes; qCompress gives a zlib stream after
    // its own four-byte length.
    const qsizetype rowBytes = 1 + (qsizetype(width) + 7) / 8;
    // For 16385 × 16384, rowBytes is 1 + 2049 = 2050, so about 33.6 MB of zeros go into the
    // compressor.
    const QByteArray data = qCompress(QByteArray(rowBytes * height, '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data) +
           pngChunk("IEND", QByteArray());
}

bool makeFlatMovie(const std::string& path, int width, int height, int fps, const std::vector<QColor>& colours) {
    const std::string raw = path + ".rgb";
    QByteArray frames;
    // Each colour becomes one rgb24 frame of width × height × 3 bytes, and the frames are
    // concatenated in order.
    for (const QColor& c : colours)
        for (int i = 0; i < width * height; ++i)
            frames.append(char(c.red())).append(char(c.green())).append(char(c.blue()));
    writeBytes(raw, frames);
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    const bool ok =
        runFfmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-r", QString::number(fps), "-i",
                   QString::fromStdString(raw), "-c:v", "ffv1", "-pix_fmt", "bgr0", QString::fromStdString(path)});
    std::filesystem::remove(raw);
    return ok;
}

}  // namespace kavren::footage::test
