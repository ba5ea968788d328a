// Whole frames through FrameRenderer::renderComp, as the viewer, preview and export ask for them.
// "fps" is frames rendered per second of wall time; the export also pays for the 8-bit frame.

#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include <QPainter>

#include "app/engine/BlendModes.h"
#include "app/engine/Geometry.h"
#include "app/engine/ImageHelpers.h"
#include "app/engine/Srgb.h"
#include "app/render/pipeline/FrameRenderer.h"
#include "app/render/pipeline/RasterIntake.h"
#include "app/render/raster/Canvas.h"
#include "app/render/raster/Shape.h"
#include "app/render/raster/Text.h"
#include "model/project/LayerFactories.h"
#include "model/project/LayerRules.h"
#include "model/project/Project.h"

namespace {

using namespace kavren;

void keyed(AnimProp1& prop, double t0, double v0, double t1, double v1) {
    prop = AnimProp1::constant(v0);
    prop.upsertKey(t0, v0, KeyInterpolation::linear);
    prop.upsertKey(t1, v1, KeyInterpolation::linear);
}

constexpr LayerBlendMode kModes[] = {LayerBlendMode::screen,    LayerBlendMode::multiply,  LayerBlendMode::add,
                                     LayerBlendMode::overlay,   LayerBlendMode::softLight, LayerBlendMode::difference,
                                     LayerBlendMode::normal,    LayerBlendMode::lighten,   LayerBlendMode::hue,
                                     LayerBlendMode::colorDodge};

// Twenty 1080p layers: eight moving 2D solids with blend modes and motion blur, six precomps of a
// three-solid composition, and a run of six 3D solids under a moving two-node camera.
Project stressProject() {
    Composition inner = Composition::make("Inner", 1920, 1080, 30, 10);
    inner.background = RGBA::clear;
    for (int i = 0; i < 3; ++i) {
        Layer s = LayerFactory::solid("Inner solid", inner, RGBA{0.2 + 0.3 * i, 0.5, 0.8 - 0.2 * i, 1}, 1200.0, 600.0);
        keyed(s.positionX, 0, 500 + 200 * i, 10, 1400 - 200 * i);
        s.blendMode = kModes[i];
        inner.layers.push_back(s);
    }

    Composition comp = Composition::make("Stress", 1920, 1080, 30, 10);
    comp.motionBlurEnabled = true;
    Layer camera = LayerFactory::camera("Camera", comp, CameraNodeType::twoNode);
    keyed(camera.positionX, 0, 760, 10, 1160);
    comp.layers.push_back(camera);

    for (int i = 0; i < 8; ++i) {
        Layer s = LayerFactory::solid("Solid", comp, RGBA{0.1 * i, 0.9 - 0.1 * i, 0.5, 1}, std::nullopt, std::nullopt);
        keyed(s.positionX, 0, 960 - 300 + 40 * i, 10, 960 + 300 - 40 * i);
        s.rotation = AnimProp1::constant(i % 3 == 0 ? 7.5 * i : 0);
        s.opacity = AnimProp1::constant(70);
        s.blendMode = kModes[i % 10];
        s.motionBlur = true;
        comp.layers.push_back(s);
    }
    for (int i = 0; i < 6; ++i) {
        Layer p = LayerFactory::precomp("Precomp", comp, inner.id);
        p.blendMode = kModes[(i + 3) % 10];
        p.scaleX = p.scaleY = AnimProp1::constant(i % 2 ? 100 : 85);
        p.timeStretch = i == 5 ? 150 : 100;
        comp.layers.push_back(p);
    }
    for (int i = 0; i < 6; ++i) {
        Layer s = LayerFactory::solid("Card", comp, RGBA{0.9, 0.3 + 0.1 * i, 0.2, 1}, std::nullopt, std::nullopt);
        s.is3D = true;
        s.positionZ = AnimProp1::constant(150.0 * i);
        keyed(s.rotationY, 0, -20 + 5 * i, 10, 20 - 5 * i);
        s.motionBlur = i % 2 == 0;
        comp.layers.push_back(s);
    }
    return Project("Stress", {}, {comp, inner}, {}, {});
}

void renderFrames(benchmark::State& state, const Project& project, bool toPixels) {
    const Composition& comp = project.compositions.front();
    const double time = double(state.range(0)) / 10;
    FrameRenderer renderer;
    std::vector<std::uint8_t> bgra(std::size_t(comp.width * comp.height * 4));
    {
        // As in playback, frames after the first find their buffers ready.
        CompStack stack;
        benchmark::DoNotOptimize(renderer.renderComp(project, comp, time, stack, toPixels));
    }
    for (auto _ : state) {
        CompStack stack;
        img::Image frame = renderer.renderComp(project, comp, time, stack, toPixels);
        if (toPixels) img::toBgra8(frame, frame.pixels(), bgra.data(), comp.width * 4);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DefaultProject(benchmark::State& state) {
    static const Project project = Project::makeDefault();
    renderFrames(state, project, false);
}

void BM_DefaultProjectToBgra(benchmark::State& state) {
    static const Project project = Project::makeDefault();
    renderFrames(state, project, true);
}

void BM_StressComposition(benchmark::State& state) {
    static const Project project = stressProject();
    renderFrames(state, project, false);
}

// What the pipeline does with one drawn layer of the default project once its raster is drawn
// (the drawing itself belongs to the raster family): a 1920 × 1080 canvas holding a 420 px
// ellipse taken in, padded, placed turning and blended onto a full frame.
void BM_DrawnLayerAfterDrawing(benchmark::State& state) {
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(237, 184, 71));
        p.setPen(QPen(Qt::white, 4));
        p.drawEllipse(QRectF(750, 330, 420, 420));
    }
    const img::Rect frameRect = img::Rect::xywh(0, 0, 1920, 1080);
    const img::Image below = img::Image::constant(img::linearColor(RGBA{0.09, 0.09, 0.1, 1}), frameRect);
    const double angle = double(state.range(0)) * 3.14159265358979 / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    const auto corner = [&](double x, double y) {
        const double dx = x - 960, dy = y - 540;
        return Vec2{960 + c * dx - s * dy, 540 + s * dx + c * dy};
    };
    for (auto _ : state) {
        const img::Image padded = padImage(pipeline::rasterImage(canvas), 100);
        const img::Image placed = placeImage(padded, corner(-100, -100), corner(2020, -100), corner(2020, 1180),
                                             corner(-100, 1180), 1080, frameRect);
        img::Image out = img::blend(placed, below, LayerBlendMode::normal, 1, frameRect);
        benchmark::DoNotOptimize(out);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The default project's drawn layers (its text at 3 s and its two shapes), each on a canvas of
// its layer's size, as the renderer draws them.
struct Drawing {
    int width, height;
    Raster::DrawStep step;
};
std::vector<Drawing> defaultDrawings() {
    static const Project project = Project::makeDefault();
    const Composition& comp = project.compositions.front();
    std::vector<Drawing> drawings;
    for (const Layer& layer : comp.layers) {
        const PixelSize size = sourcePixelSize(layer, project, comp);
        const int w = size.width, h = size.height;
        if (layer.text)
            drawings.push_back({w, h, [&layer, w, h](QPainter& p) { Raster::drawText(*layer.text, p, w, h, 3, 1); }});
        if (layer.shape)
            drawings.push_back(
                {w, h, [&layer, w, h](QPainter& p) { Raster::drawShapeCopies(*layer.shape, p, w, h, 3, 1); }});
    }
    return drawings;
}

// Taking the drawn canvases in (the scan for what is drawn and the 8-bit conversion), alone.
void BM_RasterIntake(benchmark::State& state) {
    std::vector<QImage> canvases;
    for (const Drawing& d : defaultDrawings()) canvases.push_back(*Raster::draw(d.width, d.height, d.step));
    for (auto _ : state)
        for (const QImage& canvas : canvases) benchmark::DoNotOptimize(pipeline::rasterImage(canvas));
}

// The same layers as the renderer makes them: canvas set-up, drawing and intake.
void BM_DrawnLayers(benchmark::State& state) {
    const std::vector<Drawing> drawings = defaultDrawings();
    const auto take = [](const QImage& canvas, QRect& touched) { return pipeline::rasterImage(canvas, &touched); };
    for (auto _ : state)
        for (const Drawing& d : drawings)
            benchmark::DoNotOptimize(Raster::drawAndTake(d.width, d.height, d.step, take));
}

// Times in tenths of a second.
BENCHMARK(BM_DefaultProject)->Arg(0)->Arg(20)->Arg(45)->Arg(79)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DefaultProjectToBgra)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawnLayerAfterDrawing)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RasterIntake)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DrawnLayers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_StressComposition)->Arg(0)->Arg(50)->Arg(95)->MinTime(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
