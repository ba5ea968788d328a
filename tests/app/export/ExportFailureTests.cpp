/*
 * Drives ExportJob into each failure the export loop can reach and checks the outcome. Each must
 * end with its own user-facing message, the failed phase and no temporary file, with the folder as
 * it was. A failure comes either from a prepared project or render item that makes start throw, or
 * from a midway action run after two written frames. Those actions are a lowered file-size limit,
 * descriptors swapped to /dev/full, the temporary file removed, or a folder made at the target.
 * The file-size limit is process-wide, so it is lifted after every row. A second test checks that
 * start, step and finish throw std::logic_error when called out of order.
 */
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "app/export/ExportHooks.h"
#include "app/export/ExportJob.h"
#include "app/export/ExportPipeline.h"
#include "app/media/ExportMessages.h"
#include "app/render/pipeline/FrameRenderer.h"

namespace kavren {
namespace export_failure_tests {

using namespace kavren::test;
namespace fs = std::filesystem;
namespace message = media::exportMessage;

// Files may grow only to `bytes` while it lives, as on a full disk; writes beyond fail with EFBIG
// instead of stopping the process.
class FileSizeLimit {
public:
    // Keeps the hard limit and lowers only the soft one, so the destructor can raise it back.
    // Ignoring SIGXFSZ turns an over-limit write into an EFBIG error; under the default action the
    // signal would end the process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit before the signal action, so no write can pass the limit while SIGXFSZ is
    // back at its earlier action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Not copyable, so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// Points every descriptor the process holds on `file` at /dev/full, where each write fails with
// ENOSPC: a full disk under a running export without mounting one.
void fillDiskUnder(const std::string& file) {
    // Made canonical so it compares equal to the resolved targets of the /proc/self/fd links.
    const fs::path held = fs::canonical(file);
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    int replaced = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        // The error_code overload keeps an unreadable entry from throwing; such an entry yields an
        // empty path that never matches.
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec) != held) continue;
        // dup3 replaces the descriptor under the same number in one call, so the job keeps writing
        // through the number it holds, now into /dev/full.
        ASSERT_GE(::dup3(full, std::stoi(entry.path().filename().string()), O_CLOEXEC), 0);
        ++replaced;
    }
    ::close(full);
    // At least one match proves the job really had the temporary file open.
    EXPECT_GT(replaced, 0);
}

class ExportFailureTest : public test::ExportFixture {};

// Every failure reachable from the export loop ends the job with its sentence and leaves the folder
// as it was: the earlier movie intact, no temporary file, no folder made.
TEST_F(ExportFailureTest, EachFailureHasItsSentenceAndLeavesTheFolderAsItWas) {
    struct Row {
        const char* name;
        std::function<void(Project&, RenderItem&)> prepare;
        // Runs after the job has started and written two frames; none: the start itself fails.
        std::function<void(ExportJob&)> midway;
        std::string message;  // exact, or a prefix when `prefixOnly`
        bool prefixOnly = false;
    };
    // Declared outside the table because the file-size row's midway lambda captures it by
    // reference; it is reset after each row.
    std::unique_ptr<FileSizeLimit> limit;
    const std::vector<Row> rows = {
        {"composition no longer in the project", [](Project&, RenderItem& item) { item.compID = Uuid::random(); },
         nullptr, std::string(message::compositionMissing)},
        {"no output path", [](Project&, RenderItem& item) { item.outputPath.clear(); }, nullptr,
         std::string(message::noOutputPath)},
        {"blank output path", [](Project&, RenderItem& item) { item.outputPath = "  "; }, nullptr,
         std::string(message::noOutputPath)},
        {"output path names a folder", [&](Project&, RenderItem& item) { item.outputPath = path("folder"); }, nullptr,
         std::string(message::outputIsFolder)},
        {"output path ends in a separator", [&](Project&, RenderItem& item) { item.outputPath = path("new") + "/"; },
         nullptr, std::string(message::outputIsFolder)},
        {"output folder's parent is a file",
         [&](Project&, RenderItem& item) { item.outputPath = path("notes.txt") + "/out.mp4"; }, nullptr, "The folder “",
         true},
        {"composition wider than a movie can be",
         [](Project& project, RenderItem&) { project.compositions.front().width = 20000; }, nullptr,
         std::string(message::compositionTooLarge)},
        {"composition taller than an int can count",
         [](Project& project, RenderItem&) { project.compositions.front().height = std::int64_t{1} << 40; }, nullptr,
         std::string(message::compositionTooLarge)},
        {"composition without pixels", [](Project& project, RenderItem&) { project.compositions.front().width = 0; },
         nullptr, std::string(message::sizeUnusable)},
        {"frame rate beyond any movie's",
         [](Project& project, RenderItem&) { project.compositions.front().fps = 5000; }, nullptr,
         std::string(message::frameRateTooHigh)},
        {"duration not a number",
         [](Project& project, RenderItem&) { project.compositions.front().duration = std::nan(""); }, nullptr,
         std::string(ExportPipeline::frameRangeUnusable)},
        {"work area beyond counting",
         [](Project& project, RenderItem& item) {
             // A work-area end of 1e300 seconds gives a frame count no integer can hold, and
             // useWorkArea makes the item use it.
             project.compositions.front().workAreaEnd = 1e300;
             item.useWorkArea = true;
         },
         nullptr, std::string(ExportPipeline::frameRangeUnusable)},
        {"file size limit reached while writing frames",
         [](Project& project, RenderItem& item) {
             // A 1920 × 1080 composition in ProRes 422 HQ, so the frames after the midway point
             // grow the file past its size at two frames.
             project = markerProject(1920, 1080, 10, 0.6, 0, 6);
             // The item must name the new project's composition, or start would fail with
             // compositionMissing instead.
             item.compID = project.compositions.front().id;
             item.codec = ExportCodec::prores422HQ;
         },
         [&](ExportJob& job) { limit = std::make_unique<FileSizeLimit>(fs::file_size(job.temporaryPath())); },
         // The muxer holds back write errors until the movie is completed, then names the limit.
         std::string(message::fileTooLarge)},
        {"disk full while writing frames",
         [](Project& project, RenderItem& item) {
             // The same large project as the file-size row, so the frames still to come have bytes
             // to write into /dev/full.
             project = markerProject(1920, 1080, 10, 0.6, 0, 6);
             item.compID = project.compositions.front().id;
             item.codec = ExportCodec::prores422HQ;
         },
         [](ExportJob& job) { fillDiskUnder(job.temporaryPath()); }, std::string(message::diskFull)},
        {"disk full while completing a small movie", [](Project&, RenderItem&) {},
         [](ExportJob& job) { fillDiskUnder(job.temporaryPath()); }, std::string(message::diskFull)},
        {"temporary file taken away while writing", [](Project&, RenderItem&) {},
         [](ExportJob& job) { fs::remove(job.temporaryPath()); }, std::string(message::failed)},
        {"output path turned into a folder while writing",
         [&](Project&, RenderItem& item) { item.outputPath = path("later"); },
         [&](ExportJob&) { fs::create_directory(path("later")); }, std::string(message::outputIsFolder)},
    };
    const std::string target = path("movie.mp4");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Records what sits at and beside the target, so expectEarlierFilesKept can compare after
        // the row has failed.
        const auto before = placeEarlierFiles(target);

        // The default project is 64 × 48 with six frames in H.264, which each row's prepare may
        // change.
        Project project = markerProject(64, 48, 10, 0.6, 0, 6);
        RenderItem item = renderItem(project, target, ExportCodec::h264);
        row.prepare(project, item);
        hooks_.reset();
        ExportJob job(project, item, renderer_, hooks_);
        std::string got = "(no failure)";
        bool midwayReached = false;
        try {
            job.start();
            // Two steps reach the midway point; rows without a midway action must have thrown in
            // start before here.
            ASSERT_TRUE(job.step());
            ASSERT_TRUE(job.step());
            midwayReached = true;
            if (row.midway) row.midway(job);
            while (job.step()) {
            }
            job.finish();
        } catch (const ExportFailure& e) {
            got = e.message;
        }
        // Lifts the file-size limit before the checks below read and compare files.
        limit.reset();

        // A row with a midway action must get past start and two frames; a row without one must
        // fail before them.
        EXPECT_EQ(midwayReached, row.midway != nullptr);
        if (row.prefixOnly) {
            // rfind from position 0 matches only at the start, so this is a prefix test for
            // messages that go on to name a folder.
            EXPECT_EQ(got.rfind(row.message, 0), 0u) << got;
        } else {
            EXPECT_EQ(got, row.message);
        }
        EXPECT_EQ(job.phase(), ExportJob::Phase::failed);
        EXPECT_THROW(job.step(), std::logic_error);
        EXPECT_TRUE(job.temporaryPath().empty());
        // Removes the folder one row makes at the target's side, so it does not show up in later
        // folder comparisons.
        fs::remove(path("later"));
        expectEarlierFilesKept(target, before);
        // A failed start sets no progress.
        if (!row.midway) {
            EXPECT_EQ(hooks_.progress(), 0.0);
        }
    }
}

TEST_F(ExportFailureTest, CallsOutOfOrderAreRefused) {
    const Project project = markerProject(64, 48, 10, 0.2, 0, 2);
    ExportJob job(project, renderItem(project, path("order.mov"), ExportCodec::prores422), renderer_, hooks_);
    // Before start, neither step nor finish is allowed.
    EXPECT_THROW(job.step(), std::logic_error);
    EXPECT_THROW(job.finish(), std::logic_error);
    job.start();
    // A second start is refused.
    EXPECT_THROW(job.start(), std::logic_error);
    EXPECT_THROW(job.finish(), std::logic_error);  // frames remain
    while (job.step()) {
    }
    job.finish();
    EXPECT_EQ(job.phase(), ExportJob::Phase::done);
    // A completed job refuses a second finish, and the movie stays at the target.
    EXPECT_THROW(job.finish(), std::logic_error);
    EXPECT_TRUE(std::filesystem::exists(path("order.mov")));
}

}  // namespace export_failure_tests
}  // namespace kavren
