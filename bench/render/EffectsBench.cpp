// The effect engine at 1920 × 1080, with FFmpeg's lut3d, gblur and avgblur on the same float frame
// in the same run. Both sides are held to four threads, as a shared machine asks.
//
//     build/bench/render/kavren_effects_bench --benchmark_min_time=0.5

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include "app/engine/ImageHelpers.h"
#include "app/engine/Parallel.h"
#include "app/render/effects/ApplyEffect.h"
#include "app/render/effects/ColourEffectsTable.h"

#ifdef KAVREN_BENCH_FFMPEG
extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}
#endif

namespace {

using namespace kavren;

// Content is 1920 × 1080 inside a 100 px border, 2120 × 1280 in all; kThreads caps both engines.
constexpr int kWidth = 1920, kHeight = 1080, kPad = 100, kThreads = 4;

// A global, so the cap on tbb's parallelism holds from before any benchmark runs until the program
// ends.
const tbb::global_control kLimit(tbb::global_control::max_allowed_parallelism, kThreads);

float hash(int x, int y, int k) {
    // Mixes coordinates and channel into 32 bits; the low 16 bits, scaled, give a value in 0..1.
    unsigned v = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(k) * 83492791u;
    v ^= v >> 13, v *= 0x5bd1e995u, v ^= v >> 15;
    return float(v & 0xffff) / 65535.0f;
}

// A smooth picture with some detail: what a layer looks like more than noise does.
float tone(int x, int y, int k) {
    // The result lies in 0.15..0.95; k shifts the sine's horizontal frequency, so the three
    // channels differ.
    return 0.5f + 0.35f * std::sin(float(x) * (0.013f + 0.004f * k) + float(y) * 0.007f) + 0.1f * hash(x, y, k);
}

// The frame as the layer pipeline hands it over: opaque content in a transparent border.
const img::Image& frame() {
    // Built on first call; later calls return the same image.
    static const img::Image image = [] {
        const img::Rect extent{0, 0, double(kWidth + 2 * kPad), double(kHeight + 2 * kPad)};
        // The written window covers the content only (100..2020 across, 100..1180 down), while the
        // extent takes in the border.
        img::ImageWriter w({kPad, kPad, kPad + kWidth, kPad + kHeight}, extent);
        for (int y = kPad; y < kPad + kHeight; ++y) {
            float* row = w.row(y);
            // The row pointer starts at the window's left edge, so x counts from 0 with four
            // floats per pixel and alpha 1.
            for (int x = 0; x < kWidth; ++x)
                row[4 * x] = tone(x, y, 0), row[4 * x + 1] = tone(x, y, 1), row[4 * x + 2] = tone(x, y, 2),
                        row[4 * x + 3] = 1;
        }
        return std::move(w).finish();
    }();
    return image;
}

// The content rectangle passed to applyEffect: at the padding, with the frame's size.
const ContentRect kContent{kPad, kPad, kWidth, kHeight};

std::array<float, 4> grade(float r, float g, float b) {
    // Cross terms mix the channels, so the grade cannot be done one channel at a time; alpha is 1.
    return {std::sqrt(r) * (1 - 0.3f * b), g * g + 0.2f * r, 0.6f * b + 0.4f * r * g, 1};
}

const std::vector<float>& table33() {
    // Built once with 33 points per axis; the same data feeds applyColourTable and the .cube file
    // for lut3d.
    static const std::vector<float> table = fx::buildColourTable(33, grade).data;
    return table;
}

void BM_applyColourTable33(benchmark::State& state) {
    // Both are built before timing so their one-time cost stays out of the first iteration.
    frame(), table33();
    for (auto _ : state) benchmark::DoNotOptimize(fx::applyColourTable(frame(), 33, table33()));
}
BENCHMARK(BM_applyColourTable33)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the table on every call, as the levels arm does.
void BM_buildAndApplyColourTable(benchmark::State& state) {
    const int n = int(state.range(0));
    frame();
    // The table is rebuilt inside the loop, so its cost is timed with the apply; the argument sets
    // its size, 17 or 25.
    for (auto _ : state) benchmark::DoNotOptimize(fx::applyColourTable(frame(), fx::buildColourTable(n, grade)));
}
BENCHMARK(BM_buildAndApplyColourTable)->Arg(17)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime();

// The memory floor of a whole-frame effect: a plain copy of the frame's pixels into a buffer kept
// between runs, on the same threads.
void BM_copyFrameFloor(benchmark::State& state) {
    const img::Image& in = frame();
    const img::IRect w = in.window();
    const std::size_t rowFloats = std::size_t(w.width()) * 4;
    // out holds the window alone, border excluded, and is allocated once outside the loop.
    std::vector<float> out(rowFloats * std::size_t(w.height()));
    for (auto _ : state) {
        // parallelRows hands each thread a range of rows [ya, yb) within the window.
        img::parallelRows(w.y0, w.y1, w.width(), [&](int ya, int yb) {
            for (int y = ya; y < yb; ++y)
                std::memcpy(out.data() + std::size_t(y - w.y0) * rowFloats, in.row(y), rowFloats * sizeof(float));
        });
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_copyFrameFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void effect(benchmark::State& state, EffectKind kind, std::vector<std::pair<std::string, double>> params) {
    EffectInstance e = EffectInstance::make(kind);
    // Each named parameter gets an unanimated value; the others keep what make gave them.
    for (const auto& [key, value] : params) e.params[key] = AnimProp1::constant(value);
    const LutTable luts;
    frame();
    for (auto _ : state) benchmark::DoNotOptimize(applyEffect(frame(), e, kContent, 0, 0, luts));
}
// Radius 20 and radius 2 beside FFmpeg's gblur at sigma 20 and 2.
BENCHMARK_CAPTURE(effect, gaussianBlur_r20, EffectKind::gaussianBlur, {{"radius", 20}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(effect, gaussianBlur_r2, EffectKind::gaussianBlur, {{"radius", 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(effect, directionalBlur_r20, EffectKind::directionalBlur, {{"radius", 20}, {"angle", 30}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(effect, radialBlur_zoom12, EffectKind::radialBlur, {{"amount", 12}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(effect, radialBlur_spin12, EffectKind::radialBlur, {{"amount", 12}, {"spin", 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// An empty list runs the effect with the parameters make sets.
BENCHMARK_CAPTURE(effect, glow_r18, EffectKind::glow, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, vignette, EffectKind::vignette, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, mosaic, EffectKind::mosaic, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, posterize, EffectKind::posterize, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, findEdges, EffectKind::findEdges, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, emboss, EffectKind::emboss, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, halftone, EffectKind::halftone, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, bulge, EffectKind::bulge, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, twirl, EffectKind::twirl, {})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(effect, motionTile_50, EffectKind::motionTile, {{"scale", 50}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A title as a text layer hands it over: soft-edged strokes of coverage, like glyphs, in a thin
// transparent border.
constexpr int kTitleWidth = 900, kTitleHeight = 180, kTitlePad = 24;
const img::Image& title() {
    // Built once: 948 × 228 with a 24 px border around the 900 × 180 content.
    static const img::Image image = [] {
        const img::Rect extent{0, 0, double(kTitleWidth + 2 * kTitlePad), double(kTitleHeight + 2 * kTitlePad)};
        img::ImageWriter w({kTitlePad, kTitlePad, kTitlePad + kTitleWidth, kTitlePad + kTitleHeight}, extent);
        for (int y = kTitlePad; y < kTitlePad + kTitleHeight; ++y) {
            float* row = w.row(y);
            for (int x = 0; x < kTitleWidth; ++x) {
                // Strokes about 14 pixels wide, one in every 40 columns and a bar across in every 60 rows,
                // with a pixel of soft edge.
                const float across = std::fabs(float(x % 40) - 20.0f), along = std::fabs(float(y % 60) - 30.0f);
                // across and along are distances from the centre of each 40-column and 60-row
                // period; min takes the nearer line, so strokes and bars join. Example: x % 40 =
                // 13 gives across 7 and a = 1, and x % 40 = 12 gives across 8 and a = 0.
                const float a = std::clamp(8.0f - std::min(across, along), 0.0f, 1.0f);
                // Each colour channel is scaled by the coverage a.
                row[4 * x] = 0.9f * a, row[4 * x + 1] = 0.8f * a, row[4 * x + 2] = 0.3f * a, row[4 * x + 3] = a;
            }
        }
        return std::move(w).finish();
    }();
    return image;
}

// The drop shadow beside the Gaussian blur of the same radius on the same layer: the shadow blurs
// one channel where the blur blurs four, so it should cost no more.
void onLayer(benchmark::State& state, bool wholeFrame, EffectKind kind, double radius) {
    EffectInstance e = EffectInstance::make(kind);
    e.params["radius"] = AnimProp1::constant(radius);
    const LutTable luts;
    const img::Image& layer = wholeFrame ? frame() : title();
    // The whole frame uses kContent; the title uses its own content rectangle inside its 24 px
    // padding.
    const ContentRect content = wholeFrame ? kContent : ContentRect{kTitlePad, kTitlePad, kTitleWidth, kTitleHeight};
    for (auto _ : state) benchmark::DoNotOptimize(applyEffect(layer, e, content, 0, 0, luts));
}
// Runs during static initialisation, so RegisterBenchmark adds the eight cases (two layers ×
// radius 2 and 20 × blur and shadow) before the benchmarks run.
const bool kShadowBesideBlur = [] {
    for (const bool wholeFrame : {true, false})
        for (const double radius : {2.0, 20.0})
            for (const EffectKind kind : {EffectKind::gaussianBlur, EffectKind::dropShadow}) {
                // Names such as onLayer/title/dropShadow_r20.
                const std::string name = std::string("onLayer/") + (wholeFrame ? "1080p" : "title") + "/" +
                                         (kind == EffectKind::dropShadow ? "dropShadow" : "gaussianBlur") + "_r" +
                                         std::to_string(int(radius));
                benchmark::RegisterBenchmark(name.c_str(), onLayer, wholeFrame, kind, radius)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
    return true;
}();

#ifdef KAVREN_BENCH_FFMPEG

// One FFmpeg filter on the same content as a planar float frame (GBR), run through a filter graph.
class FfmpegFilter {
public:
    // Builds buffer → description → buffersink for 1920 × 1080 GBRPF32LE frames and fills one
    // input frame; ok_ is true only when the source and sink were created and the graph parsed and
    // configured.
    explicit FfmpegFilter(const std::string& description) {
        graph_ = avfilter_graph_alloc();
        // Set before any filter is added, so the graph's filters are held to kThreads.
        graph_->nb_threads = kThreads;
        // pix_fmt takes the format's enum value as a number.
        const std::string args = "video_size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                 ":pix_fmt=" + std::to_string(int(AV_PIX_FMT_GBRPF32LE)) +
                                 ":time_base=1/25:pixel_aspect=1/1";
        ok_ = avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", args.c_str(), nullptr,
                                           graph_) >= 0 &&
              avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                           graph_) >= 0;
        if (!ok_) return;
        const AVPixelFormat formats[] = {AV_PIX_FMT_GBRPF32LE, AV_PIX_FMT_NONE};
        // The sink accepts only the input's planar float format, so the output stays GBRPF32LE.
        av_opt_set_int_list(sink_, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        // From the description's side: outputs names the source's open output "in" and inputs the
        // sink's open input "out", and the description is linked between them.
        outputs->name = av_strdup("in"), outputs->filter_ctx = source_, outputs->pad_idx = 0, outputs->next = nullptr;
        inputs->name = av_strdup("out"), inputs->filter_ctx = sink_, inputs->pad_idx = 0, inputs->next = nullptr;
        ok_ = avfilter_graph_parse_ptr(graph_, description.c_str(), &inputs, &outputs, nullptr) >= 0 &&
              avfilter_graph_config(graph_, nullptr) >= 0;
        // Freed whether or not parsing succeeded.
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);

        input_ = av_frame_alloc();
        input_->format = AV_PIX_FMT_GBRPF32LE, input_->width = kWidth, input_->height = kHeight;
        // linesize may exceed width × 4 bytes, so rows below are addressed through linesize.
        av_frame_get_buffer(input_, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int plane = 0; plane < 3; ++plane)  // G, B, R
                    reinterpret_cast<float*>(input_->data[plane] + std::ptrdiff_t(y) * input_->linesize[plane])[x] =
                        tone(x, y, (plane + 1) % 3);
        output_ = av_frame_alloc();
    }
    ~FfmpegFilter() {
        av_frame_free(&input_);
        av_frame_free(&output_);
        avfilter_graph_free(&graph_);
    }

    bool ok() const { return ok_; }
    bool runOnce() {
        // A new pts for each frame keeps timestamps rising.
        input_->pts = pts_++;
        // KEEP_REF makes the source take a new reference and leave input_ filled, so the same
        // frame is sent on each run.
        if (av_buffersrc_add_frame_flags(source_, input_, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) return false;
        if (av_buffersink_get_frame(sink_, output_) < 0) return false;
        // Releases the output's buffers before output_ is filled again.
        av_frame_unref(output_);
        return true;
    }

private:
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    AVFrame* input_ = nullptr;
    AVFrame* output_ = nullptr;
    std::int64_t pts_ = 0;
    bool ok_ = false;
};

void ffmpeg(benchmark::State& state, const std::string& description) {
    // Built outside the timed loop; a failed build skips the case, and the first failed run ends
    // it.
    FfmpegFilter filter(description);
    if (!filter.ok()) {
        state.SkipWithError("the filter graph could not be built");
        return;
    }
    for (auto _ : state)
        if (!filter.runOnce()) {
            state.SkipWithError("the filter failed");
            break;
        }
}

// The same 33³ table as BM_applyColourTable33, as a file for lut3d.
std::string cubeFile() {
    static const std::string path = [] {
        // Written once, on first call, to a fixed name in the system temp folder.
        const auto file = std::filesystem::temp_directory_path() / "kavren-bench-grade33.cube";
        std::string text = "LUT_3D_SIZE 33\n";
        const auto& t = table33();
        // Each entry holds four floats; the first three go out as one line of R G B, and the
        // fourth is left out.
        for (std::size_t i = 0; i < t.size(); i += 4)
            for (std::size_t k = 0; k < 3; ++k) {
                char number[32];
                // std::to_chars writes the shortest text that reads back as the same float, well
                // under 32 characters.
                text.append(number, std::to_chars(number, number + sizeof number, t[i + k]).ptr)
                    .append(k < 2 ? " " : "\n");
            }
        std::ofstream(file) << text;
        return file.string();
    }();
    return path;
}

// Trilinear interpolation between the table's points.
void BM_ffmpeg_lut3d33(benchmark::State& state) { ffmpeg(state, "lut3d=file=" + cubeFile() + ":interp=trilinear"); }
BENCHMARK(BM_ffmpeg_lut3d33)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ffmpeg, gblur_sigma20, std::string("gblur=sigma=20"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ffmpeg, gblur_sigma2, std::string("gblur=sigma=2"))->Unit(benchmark::kMillisecond)->UseRealTime();
// avgblur sizeX=20 sets the horizontal size of its box.
BENCHMARK_CAPTURE(ffmpeg, avgblur_20, std::string("avgblur=sizeX=20"))->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace
