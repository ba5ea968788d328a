#pragma once

// Files for the footage tests, made in the test: stills with a hand-written Exif orientation tag
// and small movies made with the ffmpeg tool.

#include <string>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>

namespace kavren::footage::test {

// A TIFF block whose first directory holds `entries` (tag, type, count, value) in the given byte
// order. Values are stored in the entry's value field (SHORT values in its first two bytes).
struct TiffEntry {
    int tag = 0x0112;
    int type = 3;
    unsigned count = 1;
    unsigned value = 1;
};
QByteArray tiffBlock(const std::vector<TiffEntry>& entries, bool bigEndian = true);
// The block with only an orientation tag.
QByteArray exifOrientationBlock(int orientation, bool bigEndian = true);

// PNG chunk with its length and CRC.
QByteArray pngChunk(const char type[4], const QByteArray& data);
// The image encoded as PNG with an "eXIf" chunk holding `exif` placed right after the header
// chunk, or just before "IEND" when `afterImageData`.
QByteArray pngWithExif(const QImage& image, const QByteArray& exif, bool afterImageData = false);
// The image encoded as JPEG (quality 100) with an Exif APP1 segment holding `exif`.
QByteArray jpegWithExif(const QImage& image, const QByteArray& exif);

void writeBytes(const std::string& path, const QByteArray& bytes);

// Runs the ffmpeg tool quietly, overwriting its output; fails the test when it is missing, fails or
// runs too long.
bool runFfmpeg(const QStringList& arguments);

// The picture written by the ffmpeg tool with the given output arguments, from raw RGBA (16 bits a
// channel for the RGBA64 formats, 8 otherwise).
bool writeWithFfmpeg(const QImage& image, const std::string& path, const QStringList& outputArguments);

// A valid PNG of width × height one-bit grey pixels, all black: a few kilobytes per hundred
// megapixels, the shape of a decompression bomb.
QByteArray blackPng(int width, int height);

// A movie of flat frames, frame i filled with colours[i], at `fps`, losslessly coded (FFV1 in
// Matroska, 8-bit RGB) so that decoded colours are exact.
bool makeFlatMovie(const std::string& path, int width, int height, int fps, const std::vector<QColor>& colours);

}  // namespace kavren::footage::test
