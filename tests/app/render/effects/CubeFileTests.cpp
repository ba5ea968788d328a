/*
 * Checks that loadCubeFile accepts a small table even with a byte-order mark or non-UTF-8 bytes in
 * titles and comments, and refuses non-tables, missing paths, folders, devices and files over the
 * size limit. It also checks that readCubeFile gives a reason and a line for each refusal. Each
 * test writes its files into the fixture's scratch folder through write, which returns the path.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/render/effects/CubeFile.h"
#include "tests/app/render/ScratchFolder.h"

namespace kavren {
namespace cube_file_tests {

namespace fs = std::filesystem;

using CubeFileTest = test::ScratchFolder;

// A LUT_3D_SIZE 2 table has eight rows, one per corner, with red changing fastest.
const std::string kTable = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// Stray bytes are accepted in titles and comments, but one inside a number on a data line makes
// the file fail.
TEST_F(CubeFileTest, LoadsOrRefuses) {
    struct Case {
        const char* name;
        std::string path;
        bool ok;
    };
    const Case cases[] = {
        {"a table", write("a.cube", kTable), true},
        {"a byte-order mark", write("bom.cube", "\xEF\xBB\xBF" + kTable), true},
        {"UTF-8 in a title", write("title.cube", "TITLE \"caf\xC3\xA9\"\n" + kTable), true},
        {"Latin-1 in a title", write("latin1.cube", "TITLE \"caf\xE9\"\n" + kTable), true},
        {"Latin-1 in a comment", write("copyright.cube", "# \xA9 someone\n" + kTable), true},
        {"an encoded surrogate in a comment", write("surrogate.cube", "# \xED\xA0\x80\n" + kTable), true},
        {"Latin-1 in a data line",
         write("data.cube", kTable + "0\xA0"
                                     "0 0\n"),
         false},
        {"not a table", write("text.cube", "hello\n"), false},
        {"missing file", (dir_ / "none.cube").string(), false},
        {"a folder", dir_.string(), false},
        {"a device", "/dev/zero", false},
        {"empty path", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loadCubeFile(c.path).has_value(), c.ok);
    }
}

TEST_F(CubeFileTest, RefusesAFileOverTheLimitUnread) {
    const std::string path = write("big.cube", kTable);
    // The file is grown to one byte past kMaxCubeFileBytes. The size reason it gets shows the file
    // is refused before any parsing.
    fs::resize_file(path, kMaxCubeFileBytes + 1);  // sparse: costs no disk
    EXPECT_FALSE(loadCubeFile(path));
    EXPECT_EQ(readCubeFile(path).error.reason, "the file is larger than 128 MB");
}

TEST_F(CubeFileTest, ARefusalSaysWhy) {
    struct Case {
        const char* name;
        std::string path;
        CubeError error;
    };
    const Case cases[] = {
        {"a table", write("a.cube", kTable), {}},
        {"missing file", (dir_ / "none.cube").string(), {"the file is missing", 0}},
        {"empty path", "", {"the file is missing", 0}},
        {"a folder", dir_.string(), {"it is a folder", 0}},
        {"a device", "/dev/zero", {"it is not a regular file", 0}},
        {"an empty file", write("empty.cube", ""), {"the file is empty", 0}},
        // The line is the file's, the byte-order mark on the first.
        {"the reader's reason",
         write("size1.cube", "\xEF\xBB\xBF# one\nLUT_3D_SIZE 1\n0 0 0\n"),
         {"LUT_3D_SIZE must be at least 2, not 1", 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CubeRead read = readCubeFile(c.path);
        // A table comes back exactly when the reason is empty.
        EXPECT_EQ(read.table.has_value(), c.error.reason.empty());
        EXPECT_EQ(read.error.reason, c.error.reason);
        EXPECT_EQ(read.error.line, c.error.line);
    }
}

}  // namespace cube_file_tests
}  // namespace kavren
