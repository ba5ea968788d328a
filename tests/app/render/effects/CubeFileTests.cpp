#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/render/effects/CubeFile.h"

namespace kavren {
namespace {

namespace fs = std::filesystem;

class CubeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kavren-cube-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir_;
};

const std::string kTable = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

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
        {"invalid UTF-8", write("latin1.cube", "TITLE \"caf\xE9\"\n" + kTable), false},
        {"an encoded surrogate", write("surrogate.cube", "# \xED\xA0\x80\n" + kTable), false},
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
    fs::resize_file(path, kMaxCubeFileBytes + 1);  // sparse: costs no disk
    EXPECT_FALSE(loadCubeFile(path));
}

TEST(Utf8, WellFormedness) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"ascii", "abc", true},
        {"two bytes", "\xC3\xA9", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three", "\xE0\x80\xAF", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "\xE2\x82", false},
        {"stray continuation", "\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.bytes), c.ok);
    }
}

}  // namespace
}  // namespace kavren
