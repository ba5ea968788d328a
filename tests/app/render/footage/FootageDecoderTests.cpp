/*
 * Checks how FootageDecoder turns a layer's footage item into an image of a requested raster size:
 * stills and movie frames, fitting and stretching, frame blending, and the placeholder shown when
 * the source is missing, undecodable or past its end. A suite-wide temporary directory holds a
 * flat five-frame movie, made once before any test runs, and each test writes its own stills there
 * by name. The fixture's show appends an item to project_ and points layer_ at it, then image
 * forwards to decoder_.footageImage, so show must come first. Counters such as cachedStillCount,
 * stillReads and movieExtractorCount show when the decoder reads a file again, evicts a still or
 * shares an extractor.
 */
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FootageFixtures.h"
#include "app/engine/Srgb.h"
#include "app/render/footage/FootageDecoder.h"
#include "app/render/footage/Stretch.h"
#include "app/render/raster/Placeholder.h"
#include "tests/support/TestImages.h"

namespace kavren {
namespace footage_decoder_tests {

using footage::test::makeFlatMovie;
using footage::test::writeBytes;
using img::test::imagesNear;

// The movie every test shares: five flat 8 × 6 frames at 25 fps, frame i shown over
// [0.04 i, 0.04 (i + 1)).
constexpr int kMovieWidth = 8, kMovieHeight = 6, kMovieFps = 25;
const std::vector<QColor>& movieColours() {
    // Frame i of the shared movie is filled with colours[i]. Neighbouring frames differ, so a test
    // can tell which frame came back.
    static const std::vector<QColor> colours{QColor(20, 60, 100), QColor(60, 100, 140), QColor(100, 140, 180),
                                             QColor(140, 180, 220), QColor(180, 220, 20)};
    return colours;
}

// The engine's value of an opaque 8-bit sRGB colour, by the engine's own conversion.
img::Pixel linear(const QColor& c) {
    // Format_RGB32 makes the pixel opaque, so the result carries alpha 1 like the decoded footage.
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(c);
    return img::fromQImage(one).at(0, 0);
}

// An image of the given size filled with one opaque pixel value.
img::Image filled(const img::Pixel& p, int width, int height) {
    return img::test::makeImage({0, 0, width, height}, [&](int, int) { return p; });
}

img::Image placeholderAt(int width, int height) {
    const std::optional<img::Image> p = Raster::placeholder(width, height);
    // If no placeholder comes back, an empty image is used instead.
    return p ? *p : img::Image();
}

::testing::AssertionResult isPlaceholder(const std::optional<img::Image>& got, int width, int height) {
    // The check passes only if an image exists, its extent is exactly 0..width × 0..height, and
    // every pixel equals the placeholder's with tolerance 0.
    if (!got) return ::testing::AssertionFailure() << "nothing";
    if (got->extent() != (img::Rect{0, 0, double(width), double(height)}))
        return ::testing::AssertionFailure() << "extent " << got->extent().x1 << " x " << got->extent().y1;
    return imagesNear(*got, placeholderAt(width, height), {0, 0, width, height}, 0);
}

class FootageDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The directory is static, created once per suite and shared by every test. This lets the
        // static path helper build file names, and the movie is made only once.
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        ASSERT_TRUE(makeFlatMovie(path("flat.mkv"), kMovieWidth, kMovieHeight, kMovieFps, movieColours()));
    }
    // Destroying the QTemporaryDir removes the directory and every file the tests wrote in it.
    static void TearDownTestSuite() { dir_.reset(); }

    static std::string path(const char* name) { return dir_->filePath(QString::fromUtf8(name)).toStdString(); }

    // A project holding `item`, and a layer showing it.
    Layer& show(const FootageItem& item, bool frameBlend = false) {
        // Each call appends another item rather than replacing one. layer_ always follows the
        // newest, so repeated calls in one test still switch what the layer shows.
        project_.footage.push_back(item);
        layer_.footageID = item.id;
        layer_.frameBlend = frameBlend;
        return layer_;
    }
    static FootageItem item(FootageKind kind, const std::string& file, double fps = 0) {
        FootageItem f;
        // Each item gets a random id. Two items naming the same file, as in the extractor test,
        // are still distinct items.
        f.id = Uuid::random();
        f.kind = kind;
        f.path = file;
        f.fps = fps;
        return f;
    }
    // Movies are given their 25 fps here. Stills keep the default fps of 0.
    static FootageItem movie() { return item(FootageKind::video, path("flat.mkv"), kMovieFps); }

    std::optional<img::Image> image(double time, bool exact, int width, int height) {
        return decoder_.footageImage(layer_, project_, time, exact, width, height);
    }

    static std::unique_ptr<QTemporaryDir> dir_;
    FootageDecoder decoder_;
    Project project_;
    Layer layer_;
};

std::unique_ptr<QTemporaryDir> FootageDecoderTest::dir_;

// ---- Missing sources -----------------------------------------------------------------------

TEST_F(FootageDecoderTest, ALayerWithoutItsItemShowsThePlaceholder) {
    // The project holds an item, but layer_ never points at it. Both cases must fall back to the
    // placeholder at the requested 12 × 7.
    project_.footage.push_back(item(FootageKind::image, path("anything.png")));
    struct Case {
        const char* name;
        std::optional<Uuid> footageID;
    };
    const std::vector<Case> cases{{"no footage id", std::nullopt},
                                  {"an item no longer in the project", Uuid::random()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer_.footageID = c.footageID;
        EXPECT_TRUE(isPlaceholder(image(0, true, 12, 7), 12, 7));
    }
}

// A width of 0 and a height of −3 both become 1, so the placeholder is 1 × 1.
TEST_F(FootageDecoderTest, SizesBelowOneCountAsOne) { EXPECT_TRUE(isPlaceholder(image(0, false, 0, -3), 1, 1)); }

// ---- Stills --------------------------------------------------------------------------------

TEST_F(FootageDecoderTest, AMissingStillIsTriedAgainOnTheNextCall) {
    const std::string file = path("late.png");
    show(item(FootageKind::image, file));
    EXPECT_TRUE(isPlaceholder(image(0, false, 4, 3), 4, 3));
    // A still that could not be read is not cached, so the next call looks at the disk again.
    EXPECT_EQ(decoder_.cachedStillCount(), 0u);

    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(QColor(200, 0, 0));
    ASSERT_TRUE(red.save(QString::fromStdString(file)));
    const std::optional<img::Image> shown = image(0, false, 4, 3);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(imagesNear(*shown, filled(linear(QColor(200, 0, 0)), 4, 3), {0, 0, 4, 3}, 0));
    EXPECT_EQ(decoder_.cachedStillCount(), 1u);

    // Once read, the file on disk is not looked at again.
    QImage blue(4, 3, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 200));
    ASSERT_TRUE(blue.save(QString::fromStdString(file)));
    // A different time still returns the very same cached image object, not a fresh read of the
    // now-blue file.
    const std::optional<img::Image> again = image(1, false, 4, 3);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isSameImage(*shown));
}

TEST_F(FootageDecoderTest, AnItemThatNamesAnotherFileIsReadAgain) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(path("first.png"))));
    picture.fill(QColor(90, 80, 70));
    ASSERT_TRUE(picture.save(QString::fromStdString(path("second.png"))));

    show(item(FootageKind::image, path("first.png")));
    ASSERT_TRUE(image(0, true, 2, 2));
    // The item keeps its id but now names another file. The decoder reads the new file and
    // replaces the old entry rather than adding one.
    project_.footage.back().path = path("second.png");
    const std::optional<img::Image> shown = image(0, true, 2, 2);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->at(1, 1), linear(QColor(90, 80, 70)));
    EXPECT_EQ(decoder_.cachedStillCount(), 1u);
}

TEST_F(FootageDecoderTest, AStillThatCannotBeDecodedShowsThePlaceholder) {
    writeBytes(path("text.png"), "plain text");
    show(item(FootageKind::image, path("text.png")));
    EXPECT_TRUE(isPlaceholder(image(0, true, 5, 5), 5, 5));
    EXPECT_EQ(decoder_.cachedStillCount(), 0u);
}

TEST_F(FootageDecoderTest, AStillThatFailedIsReadAgainOnlyOnceItsFileChanges) {
    const std::string file = path("broken.png");
    writeBytes(file, "plain text");
    show(item(FootageKind::image, file));
    // Three calls on an undecodable file cause only one read. The failure is remembered while the
    // file stays the same.
    for (const double time : {0.0, 0.04, 0.08}) EXPECT_TRUE(isPlaceholder(image(time, false, 4, 3), 4, 3));
    EXPECT_EQ(decoder_.stillReads(), 1u);

    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(QColor(200, 0, 0));
    ASSERT_TRUE(red.save(QString::fromStdString(file), "PNG"));
    const std::optional<img::Image> shown = image(0.12, false, 4, 3);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(imagesNear(*shown, filled(linear(QColor(200, 0, 0)), 4, 3), {0, 0, 4, 3}, 0));
    // Rewriting the file as a real PNG triggers a second read, and the red still is shown.
    EXPECT_EQ(decoder_.stillReads(), 2u);

    // Forgetting the path forgets the failure too.
    writeBytes(path("other.png"), "still text");
    project_.footage.back().path = path("other.png");
    EXPECT_TRUE(isPlaceholder(image(0, false, 4, 3), 4, 3));
    decoder_.forget(path("other.png"));
    // Switching to another undecodable file reads it once (the third read). After forget on that
    // path, the next call reads it again (the fourth).
    EXPECT_TRUE(isPlaceholder(image(0, false, 4, 3), 4, 3));
    EXPECT_EQ(decoder_.stillReads(), 4u);
}

TEST_F(FootageDecoderTest, AStillIsShownTheWayItsTagTurnsIt) {
    // Stored 2 wide and 1 high, red then green; orientation 6 turns it a quarter clockwise, so it
    // is seen 1 wide and 2 high, red above green.
    QImage stored(2, 1, QImage::Format_RGB32);
    stored.setPixel(0, 0, qRgb(255, 0, 0));
    stored.setPixel(1, 0, qRgb(0, 255, 0));
    writeBytes(path("turned.png"), footage::test::pngWithExif(stored, footage::test::exifOrientationBlock(6)));
    show(item(FootageKind::image, path("turned.png")));
    // The request is for the turned size, 1 × 2, so no resampling blurs the two colours.
    const std::optional<img::Image> shown = image(0, true, 1, 2);
    ASSERT_TRUE(shown);
    // Engine rows run bottom up: row 1 is the top.
    EXPECT_EQ(shown->at(0, 1), linear(QColor(255, 0, 0)));
    EXPECT_EQ(shown->at(0, 0), linear(QColor(0, 255, 0)));
}

TEST_F(FootageDecoderTest, AStillIsFittedToTheRasterSize) {
    // Columns of grey 0, 1, 0.5 and 0.25 (linear), in one row per height.
    auto greyColumns = [](int width, int height) {
        QImage q(width, height, QImage::Format_RGB32);
        const int codes[] = {0, 255, 188, 137};  // sRGB codes of linear 0, 1, ~0.5, ~0.25
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) q.setPixel(x, y, qRgb(codes[x % 4], codes[x % 4], codes[x % 4]));
        return q;
    };
    struct Case {
        const char* name;
        int storedWidth, storedHeight;
        int width, height;
        bool resampled;
    };
    const std::vector<Case> cases{
        {"the same size", 8, 4, 8, 4, false},
        {"squeezed to half the width", 8, 4, 4, 4, true},
        {"stretched to twice the height", 8, 2, 8, 4, true},
        {"one column wider, within 1 %", 200, 2, 201, 2, false},
        {"one column narrower, within 1 %", 200, 2, 199, 2, false},
        {"three columns wider, beyond 1 %", 200, 2, 203, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("columns.png");
        ASSERT_TRUE(greyColumns(c.storedWidth, c.storedHeight).save(QString::fromStdString(file)));
        // Each case uses a fresh decoder, because the same file name is rewritten and an already
        // cached still would not be read again.
        FootageDecoder decoder;
        Layer layer;
        Project project;
        project.footage.push_back(item(FootageKind::image, file));
        layer.footageID = project.footage.back().id;
        const std::optional<img::Image> shown = decoder.footageImage(layer, project, 0, true, c.width, c.height);
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->extent(), (img::Rect{0, 0, double(c.width), double(c.height)}));
        const img::Image source = img::fromQImage(greyColumns(c.storedWidth, c.storedHeight));
        const img::Image expected =
            c.resampled ? img::stretchToSizeReference(source, c.width, c.height) : source.withExtent(shown->extent());
        EXPECT_TRUE(imagesNear(*shown, expected, {0, 0, c.width, c.height}, 0));
    }
}

TEST_F(FootageDecoderTest, SqueezingHalvesTheWidthByAveragingPairsOfColumns) {
    QImage q(4, 1, QImage::Format_RGB32);
    const QColor columns[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 255, 255)};
    for (int x = 0; x < 4; ++x) q.setPixel(x, 0, columns[x].rgb());
    ASSERT_TRUE(q.save(QString::fromStdString(path("pairs.png"))));
    show(item(FootageKind::image, path("pairs.png")));
    const std::optional<img::Image> shown = image(0, true, 2, 1);
    ASSERT_TRUE(shown);
    auto average = [](const QColor& a, const QColor& b) {
        const img::Pixel p = linear(a), q = linear(b);
        return img::Pixel{(p.r + q.r) / 2, (p.g + q.g) / 2, (p.b + q.b) / 2, 1};
    };
    // Left output pixel: the linear mean of red and blue, within 1e-6.
    EXPECT_TRUE(imagesNear(*shown, filled(average(columns[0], columns[1]), 1, 1), {0, 0, 1, 1}, 1e-6));
    // Right output pixel: the linear mean of green and white, within 1e-6.
    EXPECT_TRUE(imagesNear(*shown, filled(average(columns[2], columns[3]), 2, 1), {1, 0, 2, 1}, 1e-6));
}

TEST_F(FootageDecoderTest, StillsStayWithinTheByteBudgetLeastRecentFirst) {
    // One 8 × 8 still in bytes.
    constexpr std::size_t kStill = 8 * 8 * sizeof(img::Pixel);
    // The budget holds exactly three 8 × 8 stills. The second limit is left at its default.
    FootageDecoder decoder(FootageDecoder::Limits{3 * kStill, {}});
    Project project;
    auto write = [&](const std::string& name, int side, const QColor& colour) {
        QImage q(side, side, QImage::Format_RGB32);
        q.fill(colour);
        EXPECT_TRUE(q.save(QString::fromStdString(path(name.c_str()))));
    };
    std::map<std::string, Uuid> ids;
    auto shows = [&](const std::string& name, const QColor& colour) {
        if (!ids.contains(name)) {
            project.footage.push_back(item(FootageKind::image, path(name.c_str())));
            ids.emplace(name, project.footage.back().id);
        }
        Layer layer;
        layer.footageID = ids.at(name);
        const std::optional<img::Image> shown = decoder.footageImage(layer, project, 0, true, 8, 8);
        // Checking the colour at (4, 4) shows whether the still came from the cache or from the
        // file as rewritten.
        return shown && shown->at(4, 4) == linear(colour);
    };
    const QColor red(200, 0, 0), blue(0, 0, 200);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) write(name, 8, red);
    // The order a, b, c, a, d leaves b the least recently shown when d arrives. b is evicted,
    // leaving c, a and d.
    for (const char* name : {"a.png", "b.png", "c.png", "a.png", "d.png"}) EXPECT_TRUE(shows(name, red)) << name;
    EXPECT_EQ(decoder.cachedStillCount(), 3u);
    EXPECT_EQ(decoder.cachedStillBytes(), 3 * kStill);

    // b, least recently shown, made room for d; a, shown again, stayed.
    for (const char* name : {"a.png", "b.png"}) write(name, 8, blue);
    // a was kept, so it still shows the red it was read as, although its file is now blue.
    EXPECT_TRUE(shows("a.png", red)) << "kept";
    EXPECT_TRUE(shows("b.png", blue)) << "read again";
    // Reading b again evicts c, the least recent of c, d and a. The total stays at three stills.
    EXPECT_EQ(decoder.cachedStillBytes(), 3 * kStill);

    // A still over the whole budget is still shown, and kept alone.
    write("large.png", 16, red);
    EXPECT_TRUE(shows("large.png", red));
    EXPECT_EQ(decoder.cachedStillCount(), 1u);
    EXPECT_EQ(decoder.cachedStillBytes(), 16 * 16 * sizeof(img::Pixel));

    decoder.forgetAll();
    EXPECT_EQ(decoder.cachedStillCount(), 0u);
    EXPECT_EQ(decoder.cachedStillBytes(), 0u);
}

TEST_F(FootageDecoderTest, SixteenBitStillsKeepEveryLevel) {
    // A 4096-pixel ramp of red at 2 % alpha: 8 bits premultiplied leave a handful of levels.
    constexpr int kWidth = 4096;
    // 1311 / 65535 is about 0.02, the 2 % alpha the ramp uses.
    constexpr unsigned kAlpha = 1311;
    QImage ramp(kWidth, 1, QImage::Format_RGBA64);
    for (int x = 0; x < kWidth; ++x)
        ramp.setPixelColor(x, 0, QColor(QRgba64::fromRgba64(quint16(x * 16), 0, 0, kAlpha)));
    struct Case {
        const char* name;
        const char* file;
        QStringList ffmpegArguments;  // empty: written by Qt
    };
    const std::vector<Case> cases{{"PNG", "ramp.png", {}},
                                  {"TIFF", "ramp.tif", {"-c:v", "tiff", "-pix_fmt", "rgba64le"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.file);
        if (c.ffmpegArguments.isEmpty())
            ASSERT_TRUE(ramp.save(QString::fromStdString(file)));
        else
            ASSERT_TRUE(footage::test::writeWithFfmpeg(ramp, file, c.ffmpegArguments));
        FootageDecoder decoder;
        Project project;
        project.footage.push_back(item(FootageKind::image, file));
        Layer layer;
        layer.footageID = project.footage.back().id;
        const std::optional<img::Image> shown = decoder.footageImage(layer, project, 0, true, kWidth, 1);
        ASSERT_TRUE(shown);
        std::set<float> levels;
        const float a = kAlpha / 65535.0f;
        for (int x = 0; x < kWidth; ++x) {
            const img::Pixel p = shown->at(x, 0);
            levels.insert(p.r);
            // The expected red is premultiplied: the linear value of the 16-bit sRGB code times
            // alpha, within 1e-6.
            ASSERT_NEAR(p.r, img::srgbToLinear(float(x * 16) / 65535.0f) * a, 1e-6f) << "column " << x;
            ASSERT_NEAR(p.a, a, 1e-6f);
        }
        // At least 90 % of the 4096 columns, that is 3686, must give distinct red levels. This
        // would fail if precision dropped to 8 bits.
        EXPECT_GE(levels.size(), std::size_t(kWidth * 9 / 10));
    }
}

// ---- Movies --------------------------------------------------------------------------------

TEST_F(FootageDecoderTest, ExactMovieFramesAreTheOnesShownAtTheTime) {
    show(movie());
    struct Case {
        double time;
        int frame;
    };
    // Frame i covers [0.04 i, 0.04 (i + 1)). So 0.039 is still frame 0, 0.04 starts frame 1, and
    // 0.19 is frame 4. Times before 0 and NaN give frame 0.
    const std::vector<Case> cases{{-2, 0}, {0, 0}, {0.039, 0}, {0.04, 1}, {0.05, 1}, {0.08, 2}, {0.19, 4}, {NAN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        const std::optional<img::Image> shown = image(c.time, true, kMovieWidth, kMovieHeight);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(imagesNear(*shown, filled(linear(movieColours()[std::size_t(c.frame)]), kMovieWidth, kMovieHeight),
                               {0, 0, kMovieWidth, kMovieHeight}, 0));
    }
}

TEST_F(FootageDecoderTest, ATolerantRequestMayTakeANeighbouringFrame) {
    show(movie());
    // false asks for a tolerant request, and only the two neighbouring frames are accepted.
    const std::optional<img::Image> shown = image(0.05, false, kMovieWidth, kMovieHeight);
    ASSERT_TRUE(shown);
    // Frames 1 (at 0.04) and 2 (at 0.08) both lie within 0.03 s of the request.
    const bool isOne = imagesNear(*shown, filled(linear(movieColours()[1]), kMovieWidth, kMovieHeight),
                                  {0, 0, kMovieWidth, kMovieHeight}, 0);
    const bool isTwo = imagesNear(*shown, filled(linear(movieColours()[2]), kMovieWidth, kMovieHeight),
                                  {0, 0, kMovieWidth, kMovieHeight}, 0);
    EXPECT_TRUE(isOne || isTwo);
}

TEST_F(FootageDecoderTest, PastTheLastFrameTheMovieShowsThePlaceholder) {
    const FootageItem flat = movie();
    show(flat);
    // Five frames of 0.04 s end at 0.2, so 0.2 and every later time, infinity included, lie past
    // the last frame.
    for (double time : {0.2, 0.5, 1e12, double(INFINITY)}) {
        SCOPED_TRACE("time " + std::to_string(time));
        // The raster is 10 × 6, not the movie's 8 × 6. The placeholder still comes at the
        // requested size.
        EXPECT_TRUE(isPlaceholder(image(time, true, 10, 6), 10, 6));
        // Asked directly, videoFrame returns nothing past the end.
        EXPECT_FALSE(decoder_.videoFrame(flat, time, true));
    }
}

TEST_F(FootageDecoderTest, FrameBlendingMixesAFrameEvenlyWithTheNext) {
    auto mix = [](int a, int b) {
        const img::Pixel p = linear(movieColours()[std::size_t(a)]), q = linear(movieColours()[std::size_t(b)]);
        return img::Pixel{p.r * 0.5f + q.r * 0.5f, p.g * 0.5f + q.g * 0.5f, p.b * 0.5f + q.b * 0.5f, 1};
    };
    struct Case {
        const char* name;
        bool frameBlend;
        double time;
        img::Pixel expected;
    };
    // 0.05 falls in frame 1 and 0.0 in frame 0, each mixed half and half with the next. 0.17 falls
    // in frame 4, the last, which has no next and is shown alone.
    const std::vector<Case> cases{
        {"frame 1 with frame 2", true, 0.05, mix(1, 2)},
        {"frame 0 with frame 1", true, 0.0, mix(0, 1)},
        {"the last frame has no next: shown alone", true, 0.17, linear(movieColours()[4])},
        {"blending off", false, 0.05, linear(movieColours()[1])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case appends a fresh movie item with its own blending flag, and the layer follows
        // it.
        show(movie(), c.frameBlend);
        const std::optional<img::Image> shown = image(c.time, true, kMovieWidth, kMovieHeight);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(
            imagesNear(*shown, filled(c.expected, kMovieWidth, kMovieHeight), {0, 0, kMovieWidth, kMovieHeight}, 1e-6));
    }
}

TEST_F(FootageDecoderTest, AMovieIsStretchedToTheRasterUpToItsEdges) {
    show(movie());
    // 0.1 falls in frame 2 (0.1 / 0.04 = 2.5). The 8 × 6 frame is stretched to 20 × 9.
    const std::optional<img::Image> shown = image(0.1, true, 20, 9);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->extent(), (img::Rect{0, 0, 20, 9}));
    // The frame is flat, so even the outermost pixels must keep frame 2's colour within 1e-6.
    EXPECT_TRUE(imagesNear(*shown, filled(linear(movieColours()[2]), 20, 9), {0, 0, 20, 9}, 1e-6));
}

TEST_F(FootageDecoderTest, AVp9MovieWithAlphaIsShownTransparent) {
    const std::string file = path("half.webm");
    ASSERT_TRUE(footage::test::runFfmpeg({"-f", "lavfi", "-i", "color=c=0xC83C3C@0.5:s=8x6:r=25:d=0.2,format=rgba",
                                          "-c:v", "libvpx-vp9", "-pix_fmt", "yuva420p", "-lossless", "1",
                                          QString::fromStdString(file)}));
    const std::optional<img::Image> shown = decoder_.videoFrame(item(FootageKind::video, file, 25), 0.1, true);
    ASSERT_TRUE(shown);
    const img::Pixel p = shown->at(3, 3);
    // Alpha must come out near half, within two 8-bit codes.
    EXPECT_NEAR(p.a, 128 / 255.0, 2 / 255.0);
    // Red divided by alpha must be near the linear value of sRGB code 200, within 0.02.
    EXPECT_NEAR(p.r / p.a, img::srgbToLinear(200 / 255.0f), 0.02);
}

TEST_F(FootageDecoderTest, OneExtractorServesEveryItemOfAPath) {
    // Two distinct items name the same movie file, and the decoder makes one extractor for both.
    const FootageItem first = movie(), second = movie();
    ASSERT_TRUE(decoder_.videoFrame(first, 0, true));
    ASSERT_TRUE(decoder_.videoFrame(second, 0.1, true));
    EXPECT_EQ(decoder_.movieExtractorCount(), 1u);

    // An unreadable path gets its extractor too, made once.
    writeBytes(path("text.mov"), "this is not a movie");
    // Each bad path gets its own extractor. A second request on the same path, exact or tolerant,
    // reuses it while still showing the placeholder.
    for (const char* name : {"missing.mp4", "text.mov"}) {
        SCOPED_TRACE(name);
        show(item(FootageKind::video, path(name), 25));
        EXPECT_TRUE(isPlaceholder(image(0, true, 6, 4), 6, 4));
        EXPECT_TRUE(isPlaceholder(image(0.04, false, 6, 4), 6, 4));
    }
    // One extractor for the shared movie plus one for each bad path makes three.
    EXPECT_EQ(decoder_.movieExtractorCount(), 3u);
}

}  // namespace footage_decoder_tests
}  // namespace kavren
