// The renderer's footage caches seen from outside: what a render keeps open and holds, and what
// the editor's forget calls give back, counted in threads, descriptors and bytes.

#include <algorithm>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "app/render/footage/FootageDecoder.h"
#include "model/project/LayerFactories.h"
#include "tests/app/render/footage/FootageFixtures.h"
#include "tests/support/MediaTestSupport.h"
#include "tests/support/ProcessCounts.h"

namespace kavren {
namespace footage_cache_tests {

using test::descriptorCount;
using test::render;
using test::srgbAt;
using test::srgbNear;
using test::threadCount;

constexpr int kSide = 16;
constexpr int kMovies = 12;

class FootageCacheTest : public media::test::SuiteFolderTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(SuiteFolderTest::SetUpTestSuite());
        // One-frame H.264 movies, whose decoders run several threads each.
        for (int i = 0; i < kMovies; ++i) {
            const QString colour = QStringLiteral("%1").arg(0x102030 * (i + 1), 6, 16, QChar('0'));
            ASSERT_TRUE(
                footage::test::runFfmpeg({"-f", "lavfi", "-i", "color=c=0x" + colour + ":s=16x16:r=25:d=0.04", "-c:v",
                                          "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(moviePath(i))}));
        }
    }
    static std::string moviePath(int i) { return path("movie-" + std::to_string(i) + ".mp4"); }

    static FootageItem itemFor(const std::string& file, FootageKind kind) {
        FootageItem item;
        item.id = Uuid::random();
        item.name = "Footage";
        item.path = file;
        item.kind = kind;
        item.width = item.height = kSide;
        item.duration = 1;
        item.fps = 25;
        return item;
    }

    // A composition that shows one footage item over its whole frame, and the frame it renders.
    img::Image show(const FootageItem& item) {
        Composition comp = test::smallComp(kSide, kSide, test::kGrey, 1, 25);
        comp.layers.push_back(LayerFactory::footage("Footage", comp, item));
        const Project project("Test", {item}, {comp}, {}, {});
        return render(renderer_, project, project.compositions.front());
    }

    static bool showsPlaceholder(const img::Image& frame) {
        // Flat footage has one colour; the placeholder's diagonals cross at the centre, away from
        // the middle of its top edge.
        return srgbAt(frame, kSide / 2, 1) != srgbAt(frame, kSide / 2, kSide / 2);
    }

    FrameRenderer renderer_;
};

TEST_F(FootageCacheTest, MoviesKeepAFewDecodersOpenAndForgettingClosesThem) {
    // What one open movie costs the process, once the renderer's own start-up is behind it.
    show(itemFor(path("warm-up.png"), FootageKind::image));
    const int threadsBefore = threadCount();
    const int descriptorsBefore = descriptorCount();
    ASSERT_FALSE(showsPlaceholder(show(itemFor(moviePath(0), FootageKind::video))));
    const int threadsEach = std::max(threadCount() - threadsBefore, 0);
    const int descriptorsEach = descriptorCount() - descriptorsBefore;
    ASSERT_GE(descriptorsEach, 1);
    renderer_.forgetAllFootage();

    const std::size_t limit = media::MovieExtractorCache::Limits{}.openLimit;
    int mostThreads = 0, mostDescriptors = 0;
    for (int i = 0; i < kMovies; ++i) {
        SCOPED_TRACE(testing::Message() << "movie " << i);
        EXPECT_FALSE(showsPlaceholder(show(itemFor(moviePath(i), FootageKind::video))));
        EXPECT_LE(renderer_.footage().openMovieCount(), limit);
        mostThreads = std::max(mostThreads, threadCount());
        mostDescriptors = std::max(mostDescriptors, descriptorCount());
    }
    EXPECT_LE(mostThreads, threadsBefore + int(limit) * threadsEach);
    EXPECT_LE(mostDescriptors, descriptorsBefore + int(limit) * descriptorsEach);

    // Footage removed one path at a time, then all of it, as the editor does on New and Open.
    const int descriptorsOpen = descriptorCount();
    renderer_.forgetFootage(moviePath(kMovies - 1));
    EXPECT_EQ(descriptorCount(), descriptorsOpen - descriptorsEach);
    renderer_.forgetAllFootage();
    EXPECT_EQ(renderer_.footage().openMovieCount(), 0u);
    EXPECT_LE(threadCount(), threadsBefore);
    EXPECT_EQ(descriptorCount(), descriptorsBefore);
}

TEST_F(FootageCacheTest, AMovieThatAppearsAfterAFailedRenderIsShown) {
    const FootageItem item = itemFor(path("late.mp4"), FootageKind::video);
    EXPECT_TRUE(showsPlaceholder(show(item)));
    std::filesystem::copy_file(moviePath(2), item.path);
    const img::Image frame = show(item);
    EXPECT_FALSE(showsPlaceholder(frame));
    EXPECT_TRUE(srgbNear(srgbAt(frame, 4, 4), {0x30, 0x60, 0x90, 255}, 6));
}

TEST_F(FootageCacheTest, ForgettingAStillReadsItsFileAgain) {
    const std::string first = path("first.png"), second = path("second.png");
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString(first)));
    ASSERT_TRUE(picture.save(QString::fromStdString(second)));
    const FootageItem a = itemFor(first, FootageKind::image), b = itemFor(second, FootageKind::image);
    show(a);
    show(b);
    EXPECT_EQ(renderer_.footage().cachedStillBytes(), 2u * kSide * kSide * sizeof(img::Pixel));

    picture.fill(QColor(0, 0, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString(first)));
    ASSERT_TRUE(picture.save(QString::fromStdString(second)));
    renderer_.forgetFootage(first);
    EXPECT_EQ(renderer_.footage().cachedStillBytes(), 1u * kSide * kSide * sizeof(img::Pixel));
    EXPECT_TRUE(srgbNear(srgbAt(show(a), 4, 4), {0, 0, 200, 255})) << "forgotten: read again";
    EXPECT_TRUE(srgbNear(srgbAt(show(b), 4, 4), {200, 0, 0, 255})) << "kept: not read again";

    renderer_.forgetAllFootage();
    EXPECT_EQ(renderer_.footage().cachedStillCount(), 0u);
    EXPECT_EQ(renderer_.footage().cachedStillBytes(), 0u);
    EXPECT_TRUE(srgbNear(srgbAt(show(b), 4, 4), {0, 0, 200, 255}));
}

}  // namespace footage_cache_tests
}  // namespace kavren
