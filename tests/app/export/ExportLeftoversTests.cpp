#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QProcess>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "app/export/ExportJob.h"
#include "app/export/ExportPipeline.h"

namespace kavren {
namespace export_leftovers_tests {

using namespace kavren::test;
namespace fs = std::filesystem;

constexpr const char* kKilledTarget = "KAVREN_KILLED_EXPORT_TARGET";

class ExportLeftoversTest : public test::ExportFixture {
protected:
    // Runs an export to `target` in a child process (this test program, running the helper below)
    // that is killed after two frames; returns the temporary file it left.
    std::string killedExport(const std::string& target) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kKilledTarget, QString::fromStdString(target));
        child.setProcessEnvironment(environment);
        child.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                    {"--gtest_filter=ExportLeftoversHelper.KilledWhileExporting"});
        EXPECT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        const std::string left = child.readAllStandardOutput().toStdString();
        const auto from = left.find("temporary=");
        if (from == std::string::npos) {
            ADD_FAILURE() << "the child named no temporary file: " << left;
            return {};
        }
        return left.substr(from + 10, left.find('\n', from) - from - 10);
    }

    Project project_ = markerProject(64, 48, 10, 0.6, 0, 6);
};

// Not a test of its own: the child process of `killedExport`, skipped when run on its own.
TEST(ExportLeftoversHelper, KilledWhileExporting) {
    const char* target = std::getenv(kKilledTarget);
    if (!target) GTEST_SKIP() << "run by killedExport only";
    const Project project = markerProject(64, 48, 10, 0.6, 0, 6);
    FrameRenderer renderer;
    ExportHooks hooks;
    ExportJob job(project, renderItem(project, target, ExportCodec::prores422), renderer, hooks);
    job.start();
    job.step();
    job.step();
    std::printf("temporary=%s\n", job.temporaryPath().c_str());
    std::fflush(stdout);
    std::raise(SIGKILL);
}

// A killed export leaves its temporary file; the next export to the same target removes it, but
// neither the temporary file of an export still running nor a leftover of another target.
TEST_F(ExportLeftoversTest, TheNextExportRemovesLeftoversOfKilledExportsToItsTarget) {
    const std::string target = path("movie.mov");
    const std::string other = path("other.mov");
    const std::string leftover = killedExport(target);
    const std::string otherLeftover = killedExport(other);
    ASSERT_TRUE(fs::exists(leftover));
    ASSERT_TRUE(fs::exists(otherLeftover));

    ExportJob running(project_, renderItem(project_, target, ExportCodec::h264), renderer_, hooks_);
    running.start();
    ASSERT_TRUE(running.step());
    const std::string runningTemporary = running.temporaryPath();

    ExportJob next(project_, renderItem(project_, target, ExportCodec::prores422HQ), renderer_, hooks_);
    next.start();
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(runningTemporary));
    EXPECT_TRUE(fs::exists(otherLeftover));

    while (running.step()) {
    }
    running.finish();
    EXPECT_EQ(probe(target)["streams"][0]["codec_name"], "h264");
    while (next.step()) {
    }
    next.finish();
    EXPECT_EQ(probe(target)["streams"][0]["codec_name"], "prores");
    EXPECT_EQ(folderEntries(folder_.path().toStdString()),
              (std::vector<std::string>{fs::path(otherLeftover).filename().string(), "movie.mov"}));
}

// The temporary name fits beside targets whose own names are at the file-name limit of 255 bytes,
// cut between characters where the name is not ASCII.
TEST_F(ExportLeftoversTest, TargetsWithNamesAtTheLimitExport) {
    std::string accented;
    for (int i = 0; i < 125; ++i) accented += "é";
    struct Row {
        const char* name;
        std::string file;
    };
    const std::vector<Row> rows = {
        {"255 ASCII bytes", std::string(251, 'a') + ".mov"},
        {"254 bytes of two-byte characters", accented + ".mp4"},
        {"short", "m.mov"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string target = path(row.file);
        ExportJob job(project_, renderItem(project_, target, ExportCodec::prores422), renderer_, hooks_);
        job.start();
        const std::string temporary = fs::path(job.temporaryPath()).filename().string();
        EXPECT_LE(temporary.size(), 255u);
        EXPECT_EQ(temporary[0], '.');
        EXPECT_TRUE(QString::fromUtf8(temporary.c_str()).toUtf8().toStdString() == temporary)
            << "cut inside a character";
        while (job.step()) {
        }
        job.finish();
        EXPECT_EQ(probe(target)["streams"][0]["codec_name"], "prores");
        EXPECT_EQ(folderEntries(folder_.path().toStdString()), std::vector<std::string>{row.file});
        fs::remove(target);
    }
}

}  // namespace export_leftovers_tests
}  // namespace kavren
