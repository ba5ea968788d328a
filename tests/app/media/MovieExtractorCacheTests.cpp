/*
 * Checks MovieExtractorCache, which hands out one MovieFrameExtractor per path and limits how many
 * stay open. Callers ask for extractors during a round and then call endRound, after which
 * openCount must respect the limit given in Limits. size() counts entries, openings() counts
 * attempts to open a file, including failed ones, and openCount() counts extractors currently
 * open. The tests also measure real thread and descriptor counts in the process, to show that
 * closed extractors release what they held.
 */
#include "app/media/MovieExtractorCache.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/MediaTestSupport.h"
#include "tests/support/ProcessCounts.h"

namespace kavren::media {
namespace movie_extractor_cache_tests {

using kavren::test::descriptorCount;
using kavren::test::threadCount;

// Twelve movies, well above the limit of three used below, so the cache has to close some.
constexpr int kMovies = 12;

class MovieExtractorCacheTest : public test::SuiteFolderTest {
protected:
    // The movies are built once for the whole suite. ASSERT_NO_FATAL_FAILURE stops setup if the
    // shared folder could not be made.
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(SuiteFolderTest::SetUpTestSuite());
        // One-frame movies, each opened with a decoder of several threads.
        for (int i = 0; i < kMovies; ++i)
            test::makeMarkerMovie(movie(i), 64, 48, 1, 30, {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    }
    static std::string movie(int i) { return path("movie-" + std::to_string(i) + ".mp4"); }

    // The first frame of the movie through the cache; false when there is none.
    static bool showsFirstFrame(MovieExtractorCache& cache, int i) {
        return !cache.extractor(movie(i)).frameAt(0, true).isNull();
    }
};

// Asking twice for one path must give back the same object, so callers may hold the reference
// across calls.
TEST_F(MovieExtractorCacheTest, KeepsOneExtractorPerPath) {
    MovieExtractorCache cache;
    MovieFrameExtractor& first = cache.extractor(movie(0));
    EXPECT_TRUE(first.isReadable());
    EXPECT_EQ(&cache.extractor(movie(0)), &first);
    EXPECT_NE(&cache.extractor(movie(1)), &first);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.openings(), 2u);
}

TEST_F(MovieExtractorCacheTest, AnUnreadableFileIsTriedAgainOnceItChanges) {
    const std::string later = path("later.mp4");
    const std::string note = path("note.mov");
    test::writeFile(note, "This is a note, not a movie.\n");
    struct Row {
        const char* name;
        std::string path;
    };
    // A path with no file yet, and a text file; both start out unreadable.
    const std::vector<Row> rows = {{"a file that appears later", later}, {"a file written over", note}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MovieExtractorCache cache;
        EXPECT_FALSE(cache.extractor(row.path).isReadable());
        // Unchanged, the failure is remembered rather than opened again for every frame.
        EXPECT_FALSE(cache.extractor(row.path).isReadable());
        // The failed attempt counts as an opening but leaves nothing open.
        EXPECT_EQ(cache.openings(), 1u);
        EXPECT_EQ(cache.openCount(), 0u);

        // Copying a real movie over the path changes the file, so the next request opens it again.
        // That gives a second opening, while the entry count stays at 1.
        std::filesystem::copy_file(movie(3), row.path, std::filesystem::copy_options::overwrite_existing);
        MovieFrameExtractor& now = cache.extractor(row.path);
        EXPECT_TRUE(now.isReadable()) << now.error();
        EXPECT_EQ(test::markerIndex(now.frameAt(0, true).pixel(8, 8)), 0);
        EXPECT_EQ(cache.openings(), 2u);
        EXPECT_EQ(cache.size(), 1u);
        std::filesystem::remove(row.path);
    }
}

// Measures what one extractor costs in threads and descriptors. It then expects that, with a limit
// of 3, the process never goes past the baseline plus three times that cost.
TEST_F(MovieExtractorCacheTest, OpenExtractorsStayWithinTheLimitInThreadsAndDescriptors) {
    // What one open extractor costs the process.
    const int threadsBefore = threadCount();
    const int descriptorsBefore = descriptorCount();
    int threadsEach = 0, descriptorsEach = 0;
    {
        MovieFrameExtractor one(movie(0));
        ASSERT_FALSE(one.frameAt(0, true).isNull());
        threadsEach = threadCount() - threadsBefore;
        descriptorsEach = descriptorCount() - descriptorsBefore;
    }
    ASSERT_EQ(threadCount(), threadsBefore) << "a closed extractor leaves no thread";
    ASSERT_EQ(descriptorCount(), descriptorsBefore) << "a closed extractor leaves no descriptor";
    // At least one descriptor per extractor, so the descriptor bound below actually limits
    // something.
    ASSERT_GE(descriptorsEach, 1);

    constexpr std::size_t kLimit = 3;
    MovieExtractorCache cache(MovieExtractorCache::Limits{kLimit, 1000, 16});
    int mostThreads = 0, mostDescriptors = 0;
    for (int i = 0; i < kMovies; ++i) {
        SCOPED_TRACE(testing::Message() << "movie " << i);
        ASSERT_TRUE(showsFirstFrame(cache, i));
        // The limit is enforced at endRound, so openCount is checked only after it.
        cache.endRound();
        EXPECT_LE(cache.openCount(), kLimit);
        mostThreads = std::max(mostThreads, threadCount());
        mostDescriptors = std::max(mostDescriptors, descriptorCount());
    }
    EXPECT_LE(mostThreads, threadsBefore + int(kLimit) * threadsEach);
    EXPECT_LE(mostDescriptors, descriptorsBefore + int(kLimit) * descriptorsEach);

    // clear() must close everything and bring both counts back to the baseline.
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_EQ(descriptorCount(), descriptorsBefore);
}

// The first Limits value is 2, yet each round asks for four movies. All four stay open through
// those rounds, and each is opened only once.
TEST_F(MovieExtractorCacheTest, AFrameWithMoreMoviesThanTheLimitOpensEachOnce) {
    MovieExtractorCache cache(MovieExtractorCache::Limits{2, 3, 16});
    // Three frames that each show four movies, asked for in turn.
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(showsFirstFrame(cache, i));
        cache.endRound();
        EXPECT_EQ(cache.openCount(), 4u) << "frame " << frame;
    }
    EXPECT_EQ(cache.openings(), 4u);

    // Frames that show one movie: the excess over the limit closes at once, least recent first.
    ASSERT_TRUE(showsFirstFrame(cache, 1));
    cache.endRound();
    EXPECT_EQ(cache.openCount(), 2u);
    ASSERT_TRUE(showsFirstFrame(cache, 1));
    ASSERT_TRUE(showsFirstFrame(cache, 3));
    EXPECT_EQ(cache.openings(), 4u) << "the two most recent stayed open";
    cache.endRound();

    // Movies not asked for during three rounds close.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(showsFirstFrame(cache, 1));
        cache.endRound();
    }
    EXPECT_EQ(cache.openCount(), 1u);
    ASSERT_TRUE(showsFirstFrame(cache, 1));
    EXPECT_EQ(cache.openings(), 4u);
}

// forget() closes the extractor for a known path, releasing one descriptor. For a path the cache
// never saw, it changes nothing.
TEST_F(MovieExtractorCacheTest, ForgettingAPathClosesItsExtractor) {
    MovieExtractorCache cache;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(showsFirstFrame(cache, i));
    const int descriptors = descriptorCount();
    cache.forget(movie(1));
    cache.forget(path("never-asked.mov"));
    EXPECT_EQ(cache.openCount(), 2u);
    EXPECT_EQ(descriptorCount(), descriptors - 1);
    ASSERT_TRUE(showsFirstFrame(cache, 1));
    // Movies 0 to 2 took three openings, and asking for movie 1 again after forgetting it makes a
    // fourth.
    EXPECT_EQ(cache.openings(), 4u) << "a forgotten path is opened again";
}

}  // namespace movie_extractor_cache_tests
}  // namespace kavren::media
