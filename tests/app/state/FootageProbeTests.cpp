/*
 * Checks the footage probe in three ways. It checks which URLs count as movies by extension, and
 * what outcome, shown size, duration and frame rate probeMovie and probeStill report for the
 * fixture files. It also checks that a movie cut short reports the length of its data and keeps
 * the header's length apart. Table cases run under SCOPED_TRACE so a failure names its case.
 */
#include <functional>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/render/footage/StillLoader.h"
#include "app/state/FootageProbe.h"
#include "tests/app/state/FootageFixtureFiles.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren::testing {
namespace footage_probe_tests {

using Outcome = FootageProbe::Outcome;

TEST(FootageProbe, MoviesAreChosenByTheLowercasedExtension) {
    struct Case {
        const char* name;
        const char* path;
        bool movie;
    };
    // "/a/mov" has no extension, so its name alone does not make it a movie; ".mkv" is not among
    // the movie extensions, and ".MOV" and ".Qt" show that case is ignored.
    const std::vector<Case> cases{
        {"mov", "/a/b.mov", true},  {"capitals", "/a/b.MOV", true}, {"mp4", "/a/b.mp4", true},
        {"m4v", "/a/b.m4v", true},  {"qt", "/a/b.Qt", true},        {"png", "/a/b.png", false},
        {"mkv", "/a/b.mkv", false}, {"none", "/a/mov", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isMovieFile(QUrl::fromLocalFile(QString::fromUtf8(c.path))), c.movie);
    }
}

TEST(FootageProbe, FilesGiveTheirShownSizeOrTheirFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const QString&)> make;
        bool movie;
        Outcome outcome;
        QSize size;
    };
    // Turned files report width and height swapped from what is stored: the 6 × 4 PNG gives 4 × 6
    // and the 32 × 16 movie gives 16 × 32. "missing movie" writes nothing, so the probe meets an
    // absent path. Which probe runs follows the movie flag, not the file's content.
    const std::vector<Case> cases{
        {"png", "a.png", writePng, false, Outcome::readable, {6, 4}},
        {"jpeg", "a.jpg", writeJpeg, false, Outcome::readable, {6, 4}},
        {"png turned a quarter", "t.png", writeTurnedPng, false, Outcome::readable, {4, 6}},
        {"text as a still", "t.png", writeText, false, Outcome::unreadable, {}},
        {"movie turned a quarter", "r.mov", writeTurnedMovie, true, Outcome::readable, {16, 32}},
        {"audio only", "s.mov", writeAudioOnlyMovie, true, Outcome::noVideoTrack, {}},
        {"text as a movie", "t.mov", writeText, true, Outcome::unreadable, {}},
        {"missing movie", "none.mov", [](const QString&) {}, true, Outcome::unreadable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        c.make(path);
        const FootageProbe probe = c.movie ? probeMovie(path) : probeStill(path);
        EXPECT_EQ(probe.outcome, c.outcome);
        // Size is compared only when the outcome is readable; the failing cases carry an empty
        // QSize that is never checked.
        if (probe.readable()) {
            EXPECT_EQ(probe.size, c.size);
        }
        // The loader shows the still at the size the probe reports.
        if (!c.movie && probe.readable()) {
            EXPECT_EQ(footage::loadStill(path.toStdString()).size(), c.size);
        }
        if (c.movie && probe.readable()) {
            // The lavfi source asks for 0.5 s at 10 fps; the duration may differ from that by up
            // to 0.05, while the rate must match exactly.
            EXPECT_NEAR(probe.duration, 0.5, 0.05);
            EXPECT_DOUBLE_EQ(probe.frameRate, 10);
        }
    }
}

// A movie broken off at 2 s of its 5 lasts as long as its data; the length its header states is
// kept beside it for the user's notice. A whole movie has none.
TEST(FootageProbe, AMovieCutShortLastsAsLongAsItsData) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString half = dir.filePath(QStringLiteral("half.mp4"));
    // The expected stated length of 5.0 s at 25 fps matches 125 frames at 25 per second, and the
    // data ends at the 2.0 passed as the fourth argument; the last argument turns B-frames off.
    media::test::makeCutShortMovie(half.toStdString(), 125, 25, 2.0, false);
    const FootageProbe cut = probeMovie(half);
    ASSERT_TRUE(cut.readable());
    // The duration is the data's 2 s to within 1e-9, not the header's 5 s.
    EXPECT_NEAR(cut.duration, 2.0, 1e-9);
    ASSERT_TRUE(cut.statedDuration);
    EXPECT_NEAR(*cut.statedDuration, 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(cut.frameRate, 25);

    const QString whole = dir.filePath(QStringLiteral("whole.mov"));
    writeTurnedMovie(whole);
    const FootageProbe intact = probeMovie(whole);
    ASSERT_TRUE(intact.readable());
    // For an intact movie, statedDuration stays empty rather than repeating the duration.
    EXPECT_FALSE(intact.statedDuration);
}

}  // namespace footage_probe_tests
}  // namespace kavren::testing
