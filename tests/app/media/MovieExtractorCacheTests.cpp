#include "app/media/MovieExtractorCache.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "MediaTestSupport.h"

namespace kavren::media {
namespace {

TEST(MovieExtractorCache, KeepsOneExtractorPerPathEvenForUnreadableFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string later = folder.filePath("later.mp4").toStdString();
    const std::string other = folder.filePath("other.mov").toStdString();

    MovieExtractorCache cache;
    MovieFrameExtractor& first = cache.extractor(later);
    EXPECT_FALSE(first.isReadable());
    EXPECT_EQ(&cache.extractor(later), &first);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(&cache.extractor(other), &first);
    EXPECT_EQ(cache.size(), 2u);

    // A movie that appears at a path after its first request is not picked up.
    test::makeMarkerMovie(later, 64, 48, 2, 30, {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    EXPECT_FALSE(cache.extractor(later).isReadable());
    EXPECT_TRUE(MovieFrameExtractor(later).isReadable());
}

}  // namespace
}  // namespace kavren::media
