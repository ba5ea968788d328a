#pragma once

// Fixtures for the media, export and footage tests: movies made with the ffmpeg tool from frames
// described here, ffprobe's view of a written file, and a scratch folder to write them into.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kavren::media::test {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Runs a tool with a time limit and returns what it printed; the test fails (and there is no
// result) when it is missing, cannot start, runs too long or exits with an error.
std::optional<QByteArray> runProcess(const QString& program, const QStringList& arguments, int timeoutMs = 60000);
// The same, with an empty result on failure.
QByteArray runTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000);
QString ffmpegTool();
QString ffprobeTool();

// The colour that marks frame `index` (0–215): base-6 digits spread 40 apart over red, green and
// blue, far enough apart to survive lossy coding.
Rgb frameMarker(int index);
// The frame index whose marker is nearest to a pixel; -1 when none is within 20 on every channel.
int markerIndex(QRgb pixel);

// Writes a movie of `count` frames of `width` × `height`, frame i filled with frameMarker(i),
// at `fps`, encoded with the given ffmpeg output arguments. Fails the test on error.
void makeMarkerMovie(const std::string& path, int width, int height, int count, int fps,
                     const QStringList& outputArguments);

// Raw RGB frames handed to ffmpeg as they are; with `withAlpha`, RGBA with straight alpha.
void makeMovieFromRgbFrames(const std::string& path, int width, int height, int fps, const std::vector<QImage>& frames,
                            const QStringList& outputArguments, bool withAlpha = false);

// A movie broken off as an interrupted copy is: `count` marker frames at `fps` in H.264, its header
// first (so that it still opens and still states the whole length), and the file cut where the
// first frame stored at or after `cutAt` seconds begins. Without B-frames exactly the frames before
// `cutAt` remain; with them (the encoder's default) also the few shown after it but stored before.
void makeCutShortMovie(const std::string& path, int count, int fps, double cutAt, bool bFrames);

// ffprobe's JSON for a file: format, streams (with counted frames) and every frame's timing.
nlohmann::json probe(const std::string& path);

// Frame `index` of a movie decoded by the ffmpeg tool (display matrix applied) as ARGB32 with
// straight alpha; null on failure.
QImage decodeWithTool(const std::string& path, int index, int width, int height);

// True when each channel of `pixel` is within `tolerance` of the expected straight-alpha values.
bool near(QRgb pixel, int r, int g, int b, int a, int tolerance);
std::string describe(QRgb pixel);

// Reads a file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);

// A fresh temporary folder for each test, and paths in it.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    std::string path(const std::string& name) const {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }

    // An earlier render at `target` with a note and an empty folder beside it, as a write that
    // fails must leave them; returns the folder's names.
    std::vector<std::string> placeEarlierFiles(const std::string& target) const;
    // The folder holds `before` again, and the earlier files are as they were.
    void expectEarlierFilesKept(const std::string& target, const std::vector<std::string>& before) const;

    QTemporaryDir folder_;
};

// A temporary folder shared by the tests of a suite, for movies too slow to make for each test. A
// suite that makes files in its own SetUpTestSuite calls this one first.
class SuiteFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir();
        ASSERT_TRUE(folder_->isValid());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::string path(const std::string& name) {
        return folder_->filePath(QString::fromStdString(name)).toStdString();
    }

    static inline QTemporaryDir* folder_ = nullptr;
};

}  // namespace kavren::media::test
