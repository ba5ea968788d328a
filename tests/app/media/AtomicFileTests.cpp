/*
 * Tests AtomicFile, which writes new contents and commits them over a target file. The first test
 * swaps in failing disk calls through ScopedDiskCalls and checks that the earlier contents
 * survive, that no other entry is left in the folder, and that the error reports the step and
 * errno. The second test checks that a missing folder is made only on request and that a replaced
 * file keeps its mode bits.
 */
#include "app/media/AtomicFile.h"

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/MediaTestSupport.h"

namespace kavren::media {
namespace atomic_file_tests {

using namespace kavren::media::test;

// Fails the way a full disk does: it returns −1 with errno set to ENOSPC.
ssize_t noRoom(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
// Reports zero bytes written without setting errno; its row expects ENOSPC, so a write that makes
// no progress must be reported as no room.
ssize_t writesNothing(int, const void*, size_t) { return 0; }
// Fails at fsync; its row still expects Step::write, so a failed flush is reported as the write
// step.
int flushFindsNoRoom(int) {
    errno = ENOSPC;
    return -1;
}

// Whatever step fails, the earlier file stays as it was, nothing else is left in the folder and
// the error names the step and the system's reason.
TEST(AtomicFileTest, AFailedWriteOrFlushKeepsTheEarlierFile) {
    struct Row {
        const char* name;
        DiskCalls calls;
        AtomicWriteError::Step step;
        int code;
    };
    const std::vector<Row> rows = {
        {"no room to write", {&noRoom, &::fsync}, AtomicWriteError::Step::write, ENOSPC},
        {"a write that makes no progress", {&writesNothing, &::fsync}, AtomicWriteError::Step::write, ENOSPC},
        {"no room at the flush", {&::write, &flushFindsNoRoom}, AtomicWriteError::Step::write, ENOSPC},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const std::string target = folder.filePath("project.kavrenvfx").toStdString();
        writeFile(target, "earlier");
        // The replaced calls stay in effect until the end of this loop body, so each row starts
        // with only its own failures.
        ScopedDiskCalls calls(row.calls);
        try {
            AtomicFile file(target);
            file.write("the new contents");
            file.commit();
            ADD_FAILURE() << "reported success";
        } catch (const AtomicWriteError& e) {
            EXPECT_EQ(e.step, row.step);
            EXPECT_EQ(e.code, row.code);
        }
        EXPECT_EQ(readFile(target), "earlier");
        // The target must be the folder's only entry, so any temporary file has to be removed on
        // failure.
        EXPECT_EQ(folderEntries(folder.path().toStdString()), std::vector<std::string>{"project.kavrenvfx"});
    }
}

// A missing folder is made only when asked; a replaced file keeps its permissions.
TEST(AtomicFileTest, FoldersAndPermissions) {
    QTemporaryDir folder;
    const std::string nested = folder.filePath("a/b/out.kavrenvfx").toStdString();
    // Without MissingFolder::create the constructor throws, and the following check confirms it
    // created no folders.
    EXPECT_THROW(AtomicFile{nested}, AtomicWriteError);
    EXPECT_EQ(folderEntries(folder.path().toStdString()), std::vector<std::string>{});
    {
        AtomicFile file(nested, MissingFolder::create);
        file.write("made");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(readFile(nested), "made");

    ASSERT_EQ(::chmod(nested.c_str(), 0640), 0);
    AtomicFile file(nested);
    file.write("again");
    EXPECT_TRUE(file.commit());
    struct stat info {};
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    // Masking with 07777 compares only the permission, setuid, setgid and sticky bits, ignoring
    // the file-type bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(nested), "again");
}

}  // namespace atomic_file_tests
}  // namespace kavren::media
