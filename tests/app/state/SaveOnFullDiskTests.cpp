#include <cerrno>
#include <csignal>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/media/AtomicFile.h"
#include "model/project/ProjectFile.h"
#include "tests/app/state/ChildProcess.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace save_on_full_disk_tests {

const QString saveFailed = QStringLiteral("The project couldn\u2019t be saved.");

// A disk as the tests play it: `room` more bytes fit, then writes fail with ENOSPC; the flush
// fails with `flushError` when that is not 0.
namespace playedDisk {
std::int64_t room = 0;
int flushError = 0;

ssize_t write(int fd, const void* data, size_t size) {
    if (room <= 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t n = ::write(fd, data, std::min<std::uint64_t>(size, std::uint64_t(room)));
    if (n > 0) room -= n;
    return n;
}

int fsync(int fd) {
    if (flushError == 0) return ::fsync(fd);
    errno = flushError;
    return -1;
}
}  // namespace playedDisk

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList everything(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

Project sizedProject(bool large) {
    Project p = smallProject();
    p.name = large ? std::string(256 * 1024, 'L') : "Later";
    return p;
}

// Small projects are what the buffered writer held back until a flush it did not check, and large
// ones what reached the disk in pieces; both must keep the earlier file whole and say so.
TEST(SaveOnAFullDisk, KeepsTheEarlierFileAndRaisesTheAlert) {
    constexpr std::int64_t plenty = std::numeric_limits<std::int64_t>::max();
    struct Disk {
        const char* name;
        std::int64_t room;  // -1: half the project
        int flushError;
    };
    const std::vector<Disk> disks{
        {"no room", 0, 0},
        {"room for half the project", -1, 0},
        {"the flush finds no room", plenty, ENOSPC},
        {"the flush fails", plenty, EIO},
    };
    enum class Way { save, autoSave, autoSaveUntitled };
    const std::vector<std::pair<const char*, Way>> ways{
        {"save", Way::save}, {"autosave", Way::autoSave}, {"autosave of an untitled project", Way::autoSaveUntitled}};
    for (const Disk& disk : disks) {
        for (const auto& [wayName, way] : ways) {
            for (const bool large : {false, true}) {
                SCOPED_TRACE(std::string(disk.name) + ", " + wayName + (large ? ", large" : ", small"));
                const Project later = sizedProject(large);
                const std::size_t size = ProjectFile::data(later).size();
                if (!large) {
                    ASSERT_LT(size, 16384u);
                }

                QTemporaryDir dir;
                StateHarness h;
                AppState& s = *h.state;
                ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("copies")));
                AppPreferences prefs = h.preferences->data();
                prefs.autoSaveFolder = dir.filePath(QStringLiteral("copies")).toStdString();
                h.preferences->setData(prefs);
                const QString path = dir.filePath(QStringLiteral("shot.kavrenvfx"));
                ASSERT_TRUE(s.write(QUrl::fromLocalFile(path)));
                const QByteArray earlier = contents(path);
                if (way == Way::autoSaveUntitled) s.setFileURL(std::nullopt);

                s.setProject(later);
                s.setStatus(QStringLiteral("Before"));
                const std::optional<QUrl> fileBefore = s.fileURL();
                playedDisk::room = disk.room < 0 ? std::int64_t(size / 2) : disk.room;
                playedDisk::flushError = disk.flushError;
                {
                    media::ScopedDiskCalls played({&playedDisk::write, &playedDisk::fsync});
                    if (way == Way::save)
                        EXPECT_FALSE(s.write(QUrl::fromLocalFile(path)));
                    else
                        s.autoSave();
                    // Within the played disk's scope: the autosave writes on the documents' thread.
                    ASSERT_TRUE(waitForDocuments(s));
                }
                EXPECT_EQ(s.errorMessage(), saveFailed);
                EXPECT_EQ(s.status(), "Before");
                EXPECT_EQ(s.fileURL(), fileBefore);
                EXPECT_TRUE(contents(path) == earlier);
                EXPECT_EQ(everything(dir.path()),
                          (QStringList{QStringLiteral("copies"), QStringLiteral("shot.kavrenvfx")}));
                EXPECT_EQ(everything(dir.filePath(QStringLiteral("copies"))), QStringList{});
            }
        }
    }
}

constexpr const char* kLimitedSave = "SaveOnAFullDiskHelper.SaveUnderAFileSizeLimit";

// Not a test of its own: the child of the next test. Opens the project named by its argument,
// limits its files to the size of that file, and saves a larger project over it.
TEST(SaveOnAFullDiskHelper, SaveUnderAFileSizeLimit) {
    const char* target = childArgument();
    if (!target) GTEST_SKIP() << "run as a child only";
    StateHarness h;
    AppState& s = *h.state;
    const QUrl url = QUrl::fromLocalFile(QString::fromUtf8(target));
    s.open(url);
    ASSERT_TRUE(waitForDocuments(s));
    ASSERT_EQ(s.fileURL(), url);
    s.setProject(smallProject("Much longer than the earlier project"));
    // Writes past the limit then fail with EFBIG, as on a disk with that much room, instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(QFile(url.toLocalFile()).size()), RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool saved = s.write(url);
    tellParent("saved", saved ? QStringLiteral("yes") : QStringLiteral("no"));
    tellParent("alert", s.errorMessage().value_or(QStringLiteral("none")));
}

// The same through the real system: a file size limit in a child process stands in for the full
// disk, with a project far smaller than any write buffer.
TEST(SaveOnAFullDisk, AFileSizeLimitFailsTheSaveAndKeepsTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limited.kavrenvfx"));
    const std::string earlier = ProjectFile::data(Project("E", {}, {}, {}, {}));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier.data(), qint64(earlier.size()));
    }
    auto child = startChild(QString::fromLatin1(kLimitedSave), path);
    EXPECT_EQ(awaitValue(*child, QStringLiteral("saved")), "no");
    EXPECT_EQ(awaitValue(*child, QStringLiteral("alert")), saveFailed);
    EXPECT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(contents(path).toStdString(), earlier);
    EXPECT_EQ(everything(dir.path()), QStringList{QStringLiteral("limited.kavrenvfx")});
}

}  // namespace save_on_full_disk_tests
}  // namespace kavren::testing
