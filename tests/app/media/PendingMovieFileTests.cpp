#include "app/media/PendingMovieFile.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/MediaTestSupport.h"

namespace kavren::media {
namespace pending_movie_file_tests {

using namespace kavren::media::test;

// The rename itself decides whether an earlier file wins, so a file that appears between the
// writer's last look and the rename is kept too.
TEST(PendingMovieFileTest, CommittingWithKeepNeverReplacesAnEarlierFile) {
    struct Row {
        const char* name;
        ExistingFile existing;
        bool earlierFile;
        bool placed;
        std::string content;  // of the target afterwards
    };
    const std::vector<Row> rows = {
        {"replace, nothing there", ExistingFile::replace, false, true, "movie"},
        {"replace, earlier file", ExistingFile::replace, true, true, "movie"},
        {"keep, nothing there", ExistingFile::keep, false, true, "movie"},
        {"keep, earlier file", ExistingFile::keep, true, false, "an earlier render"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::string target = folder.filePath("out.mov").toStdString();
        PendingMovieFile file(target);
        writeFile(file.temporaryPath(), "movie");
        if (row.earlierFile) writeFile(target, "an earlier render");
        EXPECT_EQ(file.commit(row.existing), row.placed);
        EXPECT_EQ(readFile(target), row.content);
        EXPECT_EQ(folderEntries(folder.path().toStdString()), std::vector<std::string>{"out.mov"});
    }
}

}  // namespace pending_movie_file_tests
}  // namespace kavren::media
