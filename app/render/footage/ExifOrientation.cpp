/*
 * Finds the Exif orientation value of a still picture and maps it to a display orientation.
 * TiffReader gives bounds-testable reads of 16- and 32-bit values in the block's byte order.
 * exifOrientationValue checks the TIFF header, then walks the entries of the first image
 * directory, testing each entry's bounds before reading it. pngExifOrientation walks PNG chunk
 * headers until it finds "eXIf" and hands that chunk's bytes to exifOrientationValue.
 */
#include "app/render/footage/ExifOrientation.h"

#include <array>
#include <cstdint>
#include <cstring>

#include <QByteArray>
#include <QIODevice>

namespace kavren::footage {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;

// An Exif block larger than this is not a real one; reading it would only cost memory.
constexpr std::uint32_t kMaxExifChunk = 16u << 20;

class TiffReader {
public:
    // Holds a view, so the bytes it reads must outlive the reader.
    TiffReader(QByteArrayView data, bool bigEndian) : data_(data), bigEndian_(bigEndian) {}

    // Written as a subtraction so that offset + count cannot overflow; u16 and u32 do no checking
    // themselves, so callers test with this first.
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= std::size_t(data_.size()) && count <= std::size_t(data_.size()) - offset;
    }
    std::uint16_t u16(std::size_t at) const {
        const auto b0 = std::uint8_t(data_[qsizetype(at)]), b1 = std::uint8_t(data_[qsizetype(at + 1)]);
        return bigEndian_ ? std::uint16_t(b0 << 8 | b1) : std::uint16_t(b1 << 8 | b0);
    }
    // Built from two u16 reads. For little-endian bytes 01 02 03 04, hi is 0x0201 and lo is
    // 0x0403, giving 0x04030201.
    std::uint32_t u32(std::size_t at) const {
        const std::uint32_t hi = u16(at), lo = u16(at + 2);
        return bigEndian_ ? (hi << 16 | lo) : (lo << 16 | hi);
    }

private:
    QByteArrayView data_;
    bool bigEndian_;
};

// PNG chunk lengths are stored big-endian whatever the machine's order.
std::uint32_t bigEndian32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

}  // namespace

std::optional<int> exifOrientationValue(QByteArrayView tiff) {
    // Some writers keep the JPEG marker's "Exif\0\0" prefix in front of the block.
    static constexpr char kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
    if (tiff.size() >= 6 && std::memcmp(tiff.data(), kExifPrefix, 6) == 0) tiff = tiff.sliced(6);
    if (tiff.size() < 8) return std::nullopt;

    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (!(tiff[0] == 'I' && tiff[1] == 'I'))
        return std::nullopt;
    const TiffReader r(tiff, bigEndian);
    // At least 8 bytes are known here, so the header reads at 2 and 4 stay in the block.
    if (r.u16(2) != 42) return std::nullopt;

    const std::size_t ifd = r.u32(4);
    if (!r.has(ifd, 2)) return std::nullopt;
    const std::size_t entries = r.u16(ifd);
    for (std::size_t i = 0; i < entries; ++i) {
        // Each directory entry is 12 bytes after the 2-byte count: tag, type, count and a 4-byte
        // value field.
        const std::size_t entry = ifd + 2 + 12 * i;
        if (!r.has(entry, 12)) return std::nullopt;
        if (r.u16(entry) != kOrientationTag) continue;
        const std::uint16_t type = r.u16(entry + 2);
        // A count other than 1 is rejected rather than skipped.
        if (r.u32(entry + 4) != 1) return std::nullopt;
        // The standard says SHORT; a LONG is taken too, as some writers use it.
        const std::uint32_t value = type == kTypeShort ? r.u16(entry + 8) : type == kTypeLong ? r.u32(entry + 8) : 0;
        // Any other type yields 0 above and is rejected here.
        if (value < 1 || value > 8) return std::nullopt;
        return int(value);
    }
    return std::nullopt;
}

std::optional<media::DisplayOrientation> orientationFromExif(int value) {
    // {swapAxes, flipX, flipY}, indexed by value − 1.
    static constexpr std::array<media::DisplayOrientation, 8> kByValue{{
        {false, false, false},
        {false, true, false},
        {false, true, true},
        {false, false, true},
        {true, false, false},
        {true, true, false},
        {true, true, true},
        {true, false, true},
    }};
    if (value < 1 || value > 8) return std::nullopt;
    // Value 6, for example, reads index 5: {true, true, false}.
    return kByValue[std::size_t(value - 1)];
}

std::optional<int> pngExifOrientation(QIODevice& device) {
    static constexpr char kSignature[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    char signature[8];
    if (device.read(signature, 8) != 8 || std::memcmp(signature, kSignature, 8) != 0) return std::nullopt;

    for (;;) {
        char header[8];
        if (device.read(header, 8) != 8) return std::nullopt;
        const std::uint32_t length = bigEndian32(header);
        // Longer lengths exceed the PNG format's 2^31 − 1 limit.
        if (length > 0x7fffffffu) return std::nullopt;  // the format's own limit: a corrupt header
        const QByteArrayView type(header + 4, 4);
        if (type == QByteArrayView("IEND")) return std::nullopt;
        if (type == QByteArrayView("eXIf")) {
            // Reading stops here rather than allocating an oversized block.
            if (length > kMaxExifChunk) return std::nullopt;
            const QByteArray block = device.read(length);
            if (block.size() != qsizetype(length)) return std::nullopt;
            return exifOrientationValue(block);
        }
        // For example, a 13-byte IHDR chunk skips 17 bytes to reach the next header.
        const qint64 skip = qint64(length) + 4;  // the data and its CRC
        if (device.skip(skip) != skip) return std::nullopt;
    }
}

}  // namespace kavren::footage
