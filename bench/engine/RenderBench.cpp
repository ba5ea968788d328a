// The engine's main operations on full 1920 × 1080 frames. KAVREN_THREADS limits the worker
// threads (compare_ffmpeg.py sets it to match the peer's).

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <QImage>

#include "app/engine/BlendModes.h"
#include "app/engine/DirectionalBlur.h"
#include "app/engine/GaussianBlur.h"
#include "app/engine/ImageHelpers.h"
#include "app/engine/Parallel.h"
#include "app/engine/Resample.h"
#include "app/engine/Srgb.h"

namespace {

using namespace kavren;
using namespace kavren::img;

// Every benchmark works on one full-HD frame, with the composition rectangle equal to the frame.
constexpr int kW = 1920, kH = 1080;
const Rect kComp = Rect::xywh(0, 0, kW, kH);

float hash(int x, int y, int salt) {
    unsigned v = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(salt) * 83492791u;
    v ^= v >> 13, v *= 0x5bd1e995u, v ^= v >> 15;
    return float(v & 0xffff) / 65535.0f;
}

// A busy frame: smooth gradients with noise, opaque or with varying alpha.
Image frame(int salt, bool opaque) {
    // The writer covers the whole frame. parallelRows hands out bands of rows [ya, yb), and each
    // band writes only its own rows.
    ImageWriter w({0, 0, kW, kH}, kComp);
    parallelRows(0, kH, kW, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            float* p = w.row(y);
            for (int x = 0; x < kW; ++x, p += 4) {
                // The colour channels are multiplied by alpha, so the pixels are premultiplied.
                // Alpha stays within 0.25 to 1 (a hash of 0 gives 0.25), so no pixel is fully
                // transparent.
                const float a = opaque ? 1.0f : 0.25f + 0.75f * hash(x, y, salt + 3);
                p[0] = (0.5f * x / kW + 0.5f * hash(x, y, salt)) * a;
                p[1] = (0.5f * y / kH + 0.5f * hash(x, y, salt + 1)) * a;
                p[2] = hash(x, y, salt + 2) * a;
                p[3] = a;
            }
        }
    });
    return std::move(w).finish();
}

const Image& background() {
    // Built once per process on first use, then shared by every benchmark.
    static const Image im = frame(1, true);
    return im;
}
const Image& layer() {
    static const Image im = frame(7, false);
    return im;
}

void BM_BlendNormal(benchmark::State& state) {
    // DoNotOptimize keeps each blend's result alive, so the call cannot be dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(blend(layer(), background(), LayerBlendMode::normal, 1.0f, kComp));
}
BENCHMARK(BM_BlendNormal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlendHue(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(blend(layer(), background(), LayerBlendMode::hue, 1.0f, kComp));
}
BENCHMARK(BM_BlendHue)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full frame turned by 10° about the frame's centre, placed into the composition.
void BM_PlaceRotated(benchmark::State& state) {
    // The angle in radians. `turn` rotates a point by it about the frame's centre, and the four
    // corners go in clockwise order from the top left.
    const double a = 10 * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const auto turn = [&](double x, double y) {
        const double dx = x - kW / 2.0, dy = y - kH / 2.0;
        return Vec2{kW / 2.0 + c * dx - s * dy, kH / 2.0 + s * dx + c * dy};
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(
            placeImage(background(), turn(0, 0), turn(kW, 0), turn(kW, kH), turn(0, kH), kH, kComp));
}
BENCHMARK(BM_PlaceRotated)->Unit(benchmark::kMillisecond)->UseRealTime();

// The general resample alone: a source of 1920 × 1080 (argument 0) or 431 × 427 (1, about the default
// project's ellipse layer) turned by 10°, 30° or 45° about its centre, over the bounding box of the
// turned picture. Per output pixel, so that the sizes compare.
void BM_ResampleTurned(benchmark::State& state) {
    static const Image small = [] {
        ImageWriter w({0, 0, 431, 427}, Rect::xywh(0, 0, 431, 427));
        for (int y = 0; y < 427; ++y)
            for (int x = 0; x < 431; ++x) {
                float* p = w.row(y) + 4 * x;
                const float a = 0.25f + 0.75f * hash(x, y, 11);
                p[0] = hash(x, y, 12) * a, p[1] = hash(x, y, 13) * a, p[2] = hash(x, y, 14) * a, p[3] = a;
            }
        return std::move(w).finish();
    }();
    // range(0) picks the source and range(1) is the angle in degrees.
    const Image& src = state.range(0) == 0 ? background() : small;
    const double a = double(state.range(1)) * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const IRect sw = src.window();
    const double cx = (sw.x0 + sw.x1) / 2.0, cy = (sw.y0 + sw.y1) / 2.0;
    // Result to source: the inverse turn about the centre.
    const Mat3 inverse{c, s, cx - c * cx - s * cy, -s, c, cy + s * cx - c * cy, 0, 0, 1};
    // Half the width and height of the rotated picture's bounding box, plus one pixel of margin.
    // For 1920 × 1080 at 45°, c = s ≈ 0.7071, so hw = hh ≈ 1061.7 + 1. The window runs from −103
    // to 2023 across and from −523 to 1603 down, 2126 pixels each way.
    const double hw = (std::abs(c) * sw.width() + std::abs(s) * sw.height()) / 2 + 1;
    const double hh = (std::abs(s) * sw.width() + std::abs(c) * sw.height()) / 2 + 1;
    const IRect window{int(std::floor(cx - hw)), int(std::floor(cy - hh)), int(std::ceil(cx + hw)),
                       int(std::ceil(cy + hh))};
    const Rect extent = Rect::of(window);
    for (auto _ : state) benchmark::DoNotOptimize(resample(src, inverse, extent, window));
    // Counting output pixels as items gives a per-pixel rate, so the two source sizes can be
    // compared.
    state.SetItemsProcessed(state.iterations() * std::int64_t{window.width()} * window.height());
}
// Two sources times three angles make six runs.
BENCHMARK(BM_ResampleTurned)->ArgsProduct({{0, 1}, {10, 30, 45}})->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GaussianBlur(benchmark::State& state) {
    const double sigma = double(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(clampedGaussianBlur(background(), sigma));
}
BENCHMARK(BM_GaussianBlur)->Arg(5)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectionalBlur(benchmark::State& state) {
    const double angle = 30 * std::numbers::pi / 180;
    for (auto _ : state) benchmark::DoNotOptimize(directionalBlur(background(), 20, angle, kComp));
}
BENCHMARK(BM_DirectionalBlur)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FromSrgb8(benchmark::State& state) {
    QImage in(kW, kH, QImage::Format_ARGB32_Premultiplied);
    // The 8-bit input is made once, outside the timed loop, so only fromQImage is measured.
    toBgra8(background(), {0, 0, kW, kH}, in.bits(), in.bytesPerLine());
    for (auto _ : state) benchmark::DoNotOptimize(fromQImage(in));
}
BENCHMARK(BM_FromSrgb8)->Unit(benchmark::kMillisecond)->UseRealTime();

// 16-bit stills come in without passing through 8 bits; the argument is 1 for straight alpha.
void BM_FromRgba16(benchmark::State& state) {
    QImage in(kW, kH, QImage::Format_ARGB32_Premultiplied);
    toBgra8(background(), {0, 0, kW, kH}, in.bits(), in.bytesPerLine());
    in = in.convertToFormat(state.range(0) ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    for (auto _ : state) benchmark::DoNotOptimize(fromQImage(in));
}
BENCHMARK(BM_FromRgba16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ToBgra8(benchmark::State& state) {
    // One tightly packed buffer (stride kW × 4), allocated once and reused by every iteration.
    std::vector<std::uint8_t> out(std::size_t(kW) * kH * 4);
    for (auto _ : state) {
        toBgra8(background(), {0, 0, kW, kH}, out.data(), kW * 4);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ToBgra8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The limit lasts only while the global_control object lives, so it is held for the whole run.
    // An unset, non-numeric or non-positive value leaves the default parallelism.
    std::unique_ptr<tbb::global_control> limit;
    if (const char* threads = std::getenv("KAVREN_THREADS"); threads && std::atoi(threads) > 0)
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                      std::size_t(std::atoi(threads)));
    benchmark::Initialize(&argc, argv);
    // Any flag the library does not recognise ends the run with status 1, before any benchmark
    // starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
