/*
 * Exports small marker projects through ExportPipeline::exportMovie, and through ExportJob step by
 * step, then inspects the results with ffprobe and a decoding tool. For each codec, one test
 * checks container brand, codec, profile, pixel format, colour tags, frame count, timestamps and
 * decoded colours. Other tests check a work-area export's range and timestamps, and when progress
 * is reported relative to the file appearing. They also check that edits after start do not reach
 * the export, and how transparency comes out with and without alpha. Frame i of a marker project
 * has a colour that markerIndex maps back to i.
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
#include "app/render/pipeline/FrameRenderer.h"
#include "model/project/LayerFactories.h"

namespace kavren {
namespace export_movie_tests {

using namespace kavren::test;

// Yields an empty string for a missing or non-string key, so a mismatch fails as a plain
// comparison instead of throwing from the JSON library.
std::string text(const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

class ExportMovieTest : public test::ExportFixture {};

TEST_F(ExportMovieTest, EveryCodecWritesItsContainerCodecFramesAndColours) {
    struct Row {
        const char* name;
        ExportCodec codec;
        const char* file;  // the extension never chooses the container
        const char* codecName;
        const char* profile;
        const char* pixelFormat;  // as the decoder reports it
        int tolerance;            // decoded colour against the composition's
    };
    const std::vector<Row> rows = {
        {"ProRes 422", ExportCodec::prores422, "a.mov", "prores", "Standard", "yuv422p10le", 4},
        {"ProRes 422 HQ", ExportCodec::prores422HQ, "b.mp4", "prores", "HQ", "yuv422p10le", 4},
        {"ProRes 4444", ExportCodec::prores4444, "c", "prores", "4444", "yuva444p12le", 4},
        {"H.264", ExportCodec::h264, "d.mov", "h264", "High", "yuv420p", 10},
        {"HEVC", ExportCodec::hevc, "renders/e.mp4", "hevc", "Main", "yuv420p", 10},
    };
    // Six frames at 10 fps, each a solid colour of its own.
    constexpr int frames = 6;
    // 10 fps for 0.6 seconds gives the six frames.
    const Project project = markerProject(kWidth, kHeight, 10, frames / 10.0, 0, frames);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The HEVC row's renders/ subfolder goes through path too, and the folder listing at the
        // end expects that folder to exist.
        const std::string file = path(row.file);
        hooks_.reset();
        // hooks_.reset starts each row at progress 0, so reaching 1.0 shows this export ran to its
        // end.
        ExportPipeline::exportMovie(project, renderItem(project, file, row.codec), renderer_, hooks_);
        EXPECT_EQ(hooks_.progress(), 1.0);

        const nlohmann::json info = probe(file);
        ASSERT_TRUE(info.is_object());
        // The brand follows fileExtension of the codec, not the file's name: "isom" where that is
        // mp4 and "qt  " otherwise, whatever the row's file is called.
        EXPECT_EQ(text(info["format"]["tags"], "major_brand"), fileExtension(row.codec) == "mp4" ? "isom" : "qt  ");
        ASSERT_EQ(info["streams"].size(), 1u);
        const nlohmann::json& video = info["streams"][0];
        EXPECT_EQ(text(video, "codec_name"), row.codecName);
        EXPECT_EQ(text(video, "profile"), row.profile);
        EXPECT_EQ(text(video, "pix_fmt"), row.pixelFormat);
        EXPECT_EQ(video["width"], kWidth);
        EXPECT_EQ(video["height"], kHeight);
        EXPECT_EQ(text(video, "color_primaries"), "bt709");
        EXPECT_EQ(text(video, "nb_read_frames"), std::to_string(frames));
        ASSERT_EQ(info["frames"].size(), std::size_t{frames});
        // 6000 ticks per frame at 10 fps means a time base of 1/60000 s, with the first frame at
        // 0.
        for (int i = 0; i < frames; ++i) EXPECT_EQ(info["frames"][i]["pts"], i * 6000) << "frame " << i;

        // First, middle and last frames, each sampled at two points against its marker colour
        // within the row's tolerance.
        for (int i : {0, 3, frames - 1}) {
            const QImage decoded = decodeWithTool(file, i, kWidth, kHeight);
            ASSERT_FALSE(decoded.isNull());
            const Rgb m = frameMarker(i);
            for (const QPoint at : {QPoint(2, 2), QPoint(40, 30)})
                EXPECT_TRUE(near(decoded.pixel(at), m.r, m.g, m.b, 255, row.tolerance))
                    << "frame " << i << ": " << describe(decoded.pixel(at));
        }
    }
    EXPECT_EQ(folderEntries(folder_.path().toStdString()),
              (std::vector<std::string>{"a.mov", "b.mp4", "c", "d.mov", "renders"}));
}

TEST_F(ExportMovieTest, TheWorkAreaStartsTheMovieAtTimeZeroWithTheFirstFrameOfTheArea) {
    // 30 fps, work area 1.25 s to 2 s: composition frames 38 to 59.
    Project project = markerProject(kWidth, kHeight, 30, 4, 36, 62);
    Composition& comp = project.compositions.front();
    comp.workAreaStart = 1.25;
    comp.workAreaEnd = 2.0;
    const std::string file = path("area.mov");
    ExportJob job(project, renderItem(project, file, ExportCodec::prores422, true), renderer_, hooks_);
    job.start();
    // 1.25 s × 30 = 37.5 gives first frame 38, and 2.0 s × 30 = 60 is left out, so frames 38 to 59
    // make 22 frames at 30 fps.
    EXPECT_EQ(job.range(), (ExportPipeline::FrameRange{38, 22, 30}));
    while (job.step()) {
    }
    job.finish();
    EXPECT_EQ(job.phase(), ExportJob::Phase::done);

    const nlohmann::json info = probe(file);
    ASSERT_EQ(info["frames"].size(), 22u);
    EXPECT_EQ(info["frames"][0]["pts"], 0);
    // The movie's time restarts at 0; with the same 1/60000 time base at 30 fps, frame 21 sits at
    // 21 × 2000 = 42000.
    EXPECT_EQ(info["frames"][21]["pts"], 21 * 2000);
    for (int i : {0, 1, 21}) {
        const QImage decoded = decodeWithTool(file, i, kWidth, kHeight);
        ASSERT_FALSE(decoded.isNull());
        // Markers keep the composition's frame numbers, so movie frame i shows composition frame
        // 38 + i.
        EXPECT_EQ(markerIndex(decoded.pixel(10, 10)), 38 + i) << "movie frame " << i;
    }
}

TEST_F(ExportMovieTest, ProgressReachesOneAfterTheLastFrameBeforeTheMovieIsInPlace) {
    const Project project = markerProject(kWidth, kHeight, 10, 0.4, 0, 4);
    const std::string file = path("progress.mp4");
    ExportJob job(project, renderItem(project, file, ExportCodec::h264), renderer_, hooks_);
    std::vector<double> seen;
    QObject::connect(&hooks_, &ExportHooks::progressChanged, [&](double p) { seen.push_back(p); });
    job.start();
    EXPECT_FALSE(job.temporaryPath().empty());
    EXPECT_TRUE(std::filesystem::exists(job.temporaryPath()));
    while (job.step()) {
    }
    // Four frames each add a quarter, and the last report arrives before finish, while the target
    // does not yet exist.
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(job.step());
    job.finish();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(folderEntries(folder_.path().toStdString()), std::vector<std::string>{"progress.mp4"});
}

TEST_F(ExportMovieTest, EditsAfterTheStartDoNotReachTheRunningExport) {
    Project project = markerProject(kWidth, kHeight, 10, 0.2, 0, 0);
    project.compositions.front().background = RGBA{0.2, 0.4, 0.6, 1};
    const std::string file = path("copy.mov");
    ExportJob job(project, renderItem(project, file, ExportCodec::prores422HQ), renderer_, hooks_);
    job.start();
    // Changing and then emptying the project after start must not reach the job, which renders
    // from what it held at start.
    project.compositions.front().background = RGBA::white;
    project.compositions.clear();
    while (job.step()) {
    }
    job.finish();
    const QImage decoded = decodeWithTool(file, 1, kWidth, kHeight);
    ASSERT_FALSE(decoded.isNull());
    // The first background, 0.2, 0.4, 0.6 times 255, gives 51, 102, 153, not white.
    EXPECT_TRUE(near(decoded.pixel(5, 5), 51, 102, 153, 255, 3)) << describe(decoded.pixel(5, 5));
}

TEST_F(ExportMovieTest, ProRes4444KeepsTheCompositionsTransparencyAsStraightAlpha) {
    Composition comp = Composition::make("Alpha", kWidth, kHeight, 10, 0.1);
    comp.background = RGBA::clear;
    // Half the composition wide and centred at a quarter of its width, so it covers exactly the
    // left half.
    Layer half = LayerFactory::solid("Half", comp, RGBA{0.8, 0.4, 0.2, 1}, kWidth / 2.0, double(kHeight));
    half.positionX = AnimProp1::constant(kWidth / 4.0);
    // Opacity 50 gives coverage 0.5, so alpha is 0.5 × 255 = 127.5, expected as 128.
    half.opacity = AnimProp1::constant(50);
    comp.layers.push_back(half);
    const Project project("Alpha", {}, {comp}, {}, {});
    struct Row {
        const char* name;
        ExportCodec codec;
        std::array<int, 4> left;   // straight colour and alpha
        std::array<int, 4> right;  // nothing drawn there
    };
    // The straight colour is 0.8, 0.4, 0.2 × 255 = 204, 102, 51; premultiplied by 0.5 over black
    // it is 102, 51, 25.5, expected as 26.
    const std::vector<Row> rows = {
        // Half-covered colour keeps its own value; only alpha carries the coverage.
        {"ProRes 4444", ExportCodec::prores4444, {204, 102, 51, 128}, {0, 0, 0, 0}},
        // Without alpha the movie shows the premultiplied 8-bit frame: the composition over black.
        {"ProRes 422", ExportCodec::prores422, {102, 51, 26, 255}, {0, 0, 0, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path("alpha.mov");
        ExportPipeline::exportMovie(project, renderItem(project, file, row.codec), renderer_, hooks_);
        const QImage decoded = decodeWithTool(file, 0, kWidth, kHeight);
        ASSERT_FALSE(decoded.isNull());
        const QRgb left = decoded.pixel(8, 24);
        const QRgb right = decoded.pixel(56, 24);
        EXPECT_TRUE(near(left, row.left[0], row.left[1], row.left[2], row.left[3], 4)) << describe(left);
        // Where alpha is 0 the colour carries nothing, so only alpha is checked.
        if (row.right[3] == 0) {
            EXPECT_EQ(qAlpha(right), 0) << describe(right);
        } else {
            EXPECT_TRUE(near(right, row.right[0], row.right[1], row.right[2], row.right[3], 4)) << describe(right);
        }
    }
}

}  // namespace export_movie_tests
}  // namespace kavren
