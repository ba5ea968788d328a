// Ten seconds of 1920 × 1080 at 30 fps written by MovieWriter and by the ffmpeg tool from the same
// BGRA frames with the same encoder settings, one after the other in the same run. The writer's
// own work (unpremultiply, padding, swscale conversion, muxing) should leave its frame rate close
// to the tool's.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "FfmpegTool.h"
#include "PeakMemory.h"
#include "app/media/MovieCodec.h"
#include "app/media/MovieWriter.h"

namespace {

using kavren::media::MovieCodec;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 30;
constexpr int kFrames = 10 * kFps;
constexpr int kDistinctFrames = 10;  // cycled, so the tool's input file stays small

// Moving gradients with a little noise: enough detail that the encoders do real work.
const std::vector<QImage>& frames() {
    static const std::vector<QImage> all = [] {
        std::vector<QImage> out;
        std::uint32_t noise = 12345;
        for (int f = 0; f < kDistinctFrames; ++f) {
            QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < kWidth; ++x) {
                    noise = noise * 1664525u + 1013904223u;
                    const int n = static_cast<int>(noise >> 28);
                    row[x] = qRgb((x + 8 * f + n) & 255, (y + 4 * f) & 255, ((x + y) / 4 + n) & 255);
                }
            }
            out.push_back(image);
        }
        return out;
    }();
    return all;
}

void writerExport(benchmark::State& state, MovieCodec codec) {
    QTemporaryDir folder;
    const auto& source = frames();
    double peak = 0;
    for (auto _ : state) {
        kavren::bench::resetPeakResident();
        kavren::media::MovieWriter writer({folder.filePath("bench.movie").toStdString(), codec, kWidth, kHeight, kFps});
        for (int i = 0; i < kFrames; ++i) {
            const QImage& frame = source[static_cast<std::size_t>(i % kDistinctFrames)];
            writer.appendFrame(frame.constBits(), frame.bytesPerLine());
        }
        writer.finish();
        peak = std::max(peak, kavren::bench::peakResidentBytes());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    // The whole process's from the start of the export, its frames included (83 MB).
    kavren::bench::setPeakCounter(state, peak);
}

void toolExport(benchmark::State& state, MovieCodec codec) {
    const QString tool = kavren::bench::ffmpegTool();
    if (tool.isEmpty()) {
        state.SkipWithError("the ffmpeg tool is not installed");
        return;
    }
    QTemporaryDir folder;
    const QString raw = folder.filePath("frames.bgra");
    {
        std::ofstream out(raw.toStdString(), std::ios::binary);
        for (const QImage& frame : frames())
            out.write(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
    }
    QStringList args{"-hide_banner", "-loglevel",
                     "error",        "-y",
                     "-stream_loop", QString::number(kFrames / kDistinctFrames - 1),
                     "-f",           "rawvideo",
                     "-pix_fmt",     "bgra",
                     "-s",           QStringLiteral("%1x%2").arg(kWidth).arg(kHeight),
                     "-r",           QString::number(kFps),
                     "-i",           raw};
    args << kavren::bench::toolSettings(codec, kWidth, kHeight) << folder.filePath("tool.movie");
    kavren::bench::timeTool(state, tool, args);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(writerExport, h264, MovieCodec::h264)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(toolExport, h264, MovieCodec::h264)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(writerExport, prores422, MovieCodec::prores422)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(toolExport, prores422, MovieCodec::prores422)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
