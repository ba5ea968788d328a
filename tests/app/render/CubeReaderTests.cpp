/*
 * Checks parseCUBE on text tables. The first test reads a size-2 table and looks at how its floats
 * are laid out: four floats per entry, in the order of the file. The second test runs a table of
 * inputs and checks only whether a table comes back.
 */
#include <gtest/gtest.h>

#include "app/render/CubeReader.h"

namespace kavren {
namespace {

// The eight entries a size-2 table needs (2 × 2 × 2), one RGB triple per line, with red changing
// fastest.
const char* kEight =
    "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// Puts a header line over a body, so cube("LUT_3D_SIZE 2") on its own is a complete, acceptable
// table.
std::string cube(const std::string& header, const std::string& body = kEight) { return header + "\n" + body; }

TEST(CubeReader, ReadsASmallTableInFileOrder) {
    const auto lut = parseCUBE(cube("LUT_3D_SIZE 2"));
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->dimension, 2);
    // 8 entries × 4 floats: each RGB triple gains a fourth value, which the loop below checks is
    // 1.
    ASSERT_EQ(lut->data.size(), 32u);  // 128 bytes
    const std::vector<float> second{1, 0, 0, 1};
    // The file's second line "1 0 0" lands at floats 4 to 7, so entries keep their file order.
    EXPECT_EQ(std::vector<float>(lut->data.begin() + 4, lut->data.begin() + 8), second);
    for (std::size_t i = 3; i < lut->data.size(); i += 4) EXPECT_EQ(lut->data[i], 1.0f);
}

TEST(CubeReader, AcceptsAndRejects) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // Nine entry lines are rejected, yet the cases with an extra or leading line of two numbers,
    // of "x 1 1" or of "1x 1 1" are accepted, so such lines do not count as entries. Spaces part
    // the keyword from the size but a tab does not. The last size line wins.
    const Case cases[] = {
        {"comments and titles", "# made by hand\nTITLE \"x\"\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n\n" + cube("LUT_3D_SIZE 2"), true},
        {"crlf and trailing comment",
         "LUT_3D_SIZE 2\r\n0 0 0 # black\r\n1 0 0\r\n0 1 0\r\n1 1 0\r\n0 0 1\r\n1 0 1\r\n0 1 1\r\n1 1 1\r\n", true},
        {"unicode line separators", "LUT_3D_SIZE 2\u20280 0 0\u20291 0 0\u00850 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1", true},
        {"signed size and values", cube("LUT_3D_SIZE   +2", "+0.5 -0 1e-1\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n"), true},
        {"seven lines", cube("LUT_3D_SIZE 2", "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n"), false},
        {"nine lines", cube("LUT_3D_SIZE 2", std::string(kEight) + "1 1 1\n"), false},
        {"size one", cube("LUT_3D_SIZE 1", "0 0 0\n"), false},
        {"no size", std::string(kEight), false},
        {"tab after keyword", cube("LUT_3D_SIZE\t2"), false},
        {"1D after a full table", cube("LUT_3D_SIZE 2") + "LUT_1D_SIZE 2\n", false},
        {"two numbers line changes count", cube("LUT_3D_SIZE 2", std::string(kEight) + "1 1\n"), true},
        {"non-numeric first piece skipped", cube("LUT_3D_SIZE 2", std::string("x 1 1\n") + kEight), true},
        {"number with junk", cube("LUT_3D_SIZE 2", std::string("1x 1 1\n") + kEight), true},
        {"later size replaces", "LUT_3D_SIZE 3\n" + cube("LUT_3D_SIZE 2"), true},
        {"huge size", cube("LUT_3D_SIZE 9223372036854775807"), false},
        {"overflowing size", cube("LUT_3D_SIZE 3000000"), false},
        {"negative size", cube("LUT_3D_SIZE -2"), false},
        {"empty", "", false},
        {"binary noise", std::string("\0\xff\xfe LUT_3D_SIZE", 15), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only whether a table came back is compared, not its contents.
        EXPECT_EQ(parseCUBE(c.text).has_value(), c.ok);
    }
}

}  // namespace
}  // namespace kavren
