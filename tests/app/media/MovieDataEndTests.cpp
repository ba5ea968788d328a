#include "app/media/MovieDataEnd.h"

#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/media/MovieFrameExtractor.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren::media {
namespace movie_data_end_tests {

using namespace kavren::media::test;

constexpr int kFps = 25;
constexpr int kFrames = 5 * kFps;

using MovieDataEndTest = FolderTest;

// A copy broken off part way still opens and states the whole length; the end of its data is where
// the frames stop. Every frame before it can be taken, and none well after it.
TEST_F(MovieDataEndTest, AMovieCutShortEndsWhereItsFramesStop) {
    struct Case {
        const char* name;
        bool bFrames;
        std::optional<double> cutAt;  // none: the whole movie
        double earliest;              // the end found lies in [earliest, latest]
        double latest;
    };
    const std::vector<Case> cases{
        {"whole, no B-frames", false, std::nullopt, 0, 0},
        {"whole, B-frames", true, std::nullopt, 0, 0},
        {"cut at 2 s, no B-frames", false, 2.0, 2.0, 2.0},
        // Frames shown just after 2 s may be stored before it.
        {"cut at 2 s, B-frames", true, 2.0, 2.0, 2.2},
        {"cut in the first second", false, 0.4, 0.4, 0.4},
        {"cut just before the end", true, 4.8, 4.8, 4.96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string(c.name) + ".mp4");
        if (c.cutAt) {
            makeCutShortMovie(file, kFrames, kFps, *c.cutAt, c.bFrames);
        } else {
            QStringList encoding{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-f", "mp4"};
            if (!c.bFrames)
                encoding << "-bf"
                         << "0";
            makeMarkerMovie(file, 32, 16, kFrames, kFps, encoding);
        }
        MovieFrameExtractor movie(file);
        ASSERT_TRUE(movie.isReadable()) << movie.error();
        EXPECT_NEAR(movie.info().duration, 5.0, 1e-6);

        const std::optional<double> end = movieDataEnd(file);
        if (!c.cutAt) {
            EXPECT_FALSE(end) << *end;
            continue;
        }
        ASSERT_TRUE(end);
        EXPECT_GE(*end, c.earliest - 1e-9);
        EXPECT_LE(*end, c.latest + 1e-9);
        const double lastFrame = std::ceil(*end * kFps - 1e-6) - 1;
        const QImage last = movie.frameAt(lastFrame / kFps, true);
        ASSERT_FALSE(last.isNull());
        EXPECT_EQ(markerIndex(last.pixel(16, 8)), int(lastFrame));
        EXPECT_TRUE(movie.frameAt(*end + 0.2, true).isNull());
    }
}

TEST_F(MovieDataEndTest, NothingIsToldOfWhatIsNoMovie) {
    writeFile(path("notes.mp4"), "not a movie at all\n");
    EXPECT_FALSE(movieDataEnd(path("notes.mp4")));
    EXPECT_FALSE(movieDataEnd(path("missing.mp4")));
    EXPECT_FALSE(movieDataEnd(""));
}

}  // namespace movie_data_end_tests
}  // namespace kavren::media
