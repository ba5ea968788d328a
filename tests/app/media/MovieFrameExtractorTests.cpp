/*
 * Checks MovieFrameExtractor against movies that the suite writes with the ffmpeg tool. It covers
 * probing and error messages, and which frame an exact or tolerant time request returns. It checks
 * when a request seeks rather than decodes on, as counted by counters(), and covers display-matrix
 * rotation, colours against the tool's own decode, coarse time bases, raw elementary streams and
 * VP9 alpha. Every generated frame carries a marker colour that markerIndex turns back into its
 * index, so shownFrame can report which frame a request produced. The files are built once in
 * SetUpTestSuite and shared; each test opens its own extractors.
 */
#include "app/media/MovieFrameExtractor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/MediaTestSupport.h"

namespace kavren::media {
namespace movie_frame_extractor_tests {

using namespace kavren::media::test;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFps = 30;
// 12 frames at 30 fps make plain.mp4 0.4 s long.
constexpr int kPlainFrames = 12;
// 60 frames at 30 fps make bframes.mp4 2 s long.
constexpr int kLongFrames = 60;
// Used as the raw streams' -g and as the basis of the decode bound after a seek.
constexpr int kKeyFrameSpacing = 10;
// At 25 fps each coarse frame lasts 0.04 s, and 10 of them last 0.4 s.
constexpr int kCoarseFps = 25;
constexpr int kCoarseFrames = 10;
// 90 frames at 30 fps, 3 s of raw stream.
constexpr int kRawFrames = 90;

class MovieFrameExtractorTest : public SuiteFolderTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(SuiteFolderTest::SetUpTestSuite());
        const QStringList h264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "8"};
        // With -bf 0, plain.mp4 has no B-frames, so its decode order is its display order.
        makeMarkerMovie(path("plain.mp4"), kWidth, kHeight, kPlainFrames, kFps, h264 + QStringList{"-bf", "0"});
        // Fixed B-frames and key frames every 10 frames, so that decode order differs from
        // display order and seeking has somewhere to go.
        makeMarkerMovie(path("bframes.mp4"), kWidth, kHeight, kLongFrames, kFps,
                        h264 + QStringList{"-x264-params", "bframes=3:b-adapt=0:scenecut=0:keyint=10:min-keyint=10"});

        // Blue with a red block at the top left, then tagged with a quarter-turn display matrix.
        QImage quadrant(kWidth, kHeight, QImage::Format_RGB888);
        // The red block covers the top-left 32×24 quarter.
        quadrant.fill(QColor(0, 0, 255));
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = 0; x < kWidth / 2; ++x) quadrant.setPixelColor(x, y, QColor(255, 0, 0));
        makeMovieFromRgbFrames(path("upright.mp4"), kWidth, kHeight, kFps, {quadrant, quadrant}, h264);
        // A stream copy with rotate=90 metadata leaves the stored pixels as they are and only adds
        // a display matrix. That is why rotated.mp4 probes as 48×64.
        runTool(ffmpegTool(),
                {"-hide_banner", "-loglevel", "error", "-y", "-i", QString::fromStdString(path("upright.mp4")), "-c",
                 "copy", "-metadata:s:v:0", "rotate=90", QString::fromStdString(path("rotated.mp4"))});

        // A 0.3 s tone with no picture, for the no-video-track error.
        runTool(ffmpegTool(),
                {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.3",
                 "-c:a", "aac", QString::fromStdString(path("audio-only.mov"))});
        // Time bases of one tick per frame (1/25 s), as MJPEG AVI, Y4M and MP4 files written with
        // a timescale equal to the rate have.
        makeMarkerMovie(path("coarse.avi"), kWidth, kHeight, kCoarseFrames, kCoarseFps, {"-c:v", "mjpeg", "-q:v", "2"});
        makeMarkerMovie(path("coarse.y4m"), kWidth, kHeight, kCoarseFrames, kCoarseFps, {"-pix_fmt", "yuv420p"});
        makeMarkerMovie(path("coarse.mp4"), kWidth, kHeight, kCoarseFrames, kCoarseFps,
                        h264 + QStringList{"-video_track_timescale", QString::number(kCoarseFps)});
        // Raw elementary streams: no container, no index, no time stamps of their own.
        for (const char* format : {"h264", "hevc"}) {
            // HEVC uses libx265 at CRF 8 with its logging silenced; H.264 reuses the settings
            // above.
            const QStringList codec =
                std::string(format) == "h264" ? h264 : QStringList{"-c:v",    "libx265",      "-pix_fmt",
                                                                   "yuv420p", "-x265-params", "log-level=none:crf=8"};
            // Each stream is first encoded into MP4 with a key frame every 10 frames. It is then
            // copied out with -f h264 or -f hevc, which leaves the bare stream.
            const std::string container = path(std::string("raw-") + format + ".mp4");
            makeMarkerMovie(container, kWidth, kHeight, kRawFrames, kFps,
                            codec + QStringList{"-g", QString::number(kKeyFrameSpacing)});
            runTool(ffmpegTool(),
                    {"-hide_banner", "-loglevel", "error", "-y", "-i", QString::fromStdString(container), "-c", "copy",
                     "-f", format, QString::fromStdString(path(std::string("raw.") + format))});
        }
        // VP9 carries alpha in a side stream that only the libvpx decoder reads.
        QImage halves(kWidth, kHeight, QImage::Format_ARGB32);
        // The left half is opaque red and the right half fully transparent. The loop that follows
        // makes the bottom-left quarter green at alpha 128.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                halves.setPixel(x, y, x < kWidth / 2 ? qRgba(200, 40, 40, 255) : qRgba(40, 40, 200, 0));
        for (int y = kHeight / 2; y < kHeight; ++y)
            for (int x = 0; x < kWidth / 2; ++x) halves.setPixel(x, y, qRgba(40, 200, 40, 128));
        makeMovieFromRgbFrames(path("alpha.webm"), kWidth, kHeight, kFps, {halves, halves},
                               {"-c:v", "libvpx-vp9", "-pix_fmt", "yuva420p", "-lossless", "1"}, true);
        // A text file and a folder, both named like movies, to get their error messages.
        writeFile(path("text.mov"), "This is a note, not a movie.\n");
        std::filesystem::create_directory(path("folder.mov"));
    }

    // The marker frame shown at a time; -1 for no frame, -2 for a picture that is no marker.
    static int shownFrame(MovieFrameExtractor& extractor, double seconds, bool exact) {
        // The marker is read at the image centre, so it does not depend on the picture's edges.
        const QImage image = extractor.frameAt(seconds, exact);
        if (image.isNull()) return -1;
        const int index = markerIndex(image.pixel(image.width() / 2, image.height() / 2));
        return index < 0 ? -2 : index;
    }
};

TEST_F(MovieFrameExtractorTest, ProbesWhatEachFileOffers) {
    struct Row {
        const char* file;
        bool readable;
        QSize size;
        double duration;
        std::string error;
    };
    // Durations follow from frame counts: 12 / 30 = 0.4 s, and rotated.mp4's two frames give 2 /
    // 30 s with its sides swapped. Unreadable files report an empty size, zero duration and their
    // own message.
    const std::vector<Row> rows = {
        {"plain.mp4", true, {64, 48}, 12.0 / 30, ""},
        {"bframes.mp4", true, {64, 48}, 60.0 / 30, ""},
        {"rotated.mp4", true, {48, 64}, 2.0 / 30, ""},
        {"audio-only.mov", false, {}, 0, "The movie has no video track."},
        {"text.mov", false, {}, 0, "The file isn’t a movie that can be read."},
        {"missing.mov", false, {}, 0, "The file doesn’t exist."},
        {"folder.mov", false, {}, 0, "The path is a folder, not a movie file."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        MovieFrameExtractor extractor(path(row.file));
        EXPECT_EQ(extractor.isReadable(), row.readable);
        // hasVideo matches readability in every row, including the audio-only file.
        EXPECT_EQ(extractor.info().hasVideo, row.readable);
        EXPECT_EQ(extractor.error(), row.error);
        EXPECT_EQ(extractor.info().size, row.size);
        EXPECT_NEAR(extractor.info().duration, row.duration, 1e-3);
        if (row.readable) {
            EXPECT_NEAR(extractor.info().frameRate, 30.0, 1e-6);
        }
        // An unreadable file never yields a frame, however often it is asked.
        if (!row.readable) {
            EXPECT_TRUE(extractor.frameAt(0, true).isNull());
            EXPECT_TRUE(extractor.frameAt(0, false).isNull());
        }
    }
}

// Runs as an unprivileged user while it lives when the tests run as root, whom file permissions do
// not stop; does nothing otherwise.
class WithoutRootPrivileges {
public:
    // The group is changed before the user, because once the effective user is no longer root,
    // setegid would be refused. switched_ is true only if both calls succeed.
    WithoutRootPrivileges() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_) switched_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    // The user is restored first, because restoring the group needs root privileges back.
    ~WithoutRootPrivileges() {
        if (wasRoot_) {
            [[maybe_unused]] const int restoredUser = ::seteuid(0);
            [[maybe_unused]] const int restoredGroup = ::setegid(0);
        }
    }
    WithoutRootPrivileges(const WithoutRootPrivileges&) = delete;
    WithoutRootPrivileges& operator=(const WithoutRootPrivileges&) = delete;
    // True when the process was never root, or when both switches succeeded.
    bool effective() const { return !wasRoot_ || switched_; }

private:
    bool wasRoot_;
    bool switched_ = false;
};

TEST_F(MovieFrameExtractorTest, AMovieThatMayNotBeReadSaysSo) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    namespace fs = std::filesystem;
    const fs::path open(scratch.filePath("open").toStdString());
    const fs::path closed(scratch.filePath("closed").toStdString());
    for (const fs::path& folder : {open, closed}) {
        fs::create_directory(folder);
        fs::copy_file(path("plain.mp4"), folder / "movie.mp4");
    }
    // The scratch folder and "open" get read and search permission for others, so the unprivileged
    // user can reach the files inside.
    const auto everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(scratch.path().toStdString(), everyone);
    fs::permissions(open, everyone);
    // "open" holds a movie with no permissions at all, while "closed" itself may not be entered.
    fs::permissions(open / "movie.mp4", fs::perms::none);
    fs::permissions(closed, fs::perms::none);
    // Whatever happens, the scratch folder must stay removable.
    struct Reopen {
        fs::path folder;
        // Restores owner access at scope exit, even after a skip or a failed assertion. It is
        // declared after scratch, so it runs before QTemporaryDir removes the folder.
        ~Reopen() { fs::permissions(folder, fs::perms::owner_all); }
    } reopen{closed};
    struct Row {
        const char* name;
        fs::path file;
    };
    const std::vector<Row> rows = {
        {"file without read permission", open / "movie.mp4"},
        {"file in a folder that may not be entered", closed / "movie.mp4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Privileges are dropped per row and restored at the end of each iteration.
        WithoutRootPrivileges unprivileged;
        if (!unprivileged.effective()) GTEST_SKIP() << "cannot drop root privileges here";
        // Where this user can still open the file, the test cannot provoke the error, so it is
        // skipped.
        if (std::FILE* readable = std::fopen(row.file.c_str(), "rb")) {
            std::fclose(readable);
            GTEST_SKIP() << "this user reads files whatever their permissions";
        }
        MovieFrameExtractor extractor(row.file.string());
        EXPECT_FALSE(extractor.isReadable());
        EXPECT_EQ(extractor.error(), "The file can’t be opened for reading: permission denied.");
        EXPECT_TRUE(extractor.frameAt(0, true).isNull());
    }
}

// Frame k covers [k/30, (k+1)/30). So 5.5/30 lies in frame 5, 12/30 is the first time past the
// last frame, negative times and NaN give frame 0, and infinity gives no frame.
TEST_F(MovieFrameExtractorTest, ExactFrameIsTheOneWhoseIntervalHoldsTheTime) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        double seconds;
        int expected;  // frame index, or -1 for no frame
    };
    const std::vector<Row> rows = {
        {"start", 0, 0},
        {"frame 1 start", 1.0 / 30, 1},
        {"just before frame 1", 1.0 / 30 - 1e-4, 0},
        {"middle of frame 5", 5.5 / 30, 5},
        {"last frame", 11.0 / 30, 11},
        {"end of the last frame", 12.0 / 30 - 1e-4, 11},
        {"past the end", 12.0 / 30, -1},
        {"far past the end", 100, -1},
        {"infinity", inf, -1},
        {"back after the end", 3.0 / 30, 3},
        {"negative time", -2, 0},
        {"not a number", std::nan(""), 0},
    };
    // Each row is asked of a fresh extractor and of one shared across all rows. "back after the
    // end" follows requests past the end on the shared one and must still give frame 3.
    MovieFrameExtractor shared(path("plain.mp4"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MovieFrameExtractor fresh(path("plain.mp4"));
        EXPECT_EQ(shownFrame(fresh, row.seconds, true), row.expected);
        EXPECT_EQ(shownFrame(shared, row.seconds, true), row.expected) << "in sequence";
    }
}

TEST_F(MovieFrameExtractorTest, ExactFramesOfABFrameMovieInAnyOrder) {
    std::vector<int> order(kLongFrames);
    std::iota(order.begin(), order.end(), 0);
    // A fixed seed keeps the shuffled order the same on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    MovieFrameExtractor extractor(path("bframes.mp4"));
    for (int i : order) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_EQ(shownFrame(extractor, i / 30.0, true), i);
        // (i + 0.9) / 30 still lies in frame i's interval.
        EXPECT_EQ(shownFrame(extractor, (i + 0.9) / 30.0, true), i);
    }
    // 60 / 30 = 2.0 s is the first time past the last frame.
    EXPECT_EQ(shownFrame(extractor, kLongFrames / 30.0, true), -1);
}

TEST_F(MovieFrameExtractorTest, TolerantFrameIsWithinThreeHundredthsOrHoldsTheTime) {
    MovieFrameExtractor extractor(path("bframes.mp4"));
    // Times from 0 to 1.99 s in steps of 0.01 s.
    for (int step = 0; step <= 199; ++step) {
        const double t = step * 0.01;
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const int k = shownFrame(extractor, t, false);
        ASSERT_GE(k, 0);
        // Worked: at t = 0.05, frame 1 holds the time, and frame 2, starting at 0.0667, is 0.0167
        // away, so either is accepted.
        const bool holds = k / 30.0 <= t + 1e-9 && t < (k + 1) / 30.0;
        EXPECT_TRUE(holds || std::abs(k / 30.0 - t) <= 0.03 + 1e-9) << "got frame " << k;
    }
    EXPECT_EQ(extractor.counters().seeks, 0) << "a forward sweep never seeks";
}

TEST_F(MovieFrameExtractorTest, SequentialFramesDecodeForwardWithoutSeeking) {
    MovieFrameExtractor extractor(path("bframes.mp4"));
    for (int i = 0; i < kLongFrames; ++i) {
        ASSERT_EQ(shownFrame(extractor, i / 30.0, true), i);
        // framesDecoded ends at exactly 60, so each repeated request decoded nothing.
        ASSERT_EQ(shownFrame(extractor, i / 30.0, true), i) << "asking twice decodes nothing";
    }
    EXPECT_EQ(extractor.counters().seeks, 0);
    EXPECT_EQ(extractor.counters().framesDecoded, kLongFrames);
}

TEST_F(MovieFrameExtractorTest, SeeksOnlyBackwardsOrPastAKeyFrame) {
    MovieFrameExtractor extractor(path("bframes.mp4"));
    struct Row {
        int frame;
        std::int64_t seeksAfter;
    };
    // Key frames sit at multiples of 10.
    const std::vector<Row> rows = {
        {55, 1},           // from the start, past five key frames
        {56, 1},           // next frame
        {58, 1},           // a little ahead
        {5, 2},            // backwards
        {6, 2},  {12, 2},  // past a key frame, but close: decoding on is as cheap
        {3, 3},            // backwards
        {40, 4},           // far ahead
        {47, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "frame " << row.frame);
        EXPECT_EQ(shownFrame(extractor, row.frame / 30.0, true), row.frame);
        EXPECT_EQ(extractor.counters().seeks, row.seeksAfter);
    }
    // Landing on frame 55 decoded from key frame 50, not everything before it.
    MovieFrameExtractor fresh(path("bframes.mp4"));
    EXPECT_EQ(shownFrame(fresh, 55 / 30.0, true), 55);
    // At most 20 frames decoded is far below the 56 that decoding from the start would take.
    EXPECT_LE(fresh.counters().framesDecoded, 2 * kKeyFrameSpacing);
}

TEST_F(MovieFrameExtractorTest, RotationFollowsTheDisplayMatrix) {
    MovieFrameExtractor extractor(path("rotated.mp4"));
    const QImage ours = extractor.frameAt(0, true);
    // The 64×48 stored picture comes back 48×64, in ARGB32.
    ASSERT_EQ(ours.size(), QSize(kHeight, kWidth));
    EXPECT_EQ(ours.format(), QImage::Format_ARGB32);
    const QImage tools = decodeWithTool(path("rotated.mp4"), 0, kHeight, kWidth);
    ASSERT_FALSE(tools.isNull());
    // The stored top-left block shows at the bottom left once turned a quarter anticlockwise.
    struct Corner {
        const char* name;
        int x, y;
        bool red;
    };
    // Sampled 4 pixels in from each corner; only the bottom left should be red.
    const std::vector<Corner> corners = {
        {"top left", 4, 4, false},
        {"top right", kHeight - 5, 4, false},
        {"bottom left", 4, kWidth - 5, true},
        {"bottom right", kHeight - 5, kWidth - 5, false},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        const QRgb p = ours.pixel(c.x, c.y);
        // Within 8 of the pure colour, and then, in the next check, within 4 of the tool's own
        // pixel at the same place.
        EXPECT_TRUE(c.red ? near(p, 255, 0, 0, 255, 8) : near(p, 0, 0, 255, 255, 8)) << describe(p);
        EXPECT_TRUE(
            near(p, qRed(tools.pixel(c.x, c.y)), qGreen(tools.pixel(c.x, c.y)), qBlue(tools.pixel(c.x, c.y)), 255, 4))
            << describe(p) << " vs the ffmpeg tool's " << describe(tools.pixel(c.x, c.y));
    }
}

TEST_F(MovieFrameExtractorTest, ColoursMatchTheFfmpegTool) {
    MovieFrameExtractor extractor(path("plain.mp4"));
    for (int i : {0, 7}) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        const QImage ours = extractor.frameAt(i / 30.0, true);
        const QImage tools = decodeWithTool(path("plain.mp4"), i, kWidth, kHeight);
        ASSERT_FALSE(ours.isNull());
        ASSERT_FALSE(tools.isNull());
        const QRgb p = ours.pixel(10, 10);
        const Rgb m = frameMarker(i);
        // Within 6 of the marker colour written for that frame, and then, in the next check,
        // within 3 of the tool's decode.
        EXPECT_TRUE(near(p, m.r, m.g, m.b, 255, 6)) << describe(p);
        EXPECT_TRUE(near(p, qRed(tools.pixel(10, 10)), qGreen(tools.pixel(10, 10)), qBlue(tools.pixel(10, 10)), 255, 3))
            << describe(p) << " vs " << describe(tools.pixel(10, 10));
    }
}

TEST_F(MovieFrameExtractorTest, CoarseTimeBasesShowTheFrameWhoseIntervalHoldsTheTime) {
    // Every one of the three files has a time base of 1/25 s.
    for (const char* file : {"coarse.avi", "coarse.y4m", "coarse.mp4"}) {
        SCOPED_TRACE(file);
        MovieFrameExtractor extractor(path(file));
        ASSERT_TRUE(extractor.isReadable()) << extractor.error();
        struct Row {
            double seconds;
            int expected;
        };
        // Frame i is shown over [0.04 i, 0.04 (i + 1)).
        const std::vector<Row> rows = {{0, 0},   {0.02, 0}, {0.039, 0}, {0.04, 1},  {0.06, 1}, {0.079, 1},
                                       {0.1, 2}, {0.28, 7}, {0.3, 7},   {0.399, 9}, {0.02, 0}, {0.2, 5}};
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "t = " << row.seconds);
            MovieFrameExtractor fresh(path(file));
            EXPECT_EQ(shownFrame(fresh, row.seconds, true), row.expected);
            EXPECT_EQ(shownFrame(extractor, row.seconds, true), row.expected) << "in sequence";
        }
        // A tolerant request takes the frame that holds the time or one within the tolerance,
        // never one a whole frame away.
        MovieFrameExtractor tolerant(path(file));
        // 80 steps of 0.005 s cover 0 to 0.395 s.
        for (int step = 0; step < 80; ++step) {
            const double t = step * 0.005;
            SCOPED_TRACE(testing::Message() << "tolerant, t = " << t);
            const int k = shownFrame(tolerant, t, false);
            ASSERT_GE(k, 0);
            const bool holds = k * 0.04 <= t + 1e-9 && t < (k + 1) * 0.04;
            EXPECT_TRUE(holds || std::abs(k * 0.04 - t) <= MovieFrameExtractor::toleranceSeconds) << "got frame " << k;
        }
    }
}

TEST_F(MovieFrameExtractorTest, RawStreamsAnswerBackwardRequests) {
    for (const char* file : {"raw.h264", "raw.hevc"}) {
        SCOPED_TRACE(file);
        MovieFrameExtractor extractor(path(file));
        ASSERT_TRUE(extractor.isReadable()) << extractor.error();
        // The rate is still reported as 30 fps, even though the stream carries no time stamps.
        ASSERT_NEAR(extractor.info().frameRate, kFps, 1e-6);
        // Forward, then back over key frames, then to the start, then forward far again.
        for (int frame : {40, 5, 0, 33, 12, 89, 0, 80, 21, 85}) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            // Half a frame in, each time sits well inside frame k's interval, both for exact and
            // tolerant requests.
            EXPECT_EQ(shownFrame(extractor, (frame + 0.5) / kFps, true), frame);
            EXPECT_EQ(shownFrame(extractor, (frame + 0.5) / kFps, false), frame);
        }
        // Once a seek has failed, far forward requests decode on rather than start again.
        const MovieFrameExtractor::Counters before = extractor.counters();
        EXPECT_EQ(shownFrame(extractor, 0, true), 0);
        EXPECT_EQ(shownFrame(extractor, 80.5 / kFps, true), 80);
        EXPECT_EQ(extractor.counters().seeks, before.seeks + 1);
        EXPECT_EQ(extractor.counters().framesDecoded, before.framesDecoded + 1 + 81);
    }
}

TEST_F(MovieFrameExtractorTest, Vp9WithAlphaKeepsItsTransparency) {
    MovieFrameExtractor extractor(path("alpha.webm"));
    ASSERT_TRUE(extractor.isReadable()) << extractor.error();
    struct Row {
        const char* name;
        int x, y;
        int r, g, b, a;
    };
    // Straight alpha; a fully transparent pixel's colour is not looked at.
    const std::vector<Row> rows = {
        {"opaque red", 8, 8, 200, 40, 40, 255},
        {"half-transparent green", 8, kHeight - 8, 40, 200, 40, 128},
        {"transparent", kWidth - 8, 8, -1, -1, -1, 0},
    };
    // Both frames are checked, so the second decode also keeps the alpha side stream.
    for (int frame : {0, 1}) {
        const QImage image = extractor.frameAt(frame / double(kFps), true);
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.hasAlphaChannel());
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", frame " << frame);
            const QRgb p = image.pixel(row.x, row.y);
            // Rows marked with a negative red are fully transparent, and only their alpha is
            // compared.
            if (row.r < 0)
                EXPECT_EQ(qAlpha(p), row.a) << describe(p);
            else
                EXPECT_TRUE(near(p, row.r, row.g, row.b, row.a, 6)) << describe(p);
        }
    }
}

}  // namespace movie_frame_extractor_tests
}  // namespace kavren::media
