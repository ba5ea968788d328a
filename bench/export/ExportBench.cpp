// A ten-second 1920 × 1080 composition exported to H.264 and to ProRes 422 through the whole export
// (render, 8-bit conversion, writer), next to the ffmpeg tool encoding the very same frames with
// the same settings in the same run, and the export's own parts on their own. "fps" is frames per
// second of wall time. The aim: the export runs at the encoder's pace, so its rate stays close to
// the tool's. "peakMB" is the peak resident memory: the whole bench process's from the start of the
// export (the project and libraries included, as the tool's figure includes its own), and the
// tool's own as a child process. Run one export alone for its figure, undisturbed by what earlier
// benchmarks left behind:
//   kavren_export_bench --benchmark_filter='BM_(Export|Tool)/h264'
//
// The composition is the default project's (shapes turning under a camera and a light) held for
// ten seconds. The tool reads the frames as the export hands them to the writer (premultiplied
// 8-bit BGRA), from a raw file written once before it runs (2.5 GB in the temporary folder).
//
// On a shared machine run the sides interleaved and take medians:
//   kavren_export_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                       --benchmark_report_aggregates_only=true

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/engine/Srgb.h"
#include "app/export/ExportHooks.h"
#include "app/export/ExportPipeline.h"
#include "app/export/PlanarConversion.h"
#include "app/media/FrameConverter.h"
#include "app/media/MovieCodec.h"
#include "app/media/MovieWriter.h"
#include "app/render/pipeline/FrameRenderer.h"
#include "bench/media/FfmpegTool.h"
#include "bench/media/PeakMemory.h"
#include "model/project/Project.h"

namespace {

using namespace kavren;

constexpr double kSeconds = 10;

const Project& project() {
    static const Project p = [] {
        Project made = Project::makeDefault();
        Composition& comp = made.compositions.front();
        comp.duration = kSeconds;
        comp.workAreaStart = 0;
        comp.workAreaEnd = kSeconds;
        for (Layer& layer : comp.layers) layer.outPoint = kSeconds;
        return made;
    }();
    return p;
}

const Composition& comp() { return project().compositions.front(); }

std::int64_t frameCount() { return ExportPipeline::frameRange(comp(), false).count; }

RenderItem item(const QTemporaryDir& folder, ExportCodec codec) {
    RenderItem entry;
    entry.id = Uuid::random();
    entry.compID = comp().id;
    entry.outputPath = folder.filePath("export.movie").toStdString();
    entry.codec = codec;
    return entry;
}

void setRate(benchmark::State& state, std::int64_t framesPerIteration) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(framesPerIteration) * state.iterations(), benchmark::Counter::kIsRate);
}

// Every frame of the composition as the export renders it, in one raw file.
class RenderedFrames {
public:
    static const RenderedFrames& get() {
        static const RenderedFrames frames;
        return frames;
    }
    QString path() const { return folder_.filePath("frames.bgra"); }
    bool ok() const { return ok_; }

private:
    RenderedFrames() {
        const int width = static_cast<int>(comp().width);
        const int height = static_cast<int>(comp().height);
        std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
        std::ofstream out(path().toStdString(), std::ios::binary);
        FrameRenderer renderer;
        const std::int64_t count = frameCount();
        for (std::int64_t i = 0; i < count; ++i) {
            CompStack stack;
            const img::Image frame = renderer.renderComp(project(), comp(), double(i) / comp().fps, stack, true);
            img::toBgra8(frame, img::IRect{0, 0, width, height}, bgra.data(), std::ptrdiff_t{width} * 4);
            out.write(reinterpret_cast<const char*>(bgra.data()), std::streamsize(bgra.size()));
        }
        ok_ = folder_.isValid() && bool(out.flush());
    }
    QTemporaryDir folder_;
    bool ok_ = false;
};

// The whole export, as the render queue runs it.
void BM_Export(benchmark::State& state, ExportCodec codec) {
    QTemporaryDir folder;
    FrameRenderer renderer;
    ExportHooks hooks;
    double peak = 0;
    for (auto _ : state) {
        bench::resetPeakResident();
        ExportPipeline::exportMovie(project(), item(folder, codec), renderer, hooks);
        peak = std::max(peak, bench::peakResidentBytes());
    }
    setRate(state, frameCount());
    bench::setPeakCounter(state, peak);
}

// The ffmpeg tool encoding the export's frames.
void BM_Tool(benchmark::State& state, ExportCodec codec) {
    const QString tool = bench::ffmpegTool();
    if (tool.isEmpty()) {
        state.SkipWithError("the ffmpeg tool is not installed");
        return;
    }
    const RenderedFrames& frames = RenderedFrames::get();
    if (!frames.ok()) {
        state.SkipWithError("the frames could not be written");
        return;
    }
    QTemporaryDir folder;
    QStringList args{"-hide_banner", "-loglevel",
                     "error",        "-y",
                     "-f",           "rawvideo",
                     "-pix_fmt",     "bgra",
                     "-s",           QStringLiteral("%1x%2").arg(comp().width).arg(comp().height),
                     "-r",           QString::number(comp().fps),
                     "-i",           frames.path()};
    args << bench::toolSettings(ExportPipeline::movieCodec(codec), int(comp().width), int(comp().height))
         << folder.filePath("tool.movie");
    bench::timeTool(state, tool, args);
    setRate(state, frameCount());
}

// The export's parts: rendering exactly, then the 8-bit frame, then the writer on ready frames.
void BM_RenderFrames(benchmark::State& state) {
    FrameRenderer renderer;
    const int width = static_cast<int>(comp().width);
    const int height = static_cast<int>(comp().height);
    std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
    const bool toBytes = state.range(0) != 0;
    std::int64_t i = 0;
    for (auto _ : state) {
        CompStack stack;
        const img::Image frame = renderer.renderComp(project(), comp(), double(i) / comp().fps, stack, true);
        if (toBytes) img::toBgra8(frame, img::IRect{0, 0, width, height}, bgra.data(), std::ptrdiff_t{width} * 4);
        benchmark::DoNotOptimize(bgra.data());
        i = (i + 1) % frameCount();
    }
    setRate(state, 1);
}

// One rendered frame into the encoder's picture: through 8-bit BGRA and the writer's threaded
// swscale (argument 0), or in the fused pass (argument 1).
void BM_ConvertFrame(benchmark::State& state, ExportCodec codec) {
    const int width = static_cast<int>(comp().width);
    const int height = static_cast<int>(comp().height);
    const media::MovieCodec movieCodec = ExportPipeline::movieCodec(codec);
    FrameRenderer renderer;
    CompStack stack;
    const img::Image frame = renderer.renderComp(project(), comp(), 1.0, stack, true);
    std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
    media::FrameConverter converter(movieCodec, width, height, 0);
    // The picture as the writer's fresh planes; the fused pass fills it through its view.
    media::PicturePlanes view;
    std::vector<std::vector<std::uint16_t>> planes(3, std::vector<std::uint16_t>(std::size_t(width) * height));
    for (int p = 0; p < 3; ++p) {
        view.data[p] = reinterpret_cast<std::uint8_t*>(planes[std::size_t(p)].data());
        view.stride[p] = std::ptrdiff_t{width} * 2;
    }
    view.width = width;
    view.height = height;
    const bool fused = state.range(0) != 0;
    for (auto _ : state) {
        if (fused) {
            convertToPlanar(frame, width, height, *planarLayout(movieCodec), view);
        } else {
            img::toBgra8(frame, img::IRect{0, 0, width, height}, bgra.data(), std::ptrdiff_t{width} * 4);
            benchmark::DoNotOptimize(converter.convertToPlanes(bgra.data(), std::ptrdiff_t{width} * 4));
        }
        benchmark::ClobberMemory();
    }
    setRate(state, 1);
}

void BM_WriterOnly(benchmark::State& state, ExportCodec codec) {
    const RenderedFrames& frames = RenderedFrames::get();
    const int width = static_cast<int>(comp().width);
    const int height = static_cast<int>(comp().height);
    const std::size_t frameBytes = std::size_t(width) * height * 4;
    // Held in memory so that reading them costs nothing measurable: 30 frames cycled.
    std::vector<std::vector<std::uint8_t>> held;
    {
        std::ifstream in(frames.path().toStdString(), std::ios::binary);
        for (int i = 0; i < 30; ++i) {
            held.emplace_back(frameBytes);
            in.read(reinterpret_cast<char*>(held.back().data()), std::streamsize(frameBytes));
        }
    }
    QTemporaryDir folder;
    for (auto _ : state) {
        media::MovieWriter writer({folder.filePath("writer.movie").toStdString(), ExportPipeline::movieCodec(codec),
                                   width, height, comp().fps});
        for (std::int64_t i = 0; i < frameCount(); ++i)
            writer.appendFrame(held[std::size_t(i % 30)].data(), std::ptrdiff_t{width} * 4);
        writer.finish();
    }
    setRate(state, frameCount());
}

BENCHMARK_CAPTURE(BM_Export, h264, ExportCodec::h264)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool, h264, ExportCodec::h264)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, prores422, ExportCodec::prores422)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool, prores422, ExportCodec::prores422)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
// Argument 1 adds the 8-bit conversion.
BENCHMARK(BM_RenderFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ConvertFrame, h264, ExportCodec::h264)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ConvertFrame, prores422, ExportCodec::prores422)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WriterOnly, h264, ExportCodec::h264)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_WriterOnly, prores422, ExportCodec::prores422)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
