/*
 * Checks how FrameRenderer caches colour tables read from cube files. Each test writes files into
 * a ScratchFolder directory and drives rememberLUT or lutProblem with their paths. It then
 * inspects luts(), which maps a path to its parsed table. Together the tests pin down three rules:
 * a table once cached is not re-read, failed loads leave no entry and are retried, and the
 * reported problem clears as soon as the file on disk becomes loadable.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/render/pipeline/FrameRenderer.h"
#include "tests/app/render/ScratchFolder.h"

namespace kavren {
namespace remember_lut_tests {

namespace fs = std::filesystem;

using RememberLut = test::ScratchFolder;

// A 2 × 2 × 2 identity table: the size line followed by the eight corner colours, red varying
// fastest.
std::string identity2() {
    return "LUT_3D_SIZE 2\n"
           "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
}

TEST_F(RememberLut, LoadsOnceAndKeepsTheFirstTable) {
    FrameRenderer renderer;
    const std::string path = write("a.cube", identity2());
    renderer.rememberLUT(path);
    ASSERT_TRUE(renderer.luts().contains(path));
    EXPECT_EQ(renderer.luts().at(path).dimension, 2);
    // data[4] is 1 in this identity table and would be 0.5 in the all-halves table written next,
    // so this one value tells the two apart.
    EXPECT_FLOAT_EQ(renderer.luts().at(path).data[4], 1.0f);

    std::string halves = "LUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i) halves += "0.5 0.5 0.5\n";
    // Same path, new contents: the second rememberLUT must keep the cached table rather than parse
    // this file.
    write("a.cube", halves);
    renderer.rememberLUT(path);
    EXPECT_FLOAT_EQ(renderer.luts().at(path).data[4], 1.0f) << "a table once read is not read again";
}

TEST_F(RememberLut, UnreadableOrUnparsableFilesLeaveNoEntry) {
    FrameRenderer renderer;
    const std::string missing = (dir_ / "missing.cube").string();
    // One data line where size 2 needs eight, so parsing fails.
    const std::string broken = write("broken.cube", "LUT_3D_SIZE 2\n0 0 0\n");
    const std::string folder = (dir_ / "folder.cube").string();
    fs::create_directories(folder);
    // A missing path, a short file and a directory are the three ways a load can fail, and none
    // may add a map entry.
    for (const std::string& p : {missing, broken, folder}) {
        SCOPED_TRACE(p);
        renderer.rememberLUT(p);
        EXPECT_FALSE(renderer.luts().contains(p));
    }
    // A failed load is tried again once the file is there.
    write("missing.cube", identity2());
    renderer.rememberLUT(missing);
    EXPECT_TRUE(renderer.luts().contains(missing));
}

TEST_F(RememberLut, TheCacheSaysWhyATableIsNotAppliedUntilTheFileIsFixedOrBack) {
    FrameRenderer renderer;
    // Seven of the eight data lines size 2 needs.
    const std::string short7 = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n";
    const std::string broken = write("broken.cube", short7);
    const std::string missing = (dir_ / "gone.cube").string();
    const std::string folder = (dir_ / "folder.cube").string();
    fs::create_directories(folder);
    struct Row {
        std::string path;
        CubeError why;
    };
    const Row rows[] = {
        {broken, {"LUT_3D_SIZE 2 calls for 8 data lines and the file has 7", 1}},
        {missing, {"the file is missing", 0}},
        {folder, {"it is a folder", 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Asked without a choice first, as for a project just opened, and again from the cache.
        for (int pass = 0; pass < 2; ++pass) {
            const std::optional<CubeError> problem = renderer.lutProblem(row.path);
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->reason, row.why.reason);
            EXPECT_EQ(problem->line, row.why.line);
        }
        // Asking for the problem must not cache a table for a file that failed.
        EXPECT_FALSE(renderer.luts().contains(row.path));
    }

    // Fixed in place (one line longer, so its stamp differs), put back, and the folder replaced by
    // a file: each now applies, without being chosen again.
    write("broken.cube", identity2());
    write("gone.cube", identity2());
    // The directory must go before a file of the same name can be written.
    fs::remove(folder);
    write("folder.cube", identity2());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // No problem reported now, and the table is cached by the same call, with no rememberLUT
        // in between.
        EXPECT_FALSE(renderer.lutProblem(row.path));
        EXPECT_TRUE(renderer.luts().contains(row.path));
    }
}

}  // namespace remember_lut_tests
}  // namespace kavren
