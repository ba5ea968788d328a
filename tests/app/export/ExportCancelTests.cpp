/*
 * Tests how ExportJob and ExportPipeline react to the cancel flag on ExportHooks and to a job
 * dropped midway. A job is driven by start, then step once per frame until step returns false,
 * then finish. Setting the flag makes the next step throw ExportFailure with the canceled message;
 * the job is then in the cancelled phase and refuses further steps. Each test then checks what the
 * output folder holds: an earlier file untouched, a playable movie of the frames written so far,
 * or nothing.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "app/export/ExportHooks.h"
#include "app/export/ExportJob.h"
#include "app/export/ExportPipeline.h"
#include "app/media/ExportMessages.h"
#include "app/render/pipeline/FrameRenderer.h"

namespace kavren {
namespace export_cancel_tests {

using namespace kavren::test;

constexpr int kFrames = 8;

// Returns 0 when the probe gave no object or no streams, and -1 when the frame count is absent or
// not a string, so a missing count never passes as zero frames.
int countedFrames(const nlohmann::json& info) {
    if (!info.is_object() || info["streams"].empty()) return 0;
    const auto& counted = info["streams"][0]["nb_read_frames"];
    return counted.is_string() ? std::stoi(counted.get<std::string>()) : -1;
}

class ExportCancelTest : public test::ExportFixture {};

// Cancelling during frame k (after k frames are appended) stops before frame k + 1. Where nothing
// was at the target, a playable movie of those k frames is left there (nothing at all when k is 0);
// a file that was there, before the export or put there while it ran, stays as it was.
TEST_F(ExportCancelTest, ACancelKeepsAnEarlierFileOrLeavesAPlayableMovieOfTheFramesSoFar) {
    enum class Earlier { none, beforeStart, whileWriting };
    struct Row {
        const char* name;
        ExportCodec codec;
        int framesBeforeCancel;
        Earlier earlier;
    };
    const std::vector<Row> rows = {
        {"H.264 before any frame", ExportCodec::h264, 0, Earlier::none},
        {"ProRes 4444 before any frame", ExportCodec::prores4444, 0, Earlier::none},
        {"H.264 after three frames", ExportCodec::h264, 3, Earlier::none},
        {"HEVC after one frame", ExportCodec::hevc, 1, Earlier::none},
        {"ProRes 422 after five frames", ExportCodec::prores422, 5, Earlier::none},
        {"ProRes 422 HQ after the second-last frame", ExportCodec::prores422HQ, kFrames - 1, Earlier::none},
        {"earlier file, before any frame", ExportCodec::h264, 0, Earlier::beforeStart},
        {"earlier file, after three frames", ExportCodec::hevc, 3, Earlier::beforeStart},
        {"earlier file, after the second-last frame", ExportCodec::prores4444, kFrames - 1, Earlier::beforeStart},
        {"file put there while writing", ExportCodec::prores422, 2, Earlier::whileWriting},
    };
    // kFrames / 10.0 = 0.8 seconds at 10 fps gives the 8 frames the rows count against.
    const Project project = markerProject(kWidth, kHeight, 10, kFrames / 10.0, 0, kFrames);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path("cancelled.movie");
        // Removed on each row so a movie left by the row before does not count as an earlier file.
        std::filesystem::remove(file);
        if (row.earlier == Earlier::beforeStart) writeFile(file, "an earlier render");
        // Clears the cancel flag and progress left by the previous row.
        hooks_.reset();
        ExportJob job(project, renderItem(project, file, row.codec), renderer_, hooks_);
        job.start();
        // Each of the first k steps must write a frame and report more to come.
        for (int i = 0; i < row.framesBeforeCancel; ++i) ASSERT_TRUE(job.step());
        if (row.earlier == Earlier::whileWriting) writeFile(file, "an earlier render");
        // Set only after k frames, so the very next step is the one that must stop.
        hooks_.setCancelled(true);
        try {
            job.step();
            ADD_FAILURE() << "the export went on";
        } catch (const ExportFailure& e) {
            EXPECT_EQ(e.message, media::exportMessage::canceled);
        }
        EXPECT_EQ(job.phase(), ExportJob::Phase::cancelled);
        EXPECT_EQ(job.framesWritten(), row.framesBeforeCancel);
        // Progress stays at the last written frame; for example, 3 of 8 frames leaves 0.375.
        EXPECT_EQ(hooks_.progress(), double(row.framesBeforeCancel) / kFrames);
        // Once cancelled, the job refuses steps with a logic_error rather than another
        // ExportFailure.
        EXPECT_THROW(job.step(), std::logic_error);
        EXPECT_TRUE(job.temporaryPath().empty());

        const auto entries = folderEntries(folder_.path().toStdString());
        // An earlier file wins over the partial movie, whether it was there before start or
        // written during the run.
        if (row.earlier != Earlier::none) {
            EXPECT_EQ(entries, std::vector<std::string>{"cancelled.movie"});
            EXPECT_EQ(readFile(file), "an earlier render");
            continue;
        }
        if (row.framesBeforeCancel == 0) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        EXPECT_EQ(entries, std::vector<std::string>{"cancelled.movie"});
        const nlohmann::json info = probe(file);
        ASSERT_TRUE(info.is_object());
        EXPECT_EQ(countedFrames(info), row.framesBeforeCancel);
        const int last = row.framesBeforeCancel - 1;
        // Decodes the last kept frame; its marker must equal its index, so the movie ends at frame
        // k - 1 and not before.
        const QImage decoded = decodeWithTool(file, last, kWidth, kHeight);
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(markerIndex(decoded.pixel(10, 10)), last) << describe(decoded.pixel(10, 10));
    }
}

TEST_F(ExportCancelTest, ACancelAfterTheLastFrameComesTooLateToStopTheExport) {
    const Project project = markerProject(kWidth, kHeight, 10, 0.3, 0, 3);
    const std::string file = path("late.mov");
    ExportJob job(project, renderItem(project, file, ExportCodec::prores422), renderer_, hooks_);
    job.start();
    // Runs every frame first, so the flag set afterwards finds no frame left to stop.
    while (job.step()) {
    }
    hooks_.setCancelled(true);
    // The step after the last frame returns false instead of throwing, and finish still completes
    // a 3-frame movie.
    EXPECT_FALSE(job.step());
    job.finish();
    EXPECT_EQ(countedFrames(probe(file)), 3);
}

// The blocking export reads the flag between frames too: here the interface's Cancel arrives while
// the third frame is being reported.
TEST_F(ExportCancelTest, TheRunToTheEndStopsAtTheFirstFrameAfterTheCancel) {
    const Project project = markerProject(kWidth, kHeight, 10, kFrames / 10.0, 0, kFrames);
    const std::string file = path("run.mp4");
    // The handler runs inside exportMovie each time progress is reported; after the third of 8
    // frames progress is 3/8 = 0.375, which sets the flag.
    QObject::connect(&hooks_, &ExportHooks::progressChanged, [&](double p) {
        if (p >= 3.0 / kFrames) hooks_.setCancelled(true);
    });
    try {
        ExportPipeline::exportMovie(project, renderItem(project, file, ExportCodec::h264), renderer_, hooks_);
        ADD_FAILURE() << "the export went on";
    } catch (const ExportFailure& e) {
        EXPECT_EQ(e.message, media::exportMessage::canceled);
    }
    // Exactly 3 frames, so the pipeline read the flag before rendering the fourth.
    EXPECT_EQ(countedFrames(probe(file)), 3);
    EXPECT_EQ(folderEntries(folder_.path().toStdString()), std::vector<std::string>{"run.mp4"});
}

// Quitting in the middle of an export, without cancelling it, keeps the earlier movie.
TEST_F(ExportCancelTest, AJobDroppedMidwayLeavesTheEarlierMovieAndNoTemporaryFile) {
    const Project project = markerProject(kWidth, kHeight, 10, kFrames / 10.0, 0, kFrames);
    const std::string file = path("dropped.mp4");
    writeFile(file, "an earlier render");
    std::string temporary;
    {
        // The job leaves scope after four frames with neither cancel nor finish called.
        ExportJob job(project, renderItem(project, file, ExportCodec::hevc), renderer_, hooks_);
        job.start();
        temporary = job.temporaryPath();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(job.step());
    }
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(readFile(file), "an earlier render");
    EXPECT_EQ(folderEntries(folder_.path().toStdString()), std::vector<std::string>{"dropped.mp4"});
}

}  // namespace export_cancel_tests
}  // namespace kavren
