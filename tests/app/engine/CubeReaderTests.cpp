/*
 * Tests the .cube lookup-table reader through parseCUBE, which yields an optional table, and
 * readCUBE, which yields either a table or a CubeError holding a reason and a line. Inputs are a
 * header plus a body of data lines, by default the eight corners of the unit cube. Tests swap, add
 * or drop lines to see which texts are accepted, what each refusal reports, how values and domains
 * are read, and how repeated size lines interact. A read table holds four floats per entry: the
 * three values from the line, then an alpha of 1, in file order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/CubeReader.h"

namespace kavren {
namespace cube_reader_tests {

// The eight corners with red changing fastest. Each line is six characters, so substr(6) drops the
// first entry and substr(12) drops the first two.
const char* kEight = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// Puts the header line above the body, which is the eight corners unless another body is given.
std::string cube(const std::string& header, const std::string& body = kEight) { return header + "\n" + body; }

TEST(CubeReader, ReadsASmallTableInFileOrder) {
    const auto lut = parseCUBE(cube("LUT_3D_SIZE 2"));
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->dimension, 2);
    // A size of 2 means 2³ = 8 entries, each four floats, giving 32 floats.
    ASSERT_EQ(lut->data.size(), 32u);  // 128 bytes
    const std::vector<float> second{1, 0, 0, 1};
    // The second line of the file, "1 0 0", lands in floats 4–7 with alpha 1 appended, so entries
    // keep file order.
    EXPECT_EQ(std::vector<float>(lut->data.begin() + 4, lut->data.begin() + 8), second);
    for (std::size_t i = 3; i < lut->data.size(); i += 4) EXPECT_EQ(lut->data[i], 1.0f);
}

TEST(CubeReader, AcceptsAndRejects) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // Several rows put the same faulty line either beside a full table or in place of one of its
    // lines. A NaN line after the eight good lines is accepted, while a NaN or infinite entry
    // replacing the first line is refused. On size, 100000 cubed is 10^15 and is still counted,
    // whereas 3000000 cubed, about 2.7×10^19, is refused.
    const Case cases[] = {
        {"comments and titles",
         "# made by hand\nTITLE \"x\"\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n\n" + cube("LUT_3D_SIZE 2"), true},
        {"crlf and trailing comment",
         "LUT_3D_SIZE 2\r\n0 0 0 # black\r\n1 0 0\r\n0 1 0\r\n1 1 0\r\n0 0 1\r\n1 0 1\r\n0 1 1\r\n1 1 1\r\n", true},
        {"unicode line separators", "LUT_3D_SIZE 2\u20280 0 0\u20291 0 0\u00850 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1",
         true},
        {"signed size and values",
         cube("LUT_3D_SIZE   +2", "+0.5 -0 1e-1\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n"), true},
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
        {"nan entry", cube("LUT_3D_SIZE 2", "nan 0 0\n" + std::string(kEight).substr(6)), false},
        {"infinite entry", cube("LUT_3D_SIZE 2", "0 inf 0\n" + std::string(kEight).substr(6)), false},
        {"entry too large for a float", cube("LUT_3D_SIZE 2", "0 0 1e39\n" + std::string(kEight).substr(6)), false},
        {"entry too large for a double", cube("LUT_3D_SIZE 2", "1e400 0 0\n" + std::string(kEight).substr(6)), false},
        {"nan line beside a full table", cube("LUT_3D_SIZE 2", std::string(kEight) + "nan nan nan\n"), true},
        {"vertical tab and form feed breaks", "LUT_3D_SIZE 2\v0 0 0\f1 0 0\r0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1",
         true},
        {"no-break spaces between numbers", cube("LUT_3D_SIZE 2", "0\u00a00\u30000\n" + std::string(kEight).substr(6)),
         true},
        {"tabs between numbers", cube("LUT_3D_SIZE 2", "0\t0\t\t0\n" + std::string(kEight).substr(6)), true},
        {"indented keyword", cube(" \tLUT_3D_SIZE 2"), true},
        {"lower-case keyword is data", cube("lut_3d_size 2"), false},
        {"size with trailing junk", cube("LUT_3D_SIZE 2x"), false},
        {"size with double sign", cube("LUT_3D_SIZE +-2"), false},
        {"decimal size", cube("LUT_3D_SIZE 2.0"), false},
        {"later size wins over a good one", cube("LUT_3D_SIZE 2") + "LUT_3D_SIZE 3\n", false},
        {"1D size at the start", "LUT_1D_SIZE 2\n" + cube("LUT_3D_SIZE 2"), false},
        {"huge size, few lines", cube("LUT_3D_SIZE 2097152"), false},
        {"only a size line", "LUT_3D_SIZE 2", false},
        {"Latin-1 in a comment", "# \xA9 Caf\xE9 Studio\n" + cube("LUT_3D_SIZE 2"), true},
        {"Latin-1 in a title", "TITLE \"Caf\xE9\"\n" + cube("LUT_3D_SIZE 2"), true},
        {"Latin-1 in a trailing comment", cube("LUT_3D_SIZE 2", "0 0 0 # caf\xE9\n" + std::string(kEight).substr(6)),
         true},
        {"Latin-1 in a data line", cube("LUT_3D_SIZE 2", std::string(kEight) + "0 0 caf\xE9\n"), false},
        {"Latin-1 space between numbers",
         cube("LUT_3D_SIZE 2",
              "0\xA0"
              "0 0\n" +
                  std::string(kEight).substr(6)),
         false},
        {"Latin-1 in the size line", cube("LUT_3D_SIZE 2 \xA9"), false},
        {"domain lines", "DOMAIN_MIN -1 0 0.5\nDOMAIN_MAX 2 4 1\n" + cube("LUT_3D_SIZE 2"), true},
        {"domain with two numbers", "DOMAIN_MAX 2 2\n" + cube("LUT_3D_SIZE 2"), false},
        {"domain not a number", "DOMAIN_MIN 0 x 0\n" + cube("LUT_3D_SIZE 2"), false},
        {"domain max below min", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 -1 1\n" + cube("LUT_3D_SIZE 2"), false},
        {"empty domain", "DOMAIN_MIN 1 1 1\n" + cube("LUT_3D_SIZE 2"), false},
        {"domain too narrow for a float", "DOMAIN_MAX 1e-40 1 1\n" + cube("LUT_3D_SIZE 2"), false},
        {"domain too wide for a float", "DOMAIN_MIN -3e38 0 0\nDOMAIN_MAX 3e38 1 1\n" + cube("LUT_3D_SIZE 2"), false},
        {"other domain keywords are skipped", "DOMAIN_TYPE x\n" + cube("LUT_3D_SIZE 2"), true},
        {"input range", "LUT_3D_INPUT_RANGE -0.5 2\n" + cube("LUT_3D_SIZE 2"), true},
        {"input range with one number", "LUT_3D_INPUT_RANGE 1\n" + cube("LUT_3D_SIZE 2"), false},
        {"input range not a number", "LUT_3D_INPUT_RANGE 0 one\n" + cube("LUT_3D_SIZE 2"), false},
        {"input range reversed", "LUT_3D_INPUT_RANGE 1 0\n" + cube("LUT_3D_SIZE 2"), false},
        {"empty input range", "LUT_3D_INPUT_RANGE 0.5 0.5\n" + cube("LUT_3D_SIZE 2"), false},
        {"input range too wide for a float", "LUT_3D_INPUT_RANGE -3e38 3e38\n" + cube("LUT_3D_SIZE 2"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entry points must agree on accepting the text.
        EXPECT_EQ(parseCUBE(c.text).has_value(), c.ok);
        // An empty reason marks success, so every refusal has to carry a non-empty reason.
        EXPECT_EQ(readCUBE(c.text).error.reason.empty(), c.ok) << "every refusal says why, and a table nothing";
    }
}

TEST(CubeReader, ARefusalSaysWhyWithItsLine) {
    const std::string seven = std::string(kEight).substr(6);  // the eight entries but the first
    struct Case {
        const char* name;
        std::string text;
        CubeError error;
    };
    const Case cases[] = {
        {"a missing data line",
         cube("LUT_3D_SIZE 2", seven),
         {"LUT_3D_SIZE 2 calls for 8 data lines and the file has 7", 1}},
        {"a size far beyond the data",
         "# big\n" + cube("LUT_3D_SIZE 100000"),
         {"LUT_3D_SIZE 100000 calls for 1000000000000000 data lines and the file has 8", 2}},
        {"an unknown keyword is not blamed for a missing line",
         cube("LUT_3D_SIZE 2", "LUT_IN_VIDEO_RANGE\n" + seven),
         {"LUT_3D_SIZE 2 calls for 8 data lines and the file has 7", 1}},
        {"a 1D table",
         "TITLE \"ramp\"\nLUT_1D_SIZE 2\n0 0 0\n1 1 1\n",
         {"it is a 1D table (LUT_1D_SIZE), and only 3D tables are read", 2}},
        {"garbage text",
         "\nDear reader,\nthis is a letter, not a table.\n",
         {"the text is neither a .cube keyword nor three numbers", 2}},
        {"a NaN value",
         cube("LUT_3D_SIZE 2", "0 0 0\n1 NaN 0\n" + std::string(kEight).substr(12)),
         {"\u201cNaN\u201d is not a finite number", 3}},
        {"an infinite value, lines counted across CR LF",
         "LUT_3D_SIZE 2\r\n\r\n0 0 inf\r\n" + seven,
         {"\u201cinf\u201d is not a finite number", 3}},
        {"a word among the numbers",
         cube("LUT_3D_SIZE 2", "0 zero 0\n" + seven),
         {"\u201czero\u201d is not a number", 2}},
        {"two numbers", cube("LUT_3D_SIZE 2", "0 0\n" + seven), {"a data line needs three numbers", 2}},
        {"size 1", cube("LUT_3D_SIZE 1", "0 0 0\n"), {"LUT_3D_SIZE must be at least 2, not 1", 1}},
        {"a size that is no whole number", cube("LUT_3D_SIZE 2.5"), {"LUT_3D_SIZE needs a whole number", 1}},
        {"a size too large to count", cube("LUT_3D_SIZE 3000000"), {"LUT_3D_SIZE 3000000 is too large", 1}},
        {"no size line", std::string(kEight), {"there is no LUT_3D_SIZE line", 0}},
        {"an empty file", "", {"the file is empty", 0}},
        {"only blank lines", " \n\t\n\n", {"the file is empty", 0}},
        {"a reversed domain",
         "DOMAIN_MIN 1 1 1\nDOMAIN_MAX 0 0 0\n" + cube("LUT_3D_SIZE 2"),
         {"the domain is empty, reversed or too wide", 2}},
        {"a short domain line", "DOMAIN_MIN 0 0\n" + cube("LUT_3D_SIZE 2"), {"DOMAIN_MIN needs three numbers", 1}},
        {"a short input range",
         "LUT_3D_INPUT_RANGE 1\n" + cube("LUT_3D_SIZE 2"),
         {"LUT_3D_INPUT_RANGE needs two numbers", 1}},
        {"bytes that are not UTF-8", cube("LUT_3D_SIZE 2", "0 0 0\n1 0 \xE9\n"), {"the text is not UTF-8", 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal never carries a table alongside its error.
        const CubeRead read = readCUBE(c.text);
        EXPECT_FALSE(read.table);
        EXPECT_EQ(read.error.reason, c.error.reason);
        EXPECT_EQ(read.error.line, c.error.line);
    }
    // The text gains a "(line N)" suffix only when the line is not 0.
    EXPECT_EQ((CubeError{"LUT_3D_SIZE must be at least 2, not 1", 4}).text(),
              "LUT_3D_SIZE must be at least 2, not 1 (line 4)");
    EXPECT_EQ((CubeError{"the file is empty", 0}).text(), "the file is empty");
}

TEST(CubeReader, ReadsValuesAsWritten) {
    struct Case {
        const char* name;
        std::string first;  // the first data line
        std::vector<float> entry;
    };
    const Case cases[] = {
        {"plain", "0.25 0.5 0.75", {0.25f, 0.5f, 0.75f, 1}},
        {"signs and exponents", "+1e-1 -0.5 2E0", {0.1f, -0.5f, 2.0f, 1}},
        {"extra pieces ignored", "0.5 0.5 0.5 0.9 # note", {0.5f, 0.5f, 0.5f, 1}},
        {"too small for a float reads as zero", "1e-60 -1e-400 0", {0.0f, -0.0f, 0.0f, 1}},
        {"leading point", ".5 5. 0", {0.5f, 5.0f, 0.0f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first data line is replaced, so each case checks just the first four floats.
        const auto lut = parseCUBE(cube("LUT_3D_SIZE 2", c.first + "\n" + std::string(kEight).substr(6)));
        ASSERT_TRUE(lut);
        EXPECT_EQ(std::vector<float>(lut->data.begin(), lut->data.begin() + 4), c.entry);
    }
}

TEST(CubeReader, ReadsTheDomain) {
    struct Case {
        const char* name;
        std::string before, after;  // lines around a 2³ table
        CubeDomain domain;
    };
    // The default domain equals 0 to 1 on every channel. A lone DOMAIN_MAX leaves the minimum at
    // 0, and among repeated lines the later one wins.
    const Case cases[] = {
        {"none given", "", "", CubeDomain{}},
        {"zero to one", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n", "", CubeDomain{}},
        {"per channel", "DOMAIN_MIN -0.5 0 0.25\nDOMAIN_MAX 2 4 1\n", "", CubeDomain{{-0.5f, 0, 0.25f}, {2, 4, 1}}},
        {"only a maximum", "DOMAIN_MAX 2 2 2\n", "", CubeDomain{{0, 0, 0}, {2, 2, 2}}},
        {"after the data, a later line wins", "", "DOMAIN_MAX 2 2 2\nDOMAIN_MAX 3 3 3\n",
         CubeDomain{{0, 0, 0}, {3, 3, 3}}},
        {"an input range on every channel", "LUT_3D_INPUT_RANGE -0.25 4\n", "",
         CubeDomain{{-0.25f, -0.25f, -0.25f}, {4, 4, 4}}},
        {"an input range after a domain replaces it", "DOMAIN_MIN 0 0.5 0\nDOMAIN_MAX 1 2 3\n",
         "LUT_3D_INPUT_RANGE 0 8  # log\n", CubeDomain{{0, 0, 0}, {8, 8, 8}}},
        {"a domain after an input range replaces one end", "LUT_3D_INPUT_RANGE 0 8\n", "DOMAIN_MAX 1 2 3\n",
         CubeDomain{{0, 0, 0}, {1, 2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lut = parseCUBE(c.before + cube("LUT_3D_SIZE 2") + c.after);
        ASSERT_TRUE(lut);
        EXPECT_EQ(lut->domain, c.domain);
    }
}

TEST(CubeReader, ALaterSizeLineReplacesAnEarlierOne) {
    std::string body;
    // Each red value equals the line's index, so the last entry can be checked for 26.
    for (int i = 0; i < 27; ++i) body += std::to_string(i) + " 0 0\n";
    // The 27 lines sit between the two size lines, and the later size of 3 decides the count: 3³ =
    // 27 entries, not 8.
    const auto lut = parseCUBE("LUT_3D_SIZE 2\n" + body + "LUT_3D_SIZE 3\n");
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->dimension, 3);
    ASSERT_EQ(lut->data.size(), 27u * 4);
    EXPECT_EQ(lut->data[4 * 26], 26.0f);
}

}  // namespace cube_reader_tests
}  // namespace kavren
