/*
 * Helpers for media tests that run the ffmpeg tools, build small movies whose frames carry colour
 * markers, read those markers back, and manage files in a test folder. External tools are run
 * through runProcess. A failed run reports a gtest failure and gives empty output rather than
 * throwing, so a test goes on and fails on its own checks. The folder helpers set up files before
 * a render and confirm afterwards that they were left as they were.
 */
#include "tests/support/MediaTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavren::media::test {

// The tool paths are fixed at build time by these macros.
QString ffmpegTool() { return QStringLiteral(KAVREN_FFMPEG_TOOL); }
QString ffprobeTool() { return QStringLiteral(KAVREN_FFPROBE_TOOL); }

std::optional<QByteArray> runProcess(const QString& program, const QStringList& arguments, int timeoutMs) {
    // A path ending in -NOTFOUND is treated the same as an empty path: the tool is reported
    // missing and nothing is started.
    if (program.isEmpty() || program.endsWith(QStringLiteral("-NOTFOUND"))) {
        ADD_FAILURE() << "The ffmpeg tools are not installed (Debian package ffmpeg).";
        return std::nullopt;
    }
    QProcess process;
    process.start(program, arguments);
    // Starting is allowed 10 s, separate from the run time given by timeoutMs.
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "could not start " << program.toStdString();
        return std::nullopt;
    }
    // Closing stdin means a tool waiting for input sees end of file instead of hanging until the
    // timeout.
    process.closeWriteChannel();
    // On timeout the process is killed and given another 5 s to exit before the failure is
    // reported.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " ran longer than " << timeoutMs << " ms";
        return std::nullopt;
    }
    // A crash or a non-zero exit code counts as failure, and the tool's stderr is put in the test
    // message.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << " failed:\n"
                      << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

QByteArray runTool(const QString& program, const QStringList& arguments, int timeoutMs) {
    // Every failure path has already added a gtest failure, so empty bytes are enough for the
    // caller.
    return runProcess(program, arguments, timeoutMs).value_or(QByteArray());
}

// Each channel takes six levels, 20, 60, ..., 220, so 216 indexes get distinct colours. Index 7
// gives (60, 60, 20), and index 216 wraps back to index 0's colour.
Rgb frameMarker(int index) {
    return {20 + 40 * (index % 6), 20 + 40 * ((index / 6) % 6), 20 + 40 * ((index / 36) % 6)};
}

// The tolerance of 20 is half of the 40 step between levels, so codec drift up to that amount
// still maps to one marker. The first match wins, and -1 means no marker fits.
int markerIndex(QRgb pixel) {
    for (int i = 0; i < 216; ++i) {
        const Rgb m = frameMarker(i);
        if (std::abs(qRed(pixel) - m.r) <= 20 && std::abs(qGreen(pixel) - m.g) <= 20 &&
            std::abs(qBlue(pixel) - m.b) <= 20)
            return i;
    }
    return -1;
}

void makeMovieFromRgbFrames(const std::string& path, int width, int height, int fps, const std::vector<QImage>& frames,
                            const QStringList& outputArguments, bool withAlpha) {
    // The raw frames go to a side file next to the output and are removed once ffmpeg has run.
    const std::string raw = path + ".rgb";
    const int bytesPerPixel = withAlpha ? 4 : 3;
    {
        std::ofstream out(raw, std::ios::binary);
        for (const QImage& frame : frames) {
            const QImage rgb = frame.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
            // Only width * bytesPerPixel bytes of each scanline are written, which drops QImage's
            // row padding. Every frame must be at least width by height.
            for (int y = 0; y < height; ++y)
                out.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), width * bytesPerPixel);
        }
    }
    // The input arguments describe the headerless raw file: pixel format, size and frame rate. The
    // caller's output arguments come after the input.
    QStringList args{"-hide_banner", "-loglevel",
                     "error",        "-y",
                     "-f",           "rawvideo",
                     "-pix_fmt",     withAlpha ? "rgba" : "rgb24",
                     "-s",           QStringLiteral("%1x%2").arg(width).arg(height),
                     "-r",           QString::number(fps),
                     "-i",           QString::fromStdString(raw)};
    args << outputArguments << QString::fromStdString(path);
    runTool(ffmpegTool(), args);
    std::filesystem::remove(raw);
}

void makeMarkerMovie(const std::string& path, int width, int height, int count, int fps,
                     const QStringList& outputArguments) {
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(width, height, QImage::Format_RGB888);
        const Rgb m = frameMarker(i);
        frame.fill(QColor(m.r, m.g, m.b));
        frames.push_back(frame);
    }
    makeMovieFromRgbFrames(path, width, height, fps, frames, outputArguments);
}

// Builds a 32x16 H.264 MP4, with B-frames disabled when bFrames is false, then cuts the file so
// that it ends mid-stream. faststart puts the index first, so the truncated file keeps it.
void makeCutShortMovie(const std::string& path, int count, int fps, double cutAt, bool bFrames) {
    QStringList encoding{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-f", "mp4"};
    if (!bFrames)
        encoding << "-bf"
                 << "0";
    makeMarkerMovie(path, 32, 16, count, fps, encoding);
    // Packets in storing order, each "dts_time,pos".
    const QByteArray packets =
        runTool(ffprobeTool(), {"-v", "error", "-select_streams", "v", "-show_entries", "packet=dts_time,pos", "-of",
                                "csv=p=0", QString::fromStdString(path)});
    // The cut is made at the byte position of the first packet whose dts is at or after cutAt. At
    // 10 fps with cutAt 0.5, the first packet with dts 0.5 sets the new file size.
    for (const QByteArray& line : packets.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        // Lines that do not have two fields, such as the empty line after the last newline, are
        // skipped. The 1e-6 slack lets a printed time equal to cutAt still count.
        if (fields.size() != 2 || fields[0].toDouble() < cutAt - 1e-6) continue;
        std::filesystem::resize_file(path, fields[1].toULongLong());
        return;
    }
    // Reached only when no packet lies at or after cutAt, so the file is left whole.
    ADD_FAILURE() << "no frame stored at or after " << cutAt << " s in " << path;
}

nlohmann::json probe(const std::string& path) {
    const QByteArray out =
        runTool(ffprobeTool(), {"-v", "error", "-count_frames", "-show_format", "-show_streams", "-show_entries",
                                "frame=pts,pts_time,pkt_duration", "-of", "json", QString::fromStdString(path)});
    // Parsing is done without exceptions, so empty or bad tool output gives a discarded JSON value
    // instead of throwing.
    return nlohmann::json::parse(out.toStdString(), nullptr, false);
}

QImage decodeWithTool(const std::string& path, int index, int width, int height) {
    // The select filter picks frame number index, and its comma is escaped for the filter parser.
    // The frame is written to stdout as raw BGRA bytes.
    const QByteArray out =
        runTool(ffmpegTool(), {"-hide_banner", "-loglevel", "error", "-i", QString::fromStdString(path), "-vf",
                               QStringLiteral("select=eq(n\\,%1)").arg(index), "-frames:v", "1", "-f", "rawvideo",
                               "-pix_fmt", "bgra", "-"});
    // Anything other than exactly one width x height frame at 4 bytes per pixel is reported, and a
    // null image is returned.
    if (out.size() != static_cast<qsizetype>(width) * height * 4) {
        ADD_FAILURE() << "decoded " << out.size() << " bytes, expected a " << width << "x" << height << " frame";
        return {};
    }
    // BGRA bytes match QImage's ARGB32 memory order on little-endian hosts, so rows are copied as
    // they are.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        std::copy_n(out.constData() + static_cast<qsizetype>(y) * width * 4, width * 4,
                    reinterpret_cast<char*>(image.scanLine(y)));
    return image;
}

bool near(QRgb pixel, int r, int g, int b, int a, int tolerance) {
    // Alpha is compared as well, with the same tolerance as the colour channels.
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
           std::abs(qBlue(pixel) - b) <= tolerance && std::abs(qAlpha(pixel) - a) <= tolerance;
}

std::string describe(QRgb pixel) {
    std::ostringstream s;
    s << "(" << qRed(pixel) << ", " << qGreen(pixel) << ", " << qBlue(pixel) << ", " << qAlpha(pixel) << ")";
    return s.str();
}

std::string readFile(const std::string& path) {
    // A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream truncates any existing file and is closed at the end of the statement.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code makes a missing folder give an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    // Sorted so that two listings compare equal whatever order the directory returns them in.
    std::sort(names.begin(), names.end());
    return names;
}

// Puts a file at the render target, a notes file and an empty subfolder in the test folder, and
// returns the listing for expectEarlierFilesKept.
std::vector<std::string> FolderTest::placeEarlierFiles(const std::string& target) const {
    writeFile(target, "an earlier render");
    writeFile(path("notes.txt"), "notes");
    std::filesystem::create_directory(path("folder"));
    return folderEntries(folder_.path().toStdString());
}

// Passes only if the folder listing, both file contents and the empty subfolder are all unchanged.
void FolderTest::expectEarlierFilesKept(const std::string& target, const std::vector<std::string>& before) const {
    EXPECT_EQ(folderEntries(folder_.path().toStdString()), before);
    EXPECT_EQ(readFile(target), "an earlier render");
    EXPECT_EQ(readFile(path("notes.txt")), "notes");
    EXPECT_TRUE(folderEntries(path("folder")).empty());
}

}  // namespace kavren::media::test
