// Opening project files that are too large, too deep or too much for memory, and reading them from
// disk: each is refused with a ProjectReadError, never an escaping exception or an ended program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/project/ProjectFile.h"
#include "tests/model/core/AddressSpaceLimit.h"

namespace kavren {
namespace project_file_limits_tests {

namespace fs = std::filesystem;

// A folder of the test's own, removed with it.
class Folder {
public:
    Folder() : path_(fs::temp_directory_path() / ("kavren-project-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string messageOf(auto&& read) {
    try {
        read();
    } catch (const ProjectReadError& e) {
        return e.message();
    }
    return "<read>";
}

TEST(ProjectFileLimits, ReadsAFileAndRefusesWhatCannotBeRead) {
    Folder folder;
    const Project p = Project::makeDefault();
    const fs::path file = folder.path() / "Saved.kavrenvfx";
    std::ofstream(file, std::ios::binary) << ProjectFile::data(p);
    EXPECT_EQ(ProjectFile::read(file), p);

    EXPECT_EQ(messageOf([&] { ProjectFile::read(folder.path() / "Missing.kavrenvfx"); }),
              ProjectFile::unreadableMessage);
    EXPECT_EQ(messageOf([&] { ProjectFile::read(folder.path()); }), ProjectFile::unreadableMessage);
    // A file saved as UTF-16 by a text editor, mark first.
    const fs::path wide = folder.path() / "Wide.kavrenvfx";
    std::ofstream(wide, std::ios::binary) << std::string("\xFF\xFE{\0\"\0n\0", 8);
    EXPECT_EQ(messageOf([&] { ProjectFile::read(wide); }), "The data is UTF-16 text, not UTF-8 text.");
}

TEST(ProjectFileLimits, FilesOverTheCapAreRefusedBeforeReading) {
    EXPECT_EQ(ProjectFile::maxFileBytes, 512u * 1024 * 1024);
    EXPECT_NE(std::string(ProjectFile::tooLargeMessage).find("512 MiB"), std::string::npos);
    Folder folder;
    // Sparse: one byte over the cap takes no room on disk, and reading it would take seconds.
    const fs::path huge = folder.path() / "Huge.kavrenvfx";
    std::ofstream(huge, std::ios::binary).put('{');
    fs::resize_file(huge, ProjectFile::maxFileBytes + 1);
    EXPECT_EQ(messageOf([&] { ProjectFile::read(huge); }), ProjectFile::tooLargeMessage);

    // The same cap on bytes handed over directly: pages that are never touched cost nothing.
    const std::size_t size = ProjectFile::maxFileBytes + 1;
    void* pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    EXPECT_EQ(messageOf([&] { ProjectFile::project(std::string_view(static_cast<const char*>(pages), size)); }),
              ProjectFile::tooLargeMessage);
    ::munmap(pages, size);
}

// The reading of a 20 MB file of brackets stops at the first level too deep: in a process that may
// grow by 64 MB (building its tree took about 770 MB) it is refused with the place named.
TEST(ProjectFileLimits, DeepNestingIsRefusedWhereItIsMet) {
    const std::string deep = "{\"name\": \"x\",\n \"bins\": " + std::string(20'000'000, '[');
    const std::string refusal = "The data is nested too deeply (more than 512 levels) at line 2, column 521.";
    if (!test::addressSpaceLimitWorks) {
        // The place named is still the first level too deep, not the end of the text.
        EXPECT_EQ(messageOf([&] { ProjectFile::project(deep); }), refusal);
        GTEST_SKIP() << "a sanitizer build cannot limit its address space";
    }
    EXPECT_EXIT(
        {
            if (!test::limitAddressSpaceGrowth(64u << 20)) std::_Exit(3);
            std::_Exit(messageOf([&] { ProjectFile::project(deep); }) == refusal ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A file whose tree does not fit in memory is a read error, and the half-built tree is freed
// without needing memory of its own (the library's destructor would, and end the program).
TEST(ProjectFileLimits, RunningOutOfMemoryIsAReadError) {
    if (!test::addressSpaceLimitWorks) GTEST_SKIP() << "a sanitizer build cannot limit its address space";
    // 16 million numbers: 32 MB of text, a quarter of a gigabyte as a tree.
    std::string bytes = "{\"name\": \"x\", \"extra\": [0";
    bytes.reserve(bytes.size() + 32'000'010);
    for (int i = 1; i < 16'000'000; ++i) bytes += ",0";
    bytes += "]}";
    EXPECT_EXIT(
        {
            if (!test::limitAddressSpaceGrowth(96u << 20)) std::_Exit(3);
            const std::string message = messageOf([&] { ProjectFile::project(bytes); });
            std::_Exit(message == ProjectFile::outOfMemoryMessage ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // With memory enough, the same bytes read.
    EXPECT_EQ(ProjectFile::project(bytes).name, "x");
}

}  // namespace project_file_limits_tests
}  // namespace kavren
