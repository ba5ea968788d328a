/*
 * Tests BackgroundMovieWriter by feeding it solid frames whose colour encodes the frame index,
 * then decoding the movie with the ffmpeg tool and reading each index back from a pixel. A writer
 * is built from an output spec and a queue depth, fed through append, and closed with finish. The
 * tests check that order survives different codecs and queue depths, and that converted frames are
 * released back to the shared BufferPool. They also check that dropping an unfinished writer
 * removes its temporary file and keeps an earlier file, and that a finished writer throws
 * MovieWriteError on further calls.
 */
#include "app/export/BackgroundMovieWriter.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/engine/BufferPool.h"
#include "app/engine/Srgb.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren {
namespace background_movie_writer_tests {

using namespace kavren::media::test;

constexpr int kWidth = 32;
constexpr int kHeight = 32;

// Scales the marker's 8-bit channels into the 0..1 range, passes them through img::linearColor,
// and fills a kWidth by kHeight rectangle with that constant colour.
img::Image markerImage(int index) {
    const Rgb m = frameMarker(index);
    return img::Image::constant(img::linearColor(RGBA{m.r / 255.0, m.g / 255.0, m.b / 255.0, 1}),
                                img::Rect::xywh(0, 0, kWidth, kHeight));
}

// Every frame of a movie, decoded by the ffmpeg tool.
std::vector<QImage> decodeAll(const std::string& path) {
    // Asks ffmpeg for raw BGRA on stdout, whose byte order matches QImage::Format_ARGB32 on a
    // little-endian host.
    const QByteArray out =
        runTool(ffmpegTool(), {"-hide_banner", "-loglevel", "error", "-i", QString::fromStdString(path), "-f",
                               "rawvideo", "-pix_fmt", "bgra", "-"});
    std::vector<QImage> frames;
    // One frame is 32 × 32 × 4 = 4096 bytes; the loop takes whole frames only, so a short trailing
    // remainder is dropped.
    const qsizetype frameBytes = qsizetype{kWidth} * kHeight * 4;
    for (qsizetype at = 0; at + frameBytes <= out.size(); at += frameBytes) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32);
        // Copied one 128-byte row at a time through scanLine, so the image's own line layout is
        // respected.
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(out.constData() + at + qsizetype{y} * kWidth * 4, kWidth * 4,
                        reinterpret_cast<char*>(image.scanLine(y)));
        frames.push_back(image);
    }
    return frames;
}

TEST(BackgroundMovieWriterTest, FramesReachTheMovieInTheOrderTheyWereAppended) {
    QTemporaryDir folder;
    struct Row {
        const char* name;
        media::MovieCodec codec;
        int queueDepth;
        int frames;
    };
    const std::vector<Row> rows = {
        {"H.264, one frame waiting", media::MovieCodec::h264, 1, 40},
        {"ProRes 422, two waiting", media::MovieCodec::prores422, 2, 25},
        {"HEVC, a deep queue", media::MovieCodec::hevc, 8, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = folder.filePath("ordered.movie").toStdString();
        {
            BackgroundMovieWriter writer({file, row.codec, kWidth, kHeight, 30}, row.queueDepth);
            // Frame i carries marker i, so the pixel at the centre of decoded frame i must give
            // back i if order was kept.
            for (int i = 0; i < row.frames; ++i) writer.append(markerImage(i));
            writer.finish();
        }
        const std::vector<QImage> frames = decodeAll(file);
        ASSERT_EQ(frames.size(), std::size_t(row.frames));
        for (int i = 0; i < row.frames; ++i)
            EXPECT_EQ(markerIndex(frames[std::size_t(i)].pixel(16, 16)), i) << "frame " << i;
    }
}

// A frame with a buffer of its own (the marker colour over every pixel), as the renderer gives.
img::Image bufferedMarker(int index) {
    const img::Image flat = markerImage(index);
    return img::materialize(flat, flat.pixels());
}

TEST(BackgroundMovieWriterTest, AFrameIsLetGoOnceConvertedForTheEncoder) {
    QTemporaryDir folder;
    // Through the encoder's planes, and through 8-bit BGRA.
    for (const media::MovieCodec codec : {media::MovieCodec::h264, media::MovieCodec::prores4444}) {
        SCOPED_TRACE(int(codec));
        BackgroundMovieWriter writer({folder.filePath("released.mov").toStdString(), codec, kWidth, kHeight, 30}, 4);
        // Measured after the writer exists, so only frame buffers added later count against the
        // baseline.
        const std::size_t before = img::BufferPool::shared().stats().liveBytes;
        // Each buffered frame is a temporary, so once append returns only the writer can keep its
        // buffer alive.
        for (int i = 0; i < 3; ++i) writer.append(bufferedMarker(i));
        // Our handles are gone; the writer held the frames until each was converted.
        writer.waitUntilConverted();
        // Equal live bytes means the writer let go of every frame it had converted.
        EXPECT_EQ(img::BufferPool::shared().stats().liveBytes, before);
        writer.append(bufferedMarker(3));
        writer.finish();
        EXPECT_EQ(decodeAll(folder.filePath("released.mov").toStdString()).size(), 4u);
    }
}

TEST(BackgroundMovieWriterTest, DroppingItWithFramesQueuedLeavesNothingBehind) {
    QTemporaryDir folder;
    const std::string file = folder.filePath("dropped.mov").toStdString();
    writeFile(file, "an earlier render");
    std::string temporary;
    {
        BackgroundMovieWriter writer({file, media::MovieCodec::prores4444, kWidth, kHeight, 30}, 4);
        temporary = writer.temporaryPath();
        // Six frames against a queue depth of four and no finish, so the destructor runs with
        // frames still queued.
        for (int i = 0; i < 6; ++i) writer.append(markerImage(i));
    }
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(readFile(file), "an earlier render");
    EXPECT_EQ(folderEntries(folder.path().toStdString()), std::vector<std::string>{"dropped.mov"});
}

TEST(BackgroundMovieWriterTest, AFinishedWriterRefusesFurtherCalls) {
    QTemporaryDir folder;
    const std::string file = folder.filePath("failing.mov").toStdString();
    BackgroundMovieWriter writer({file, media::MovieCodec::prores422, kWidth, kHeight, 30}, 1);
    writer.append(markerImage(0));
    writer.finish();
    // The refused calls must also leave nothing new behind: the folder holds just the finished
    // movie.
    EXPECT_THROW(writer.append(markerImage(1)), media::MovieWriteError);
    EXPECT_THROW(writer.finish(), media::MovieWriteError);
    EXPECT_EQ(folderEntries(folder.path().toStdString()), std::vector<std::string>{"failing.mov"});
}

}  // namespace background_movie_writer_tests
}  // namespace kavren
