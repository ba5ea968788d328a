/*
 * Tests MovieWriter end to end by writing small movies of numbered marker colours and reading them
 * back three ways: as probe() JSON, as a frame decoded by decodeWithTool, and through
 * MovieFrameExtractor. Each test runs inside the FolderTest fixture's temporary folder, where
 * path() builds file names, and most tests loop over a table of rows with SCOPED_TRACE naming the
 * failing row. Every writer follows the same order: construct with options, call appendFrame for
 * each frame, then call finish, and only after that is the file inspected. Failure tests catch
 * MovieWriteError and compare its text with the exportMessage constants.
 */
#include "app/media/MovieWriter.h"

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/media/MovieFrameExtractor.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren::media {
namespace movie_writer_tests {

using namespace kavren::media::test;
namespace fs = std::filesystem;

// 64×48 is even in both directions, so no codec pads it; the odd-size test uses 65×49 to reach the
// padding path.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A frame of one premultiplied colour.
QImage solid(int width, int height, int r, int g, int b, int a = 255) {
    // The format is premultiplied, so for a<255 the r, g, b given must already be scaled by alpha,
    // as in the alpha test.
    QImage frame(width, height, QImage::Format_ARGB32_Premultiplied);
    frame.fill(qRgba(r, g, b, a));
    return frame;
}

// markerIndex() maps a decoded pixel back to the index, so a read-back frame can be checked
// against the position it was written at.
QImage markerFrame(int index, int width = kWidth, int height = kHeight) {
    const Rgb m = frameMarker(index);
    return solid(width, height, m.r, m.g, m.b);
}

// Yields an empty string when the key is missing or not a string, so a wrong probe result fails as
// a readable mismatch instead of a JSON type exception from get<std::string>().
std::string text(const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

class MovieWriterTest : public FolderTest {};

TEST_F(MovieWriterTest, EveryCodecWritesItsContainerCodecProfileAndPixelFormat) {
    struct Row {
        const char* name;
        MovieCodec codec;
        const char* file;  // the extension never chooses the container
        const char* brand;
        const char* codecName;
        const char* tag;
        const char* profile;
        const char* pixelFormat;  // as the decoder reports it
        int tolerance;            // decoded colour against the frame's
    };
    // The rows cover every codec; "b.mp4" and the extensionless "c" still expect the QuickTime
    // brand for ProRes, while "d.mov" expects isom for H.264.
    const std::vector<Row> rows = {
        {"ProRes 422", MovieCodec::prores422, "a.mov", "qt  ", "prores", "apcn", "Standard", "yuv422p10le", 4},
        {"ProRes 422 HQ", MovieCodec::prores422HQ, "b.mp4", "qt  ", "prores", "apch", "HQ", "yuv422p10le", 4},
        // Written from 10-bit 4:4:4 with alpha; FFmpeg's decoder hands every 4444 stream out at 12
        // bits.
        {"ProRes 4444", MovieCodec::prores4444, "c", "qt  ", "prores", "ap4h", "4444", "yuva444p12le", 4},
        {"H.264", MovieCodec::h264, "d.mov", "isom", "h264", "avc1", "High", "yuv420p", 10},
        {"HEVC", MovieCodec::hevc, "e.mp4", "isom", "hevc", "hvc1", "Main", "yuv420p", 10},
    };
    constexpr int frames = 4;
    constexpr double fps = 25;
    // Each row writes its own file, so one codec's output never feeds the next row's checks.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path(row.file);
        {
            // The inner block destroys the writer before probing, so the probed file is the
            // finished one and nothing the writer holds is still open.
            MovieWriter writer({file, row.codec, kWidth, kHeight, fps});
            for (int i = 0; i < frames; ++i) {
                writer.appendFrame(markerFrame(i));
                EXPECT_EQ(writer.framesWritten(), i + 1);
            }
            writer.finish();
        }
        const nlohmann::json info = probe(file);
        ASSERT_TRUE(info.is_object());
        EXPECT_EQ(text(info["format"]["tags"], "major_brand"), row.brand);
        ASSERT_EQ(info["streams"].size(), 1u);
        const nlohmann::json& video = info["streams"][0];
        EXPECT_EQ(text(video, "codec_name"), row.codecName);
        EXPECT_EQ(text(video, "codec_tag_string"), row.tag);
        EXPECT_EQ(text(video, "profile"), row.profile);
        EXPECT_EQ(text(video, "pix_fmt"), row.pixelFormat);
        EXPECT_EQ(video["width"], kWidth);
        EXPECT_EQ(video["height"], kHeight);
        // All codecs must tag BT.709 matrix, transfer and primaries with limited (tv) range,
        // whatever the source.
        EXPECT_EQ(text(video, "color_space"), "bt709");
        EXPECT_EQ(text(video, "color_transfer"), "bt709");
        EXPECT_EQ(text(video, "color_primaries"), "bt709");
        EXPECT_EQ(text(video, "color_range"), "tv");
        // One time base for every codec; at 25 fps each frame advances 60000 / 25 = 2400 ticks,
        // which is what the pts loop below checks.
        EXPECT_EQ(text(video, "time_base"), "1/60000");
        EXPECT_EQ(text(video, "nb_read_frames"), std::to_string(frames));
        ASSERT_EQ(info["frames"].size(), static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) EXPECT_EQ(info["frames"][i]["pts"], i * 2400) << "frame " << i;

        // The sample at (20, 20) must match marker 2 within the row's tolerance, which is looser
        // for the 4:2:0 lossy codecs than for ProRes.
        const QImage decoded = decodeWithTool(file, 2, kWidth, kHeight);
        ASSERT_FALSE(decoded.isNull());
        const Rgb m = frameMarker(2);
        EXPECT_TRUE(near(decoded.pixel(20, 20), m.r, m.g, m.b, 255, row.tolerance)) << describe(decoded.pixel(20, 20));

        // Read back by our own extractor, frame by frame at its exact times.
        MovieFrameExtractor extractor(file);
        ASSERT_TRUE(extractor.isReadable()) << extractor.error();
        for (int i = 0; i < frames; ++i) {
            // Frame i is asked for at exactly i / fps seconds; with 25 fps frame 3 is at 0.12 s.
            const QImage image = extractor.frameAt(i / fps, true);
            ASSERT_FALSE(image.isNull()) << "frame " << i;
            EXPECT_EQ(markerIndex(image.pixel(5, 5)), i);
        }
        // A time equal to the movie's length (4 / 25 = 0.16 s) lies past the last frame and must
        // give a null image.
        EXPECT_TRUE(extractor.frameAt(frames / fps, true).isNull());
    }
}

TEST_F(MovieWriterTest, FrameTimesComeFromTheIndexAndTheRateOnA60000Base) {
    struct Row {
        const char* name;
        MovieCodec codec;
        double fps;
        std::vector<std::int64_t> pts;
    };
    // Each pts is round(i × 60000 / fps) from the index, not a rounded step added up: at 7 fps the
    // step is 8571.43, frame 2 is 17142.86 → 17143, whereas 2 × 8571 would give 17142. At 29.97
    // fps frame 4 is 8008.008 → 8008.
    const std::vector<Row> rows = {
        {"30 fps", MovieCodec::h264, 30, {0, 2000, 4000, 6000, 8000}},
        {"29.97 fps", MovieCodec::h264, 29.97, {0, 2002, 4004, 6006, 8008}},
        {"24 fps", MovieCodec::prores422, 24, {0, 2500, 5000, 7500, 10000}},
        {"7 fps", MovieCodec::hevc, 7, {0, 8571, 17143, 25714, 34286}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row writes to the same name, so each writer also replaces the previous row's
        // movie; the unusual extension is accepted.
        const std::string file = path("times.movie");
        MovieWriter writer({file, row.codec, kWidth, kHeight, row.fps});
        for (std::size_t i = 0; i < row.pts.size(); ++i) writer.appendFrame(markerFrame(static_cast<int>(i)));
        writer.finish();
        const nlohmann::json info = probe(file);
        ASSERT_EQ(info["frames"].size(), row.pts.size());
        for (std::size_t i = 0; i < row.pts.size(); ++i)
            EXPECT_EQ(info["frames"][i]["pts"], row.pts[i]) << "frame " << i;
    }
}

// Forty frames give H.264 and HEVC enough length to use B-frames, so decode order differs from
// display order and the checks prove frames still come back in display order.
TEST_F(MovieWriterTest, ReorderingCodecsReadBackFrameForFrame) {
    constexpr int frames = 40;
    for (MovieCodec codec : {MovieCodec::h264, MovieCodec::hevc}) {
        SCOPED_TRACE(codec == MovieCodec::h264 ? "H.264" : "HEVC");
        const std::string file = path("long.mp4");
        MovieWriter writer({file, codec, kWidth, kHeight, 30});
        for (int i = 0; i < frames; ++i) writer.appendFrame(markerFrame(i));
        writer.finish();
        const nlohmann::json info = probe(file);
        EXPECT_EQ(text(info["streams"][0], "nb_read_frames"), std::to_string(frames));
        // Without B-frames this test would not exercise reordering at all, so their presence is
        // asserted rather than assumed.
        EXPECT_GT(info["streams"][0]["has_b_frames"].get<int>(), 0) << "B-frames expected";
        ASSERT_EQ(info["frames"].size(), static_cast<std::size_t>(frames));
        MovieFrameExtractor extractor(file);
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(info["frames"][i]["pts"], i * 2000) << "frame " << i;
            const QImage image = extractor.frameAt(i / 30.0, true);
            ASSERT_FALSE(image.isNull()) << "frame " << i;
            EXPECT_EQ(markerIndex(image.pixel(30, 20)), i) << describe(image.pixel(30, 20));
        }
    }
}

// Straight alpha for ProRes 4444 is the premultiplied value divided by 128/255: 100 → 199, 50 →
// 100, 25 → 50, alpha kept at 128. The other codecs have no alpha and must show the premultiplied
// colour itself at full opacity, as if composited over black.
TEST_F(MovieWriterTest, ProRes4444StoresStraightAlphaAndOtherCodecsShowTheFrameOverBlack) {
    // Left half premultiplied (100, 50, 25) at alpha 128, right half fully transparent.
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            frame.setPixel(x, y, x < kWidth / 2 ? qRgba(100, 50, 25, 128) : qRgba(0, 0, 0, 0));
    struct Row {
        const char* name;
        MovieCodec codec;
        std::array<int, 4> left;
        std::array<int, 4> right;
        int tolerance;
    };
    const std::vector<Row> rows = {
        {"ProRes 4444", MovieCodec::prores4444, {199, 100, 50, 128}, {0, 0, 0, 0}, 3},
        {"ProRes 422", MovieCodec::prores422, {100, 50, 25, 255}, {0, 0, 0, 255}, 3},
        {"H.264", MovieCodec::h264, {100, 50, 25, 255}, {0, 0, 0, 255}, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path("alpha.mov");
        MovieWriter writer({file, row.codec, kWidth, kHeight, 30});
        writer.appendFrame(frame);
        writer.finish();

        const QImage tools = decodeWithTool(file, 0, kWidth, kHeight);
        MovieFrameExtractor extractor(file);
        const QImage ours = extractor.frameAt(0, true);
        ASSERT_FALSE(tools.isNull());
        ASSERT_FALSE(ours.isNull());
        // Both the external tool's decode and the extractor's must agree with the row, so neither
        // reader can hide a wrong alpha interpretation.
        for (const QImage& image : {tools, ours}) {
            const QRgb left = image.pixel(8, 24);
            const QRgb right = image.pixel(56, 24);
            EXPECT_TRUE(near(left, row.left[0], row.left[1], row.left[2], row.left[3], row.tolerance))
                << describe(left);
            // For a fully transparent pixel only alpha is checked, since its colour channels carry
            // no meaning.
            if (row.right[3] == 0)
                EXPECT_EQ(qAlpha(right), 0) << describe(right);
            else
                EXPECT_TRUE(near(right, row.right[0], row.right[1], row.right[2], row.right[3], row.tolerance))
                    << describe(right);
        }
    }
}

// The source is 65×49, with its last column and last row in a second marker colour so padding by
// repetition can be told apart from padding by black.
TEST_F(MovieWriterTest, OddSizesArePaddedByRepeatingTheLastColumnAndRow) {
    constexpr int width = 65;
    constexpr int height = 49;
    // One colour, with the last column and the last row in another.
    const Rgb body = frameMarker(3);
    const Rgb edge = frameMarker(100);
    QImage frame = solid(width, height, body.r, body.g, body.b);
    for (int y = 0; y < height; ++y) frame.setPixel(width - 1, y, qRgb(edge.r, edge.g, edge.b));
    for (int x = 0; x < width; ++x) frame.setPixel(x, height - 1, qRgb(edge.r, edge.g, edge.b));

    struct Row {
        const char* name;
        MovieCodec codec;
        QSize encoded;
        int tolerance;  // the lossy codecs run at their low bit rates here
    };
    // ProRes 422 pads width only to 66 and keeps 49 rows, ProRes 4444 keeps 65×49 exactly, and
    // H.264/HEVC pad both to even, 66×50.
    const std::vector<Row> rows = {
        {"ProRes 422", MovieCodec::prores422, {66, 49}, 12},
        {"ProRes 422 HQ", MovieCodec::prores422HQ, {66, 49}, 12},
        {"ProRes 4444", MovieCodec::prores4444, {65, 49}, 12},
        {"H.264", MovieCodec::h264, {66, 50}, 24},
        {"HEVC", MovieCodec::hevc, {66, 50}, 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path("odd.mov");
        MovieWriter writer({file, row.codec, width, height, 30});
        // The encoded size is known straight after construction, before any frame.
        EXPECT_EQ(writer.encodedSize(), row.encoded);
        writer.appendFrame(frame);
        writer.appendFrame(frame);
        writer.finish();
        const nlohmann::json info = probe(file);
        EXPECT_EQ(info["streams"][0]["width"], row.encoded.width());
        EXPECT_EQ(info["streams"][0]["height"], row.encoded.height());
        const QImage decoded = decodeWithTool(file, 0, row.encoded.width(), row.encoded.height());
        ASSERT_FALSE(decoded.isNull());
        // lastX and lastY address the padded column and row themselves (x=65, y=49 for H.264),
        // which must copy the source's edge colour.
        const int lastX = row.encoded.width() - 1;
        const int lastY = row.encoded.height() - 1;
        EXPECT_TRUE(near(decoded.pixel(20, 20), body.r, body.g, body.b, 255, row.tolerance))
            << describe(decoded.pixel(20, 20));
        EXPECT_TRUE(near(decoded.pixel(lastX, 20), edge.r, edge.g, edge.b, 255, row.tolerance))
            << describe(decoded.pixel(lastX, 20));
        EXPECT_TRUE(near(decoded.pixel(20, lastY), edge.r, edge.g, edge.b, 255, row.tolerance))
            << describe(decoded.pixel(20, lastY));
    }
}

TEST_F(MovieWriterTest, FinishingEarlyGivesAPlayableMovieOfTheFramesSoFar) {
    struct Row {
        const char* name;
        MovieCodec codec;
        int framesBeforeCancel;
    };
    const std::vector<Row> rows = {
        {"H.264 after two frames", MovieCodec::h264, 2},
        {"HEVC after one frame", MovieCodec::hevc, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path("cancelled.mp4");
        // The earlier file must end up replaced by the short movie; the entry check after finish
        // also shows no temporary file is left beside it.
        writeFile(file, "an earlier render");
        MovieWriter writer({file, row.codec, kWidth, kHeight, 30});
        for (int i = 0; i < row.framesBeforeCancel; ++i) writer.appendFrame(markerFrame(i));
        writer.finish();
        EXPECT_EQ(folderEntries(folder_.path().toStdString()), std::vector<std::string>{"cancelled.mp4"});
        const nlohmann::json info = probe(file);
        ASSERT_TRUE(info.is_object());
        EXPECT_TRUE(info.contains("format"));
        ASSERT_EQ(info["streams"].size(), 1u);
        // Each movie's frame count equals the frames appended before finish; one frame is enough
        // for a valid HEVC file.
        EXPECT_EQ(text(info["streams"][0], "nb_read_frames"), std::to_string(row.framesBeforeCancel));
    }
}

// A movie without a frame would have no video track: none is written, and the caller is told.
TEST_F(MovieWriterTest, FinishingBeforeAnyFrameWritesNothing) {
    struct Row {
        const char* name;
        MovieCodec codec;
        ExistingFile existing;
        bool earlier;
    };
    const std::vector<Row> rows = {
        {"H.264 over an earlier file", MovieCodec::h264, ExistingFile::replace, true},
        {"ProRes 4444 with nothing there", MovieCodec::prores4444, ExistingFile::replace, false},
        {"HEVC kept beside nothing", MovieCodec::hevc, ExistingFile::keep, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path("empty.mp4");
        // Removing first keeps a previous row's file from leaking into a row that expects nothing
        // there.
        fs::remove(file);
        if (row.earlier) writeFile(file, "an earlier render");
        MovieWriter writer({file, row.codec, kWidth, kHeight, 30});
        // finish returns false when no frame was appended, whether asked to replace or keep; an
        // earlier file stays byte for byte and no file is created where none was.
        EXPECT_FALSE(writer.finish(row.existing));
        EXPECT_EQ(fs::exists(file), row.earlier);
        if (row.earlier) {
            EXPECT_EQ(readFile(file), "an earlier render");
        }
        EXPECT_EQ(folderEntries(folder_.path().toStdString()).size(), row.earlier ? 1u : 0u);
    }
}

// Run in a child process of its own: a file-size limit on this process, with its signal ignored so
// that the write fails with EFBIG. Exits 0 when the writer names the limit and leaves the earlier
// file as it was; otherwise says what happened on standard error and exits 1.
[[noreturn]] void writeOverAFileSizeLimit(const std::string& folder) {
    // The folder is passed in rather than taken from the fixture because this runs in the child
    // process.
    const std::string target = folder + "/big.mov";
    writeFile(target, "an earlier render");
    // Ignoring SIGXFSZ is needed because otherwise crossing the limit would kill the process
    // instead of making the write fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    // 48 KiB, small enough that a few 256×256 frames of noise in ProRes 4444 pass it.
    constexpr rlim_t kLimit = 48 * 1024;
    const rlimit limit{kLimit, kLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::fputs("no file-size limit could be set\n", stderr);
        std::exit(1);
    }
    // Noise, which ProRes cannot squeeze much: a few frames pass the limit.
    QImage noise(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A linear congruential generator with a fixed seed, so the noise is the same on every run;
    // the OR forces the alpha byte to 255 so the premultiplied pixels stay valid.
    std::uint32_t state = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = state | 0xFF000000u;
        }
    }
    std::string message = "(no failure)";
    try {
        MovieWriter writer({target, MovieCodec::prores4444, 256, 256, 30});
        // Thirty frames of noise far exceed the limit, so either appendFrame or finish must throw.
        for (int i = 0; i < 30; ++i) writer.appendFrame(noise);
        writer.finish();
    } catch (const MovieWriteError& e) {
        message = e.what();
    }
    const std::vector<std::string> left = folderEntries(folder);
    // Both the earlier file's contents and the folder listing are read before the folder is
    // removed below.
    const bool kept = readFile(target) == "an earlier render";
    // This process ends without unwinding, so its temporary folder goes here.
    fs::remove_all(folder);
    // Success needs all three: the file-size message exactly, the earlier file untouched, and
    // big.mov as the only entry.
    if (message == exportMessage::fileTooLarge && kept && left == std::vector<std::string>{"big.mov"}) std::exit(0);
    std::fprintf(stderr, "message: %s; earlier file kept: %d; files left: %zu\n", message.c_str(), int(kept),
                 left.size());
    std::exit(1);
}

TEST_F(MovieWriterTest, AMovieOverTheFileSizeLimitSaysSo) {
    // A fresh process rather than a fork: this one may hold threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty regex accepts any standard error, so only exit code 0 counts; on failure the
    // child's stderr line explains why.
    EXPECT_EXIT(writeOverAFileSizeLimit(folder_.path().toStdString()), ::testing::ExitedWithCode(0), "");
}

TEST_F(MovieWriterTest, ReplacesAnEarlierFileAndCreatesMissingFolders) {
    const std::string earlier = path("out.mp4");
    writeFile(earlier, "an earlier render");
    const std::string nested = path("renders/today/out.mov");
    // The first target replaces an existing file; the second needs the missing renders/today
    // folders created.
    for (const std::string& file : {earlier, nested}) {
        SCOPED_TRACE(file);
        MovieWriter writer({file, MovieCodec::prores422, kWidth, kHeight, 30});
        writer.appendFrame(markerFrame(0));
        writer.finish();
        EXPECT_EQ(text(probe(file)["streams"][0], "codec_name"), "prores");
    }
    EXPECT_EQ(folderEntries(path("renders/today")), std::vector<std::string>{"out.mov"});
    // Exactly these entries prove no temporary file was left in either folder.
    EXPECT_EQ(folderEntries(folder_.path().toStdString()), (std::vector<std::string>{"out.mp4", "renders"}));
}

// Each failure leaves the folder as it was: the earlier movie intact and no temporary file.
TEST_F(MovieWriterTest, FailuresLeaveTheEarlierFileAndNoTemporaryFile) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        std::function<void(const std::string& target)> run;
        std::string message;  // exact, or a prefix when `prefixOnly`
        bool prefixOnly = false;
    };
    // Constructing and dropping a writer is enough here: bad paths, sizes and rates must be
    // rejected by the constructor itself.
    auto writeOnly = [](MovieWriterOptions options) { MovieWriter writer(options); };
    const std::vector<Row> rows = {
        {"empty path",
         [&](const std::string&) {
             writeOnly({"", MovieCodec::h264, 64, 48, 30});
         },
         std::string(exportMessage::noOutputPath)},
        {"blank path",
         [&](const std::string&) {
             writeOnly({"  ", MovieCodec::h264, 64, 48, 30});
         },
         std::string(exportMessage::noOutputPath)},
        {"path is a folder",
         [&](const std::string&) {
             writeOnly({path("folder"), MovieCodec::h264, 64, 48, 30});
         },
         std::string(exportMessage::outputIsFolder)},
        {"path ends in a separator",
         [&](const std::string&) {
             // A trailing separator counts as a folder even though "new" does not exist.
             writeOnly({path("new") + "/", MovieCodec::prores422, 64, 48, 30});
         },
         std::string(exportMessage::outputIsFolder)},
        {"zero width",
         [&](const std::string& t) {
             writeOnly({t, MovieCodec::h264, 0, 48, 30});
         },
         std::string(exportMessage::sizeUnusable)},
        {"too wide",
         [&](const std::string& t) {
             writeOnly({t, MovieCodec::hevc, 20000, 48, 30});
         },
         std::string(exportMessage::compositionTooLarge)},
        {"too tall",
         [&](const std::string& t) {
             writeOnly({t, MovieCodec::prores422, 64, 16385, 30});
         },
         std::string(exportMessage::compositionTooLarge)},
        {"rate not a number",
         [&](const std::string& t) {
             writeOnly({t, MovieCodec::prores4444, 64, 48, nan});
         },
         std::string(exportMessage::frameRateUnusable)},
        {"rate of zero",
         [&](const std::string& t) {
             writeOnly({t, MovieCodec::h264, 64, 48, 0});
         },
         std::string(exportMessage::frameRateUnusable)},
        {"rate beyond 1000",
         [&](const std::string& t) {
             // Just above 1000 fps, and infinity, count as too high, while NaN and zero count as
             // unusable; the two messages differ.
             writeOnly({t, MovieCodec::h264, 64, 48, 1000.5});
         },
         std::string(exportMessage::frameRateTooHigh)},
        {"infinite rate",
         [&](const std::string& t) {
             writeOnly({t, MovieCodec::hevc, 64, 48, std::numeric_limits<double>::infinity()});
         },
         std::string(exportMessage::frameRateTooHigh)},
        {"parent is a file",
         [&](const std::string&) {
             writeOnly({path("notes.txt") + "/out.mp4", MovieCodec::h264, 64, 48, 30});
         },
         "The folder “", true},
        {"frame of the wrong size",
         [&](const std::string& t) {
             MovieWriter writer({t, MovieCodec::h264, 64, 48, 30});
             writer.appendFrame(markerFrame(0));
             // The first frame succeeds, so the size mismatch is caught on a writer that has
             // already written.
             writer.appendFrame(markerFrame(1, 32, 48));
         },
         std::string(exportMessage::frameNotWritten)},
        {"no pixels",
         [&](const std::string& t) {
             MovieWriter writer({t, MovieCodec::prores422HQ, 64, 48, 30});
             writer.appendFrame(nullptr, 256);
         },
         std::string(exportMessage::frameNotWritten)},
        {"rows too short",
         [&](const std::string& t) {
             MovieWriter writer({t, MovieCodec::prores422HQ, 64, 48, 30});
             const QImage frame = markerFrame(0);
             // The stride is one byte short of the 64 × 4 = 256 bytes a row of 64 ARGB pixels
             // needs, and must be refused.
             writer.appendFrame(frame.constBits(), 64 * 4 - 1);
         },
         std::string(exportMessage::frameNotWritten)},
        {"finish after a failed frame",
         [&](const std::string& t) {
             MovieWriter writer({t, MovieCodec::h264, 64, 48, 30});
             try {
                 writer.appendFrame(nullptr, 256);
             } catch (const MovieWriteError&) {
             }
             // After a frame has failed, finish must still throw rather than produce a movie.
             writer.finish();
         },
         std::string(exportMessage::failed)},
        {"temporary file taken away while writing",
         [&](const std::string& t) {
             MovieWriter writer({t, MovieCodec::prores422, 64, 48, 30});
             writer.appendFrame(markerFrame(0));
             // Removing the temporary file mid-write must make finish fail instead of leaving the
             // target missing or half-made.
             fs::remove(writer.temporaryPath());
             writer.finish();
         },
         std::string(exportMessage::failed)},
        {"target turned into a folder while writing",
         [&](const std::string&) {
             MovieWriter writer({path("later"), MovieCodec::h264, 64, 48, 30});
             writer.appendFrame(markerFrame(0));
             // The target path turns into a folder only after writing starts, so the check has to
             // happen again at finish.
             fs::create_directory(path("later"));
             writer.finish();
         },
         std::string(exportMessage::outputIsFolder)},
    };
    const std::string target = path("movie.mp4");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // before records what placeEarlierFiles set up, so expectEarlierFilesKept can compare the
        // folder afterwards.
        const auto before = placeEarlierFiles(target);
        std::string message = "(no failure)";
        try {
            row.run(target);
        } catch (const MovieWriteError& e) {
            message = e.what();
        }
        if (row.prefixOnly)
            EXPECT_EQ(message.rfind(row.message, 0), 0u) << message;
        else
            EXPECT_EQ(message, row.message);
        // The folder created by the last row must go before the next row, or that row would see an
        // extra entry.
        fs::remove(path("later"));
        expectEarlierFilesKept(target, before);
    }
}

TEST_F(MovieWriterTest, AWriterDroppedBeforeFinishingLeavesNothingBehind) {
    const std::string target = path("movie.mov");
    writeFile(target, "an earlier render");
    std::string temporary;
    {
        // The inner block drops the writer without finish, which must delete the temporary file
        // and keep the earlier target.
        MovieWriter writer({target, MovieCodec::prores4444, kWidth, kHeight, 30});
        temporary = writer.temporaryPath();
        writer.appendFrame(markerFrame(0));
        EXPECT_TRUE(fs::exists(temporary));
        // The temporary file must sit in the same folder as the target.
        EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(target).parent_path());
    }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(readFile(target), "an earlier render");
    EXPECT_EQ(folderEntries(folder_.path().toStdString()), std::vector<std::string>{"movie.mov"});
}

}  // namespace movie_writer_tests
}  // namespace kavren::media
