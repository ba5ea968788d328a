/*
 * Checks that decoding 8-bit sRGB bytes into linear float images, through the lookup table and its
 * row routines, gives the same bits as fromSrgb8Reference in five byte-order and alpha modes.
 * sameBits compares extents, windows and raw row bytes. The first test covers every colour byte
 * with every alpha. The second feeds awkward rows straight to decodeRunBaseline and, where the
 * processor has AVX2, to decodeRunAvx2. It checks that both match the reference and write nothing
 * past the row.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/CpuFeatures.h"
#include "app/engine/Srgb.h"
#include "app/engine/SrgbDecodeTable.h"

namespace kavren::img {
namespace srgb_decode_tests {

// Whether two images hold the same window and the same bits in it.
bool sameBits(const Image& a, const Image& b) {
    // Raw row bytes are compared, so signed zeros and NaN bits must match too; each pixel is 4
    // floats.
    if (a.extent() != b.extent() || a.window() != b.window()) return false;
    const std::size_t rowBytes = std::size_t(a.window().width()) * 4 * sizeof(float);
    for (int y = a.window().y0; y < a.window().y1; ++y)
        if (std::memcmp(a.row(y), b.row(y), rowBytes) != 0) return false;
    return true;
}

struct Mode {
    std::string name;
    ByteOrder order;
    AlphaMode alpha;
};
const std::vector<Mode> kModes{
    {"rgba premultiplied", ByteOrder::rgba, AlphaMode::premultiplied},
    {"bgra premultiplied", ByteOrder::bgra, AlphaMode::premultiplied},
    {"rgba straight", ByteOrder::rgba, AlphaMode::straight},
    {"bgra straight", ByteOrder::bgra, AlphaMode::straight},
    {"bgra opaque", ByteOrder::bgra, AlphaMode::opaque},
};

TEST(SrgbDecode, TableMatchesTheFormulaForEveryAlphaAndByte) {
    // Pixel (c, a) holds colour bytes made from c and alpha a; rows are padded to an odd pitch.
    const int w = 256, h = 256;
    // Each row has 12 bytes of padding filled with 0xee, which the decoder must skip by following
    // pitch.
    const std::ptrdiff_t pitch = w * 4 + 12;
    std::vector<std::uint8_t> bytes(std::size_t(pitch * h), 0xee);
    for (int a = 0; a < h; ++a)
        for (int c = 0; c < w; ++c) {
            std::uint8_t* p = bytes.data() + a * pitch + c * 4;
            // The three colour channels get c, 255 − c and c XOR 0x5a. Each byte value then
            // appears in every channel while the channels differ, so a swap of red and blue
            // changes the result.
            p[0] = std::uint8_t(c), p[1] = std::uint8_t(255 - c), p[2] = std::uint8_t(c ^ 0x5a), p[3] = std::uint8_t(a);
        }
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(sameBits(fromSrgb8(bytes.data(), w, h, pitch, m.order, m.alpha),
                             fromSrgb8Reference(bytes.data(), w, h, pitch, m.order, m.alpha)));
    }
}

TEST(SrgbDecode, BothRowBuildsMatchTheFormulaOnAwkwardRows) {
    struct Row {
        std::string name;
        int width;
        int clearFrom, clearTo;  // columns whose alpha is zero
        int run = 1;             // pixels repeat in runs of this length, as inside a drawn shape
    };
    const std::vector<Row> rows{
        {"one pixel", 1, 0, 0},
        {"one transparent pixel", 1, 0, 1},
        {"odd width", 13, 0, 0},
        {"transparent but the last", 17, 0, 16},
        {"transparent run in the middle", 41, 3, 35},
        {"transparent ends", 39, 0, 39},
        {"wide", 203, 100, 190},
        {"runs of one colour", 97, 0, 0, 11},
        {"runs of one colour ending mid-step", 64, 60, 64, 19},
        {"one colour throughout", 40, 0, 0, 1000},
    };
    std::uint32_t seed = 12345;
    // A fixed-seed linear congruential generator, so the rows are the same on every run; each byte
    // is taken from the top of the state.
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (const Row& row : rows) {
        std::vector<std::uint8_t> bytes(std::size_t(row.width) * 4);
        for (int x = 0; x < row.width; ++x) {
            for (int k = 0; k < 4; ++k) bytes[std::size_t(x * 4 + k)] = std::uint8_t(next() >> 24);
            // Every fifth pixel is forced opaque, then the clear range is set to zero. The copy
            // from the previous pixel comes last and overwrites all four bytes, so a repeated
            // pixel takes its run's first alpha.
            if (x % 5 == 0) bytes[std::size_t(x * 4 + 3)] = 255;
            if (x >= row.clearFrom && x < row.clearTo) bytes[std::size_t(x * 4 + 3)] = 0;
            if (x % row.run != 0) std::memcpy(&bytes[std::size_t(x * 4)], &bytes[std::size_t(x * 4 - 4)], 4);
        }
        for (const Mode& m : kModes) {
            SCOPED_TRACE(row.name + ", " + m.name);
            const Image want = fromSrgb8Reference(bytes.data(), row.width, 1, row.width * 4, m.order, m.alpha);
            const std::size_t floats = std::size_t(row.width) * 4;
            // The table depends only on whether alpha is straight; byte order and opacity reach
            // the run as flags.
            const float* table = srgb::decodeTable(m.alpha == AlphaMode::straight);
            const bool swapRB = m.order == ByteOrder::bgra, opaque = m.alpha == AlphaMode::opaque;
            // One spare pixel is filled with -1; checking it afterwards shows the run wrote no
            // more than width pixels.
            std::vector<float> got(floats + 4, -1.0f);  // one pixel more, which must stay untouched
            srgb::decodeRunBaseline(table, bytes.data(), got.data(), row.width, swapRB, opaque);
            EXPECT_EQ(std::memcmp(got.data(), want.row(0), floats * sizeof(float)), 0) << "baseline";
            if (hasAvx2()) {
                std::vector<float> wide(floats + 4, -1.0f);
                srgb::decodeRunAvx2(table, bytes.data(), wide.data(), row.width, swapRB, opaque);
                EXPECT_EQ(std::memcmp(wide.data(), want.row(0), floats * sizeof(float)), 0) << "AVX2";
                EXPECT_EQ(wide[floats], -1.0f);
            }
            EXPECT_EQ(got[floats], -1.0f);
            // The whole-image entry point must give the same bits as well.
            EXPECT_TRUE(sameBits(fromSrgb8(bytes.data(), row.width, 1, row.width * 4, m.order, m.alpha), want));
        }
    }
}

}  // namespace srgb_decode_tests
}  // namespace kavren::img
