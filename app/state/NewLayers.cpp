// New layers: the one way a layer enters a composition, default names, the shape commands and the
// solid, light and camera sheets.

#include <algorithm>

#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/state/NumberText.h"
#include "model/effects/EffectInstance.h"
#include "model/project/LayerFactories.h"
#include "model/scene/Lens.h"

namespace kavren {

namespace {

// Film width used by every lens conversion below.
constexpr double filmWidth = 36;  // millimetres

// Builds a shape layer from item, passing RGBA::gold and RGBA::white to the factory. When empty is
// set, the items are cleared afterwards, leaving a layer with nothing drawn yet.
AppState::LayerMaker shapeMaker(ShapeItem item, bool empty) {
    return [item = std::move(item), empty](const std::string& name, const Composition& comp) {
        Layer layer = LayerFactory::shape(name, comp, item, RGBA::gold, RGBA::white);
        if (empty && layer.shape) layer.shape->items.clear();
        return layer;
    };
}

// An empty typed name takes the fallback; any other text is used as typed.
std::string nameOr(const QString& typed, const char* fallback) {
    return typed.isEmpty() ? std::string(fallback) : typed.toStdString();
}

}  // namespace

// Counts the layers whose names start with base and appends count + 1. With "Solid" and "Solid 2"
// present, the next name is "Solid 3".
QString AppState::nextName(const QString& base) const {
    const Composition* comp = activeComposition();
    if (!comp) return base;
    const std::string prefix = base.toStdString();
    const auto count = std::ranges::count_if(comp->layers, [&](const Layer& l) { return l.name.starts_with(prefix); });
    return count == 0 ? base : base + QLatin1Char(' ') + QString::number(count + 1);
}

// The layer keeps its length, raised to at least 0.05 s, but starts at the composition start or at
// the playhead, as the preference says. Its out point is cut at the composition's end. It goes in
// at index 0 and becomes the primary and only selected layer.
void AppState::add(Layer layer, bool recordUndo) {
    if (!activeCompID_ || !project().composition(*activeCompID_)) return;
    if (recordUndo) pushUndo(QStringLiteral("add"));
    Project project = project_;
    Composition& comp = *project.composition(*activeCompID_);

    double length = layer.outPoint - layer.inPoint;
    // Written with a negation so that a NaN length also becomes 0.05.
    if (!(length >= 0.05)) length = 0.05;
    const double start = seams_.preferences->data().createLayersAtCompositionStart ? 0 : currentTime_;
    layer.inPoint = start;
    // With a length of 10, the playhead at 8 and a duration of 12, the layer runs from 8 to 12.
    layer.outPoint = std::min(start + length, comp.duration);
    layer.startTime = start;

    const Uuid id = layer.id;
    comp.layers.insert(comp.layers.begin(), std::move(layer));
    setProject(std::move(project));
    setPrimaryLayerID(id);
    setSelectedLayerIDs({id});
    compositionContentChanged();
    refreshViewer();
}

// Builds the layer with make from a copy of the composition, adds it with an undo step and returns
// its id.
Uuid AppState::createLayer(const QString& base, const LayerMaker& make) {
    // Named before the composition may be made, as the commands have always done.
    const std::string name = nextName(base).toStdString();
    const Composition comp = requiredComp();
    Layer layer = make(name, comp);
    const Uuid id = layer.id;
    add(std::move(layer), true);
    return id;
}

void AppState::addRectangle() {
    createLayer(QStringLiteral("Rectangle"), shapeMaker(ShapeItem::box(ShapeItemKind::rectangle, 500, 280, 12), false));
}

void AppState::addEllipse() {
    createLayer(QStringLiteral("Ellipse"), shapeMaker(ShapeItem::box(ShapeItemKind::ellipse, 360, 360, 0), false));
}

void AppState::addEmptyShape() {
    createLayer(QStringLiteral("Shape Layer"), shapeMaker(ShapeItem::box(ShapeItemKind::rectangle, 100, 100, 0), true));
    setStatus(QStringLiteral("Empty shape layer. Drag with the rectangle, ellipse, or pen tool."));
}

Uuid AppState::addTextLayer() {
    return createLayer(QStringLiteral("Text"), [](const std::string& name, const Composition& comp) {
        return LayerFactory::text(name, comp, "Text", 80);
    });
}

Uuid AppState::addNullLayer() {
    return createLayer(QStringLiteral("Null"),
                       [](const std::string& name, const Composition& comp) { return LayerFactory::null(name, comp); });
}

Uuid AppState::addAdjustmentLayer() {
    return createLayer(QStringLiteral("Adjustment"), [](const std::string& name, const Composition& comp) {
        return LayerFactory::adjustment(name, comp);
    });
}

Uuid AppState::addParticleLayer() {
    // A particle layer has no kind of its own: an adjustment layer carrying the particles effect.
    return createLayer(QStringLiteral("Particles"), [](const std::string& name, const Composition& comp) {
        Layer layer = LayerFactory::adjustment(name, comp);
        layer.effects = {EffectInstance::make(EffectKind::particles)};
        return layer;
    });
}

Uuid AppState::addCamera(CameraNodeType node) {
    return createLayer(QStringLiteral("Camera"), [node](const std::string& name, const Composition& comp) {
        return LayerFactory::camera(name, comp, node);
    });
}

// Each light type has its own base name, so lights of different types are numbered separately.
Uuid AppState::addLight(LightType type) {
    QString base;
    switch (type) {
    case LightType::parallel: base = QStringLiteral("Parallel Light"); break;
    case LightType::point: base = QStringLiteral("Point Light"); break;
    case LightType::spot: base = QStringLiteral("Spot Light"); break;
    case LightType::ambient: base = QStringLiteral("Ambient Light"); break;
    }
    return createLayer(base, [type](const std::string& name, const Composition& comp) {
        return LayerFactory::light(name, comp, type);
    });
}

// Reuses the primary layer when it is an unlocked shape layer. Otherwise it adds an empty shape
// layer, which add has made primary.
std::optional<Uuid> AppState::ensureShapeLayer() {
    if (const Layer* layer = primaryLayer(); layer && layer->kind == LayerKind::shape && !layer->locked)
        return layer->id;
    addEmptyShape();
    return primaryLayerID_;
}

// Opens the solid sheet with a fresh draft named for the next solid and sized to the composition.
void AppState::beginSolidSettings() {
    const Composition comp = requiredComp();
    SolidDraft d;
    d.name = nextName(QStringLiteral("Solid"));
    d.width = QString::number(comp.width);
    d.height = QString::number(comp.height);
    setSolidDraft(std::move(d));
    setShowSolidSettings(true);
}

void AppState::beginLightSettings() {
    LightDraft d;
    d.name = nextName(QStringLiteral("Light"));
    setLightDraft(std::move(d));
    setShowLightSettings(true);
}

// The draft starts at a 50 mm lens, and syncCameraLens fills the zoom and angle for the
// composition width. Focus is then set to the zoom, or to 1920 when the zoom text is unreadable.
void AppState::beginCameraSettings() {
    const Composition comp = requiredComp();
    CameraDraft d;
    d.name = nextName(QStringLiteral("Camera"));
    d.lens = 50;
    setCameraDraft(std::move(d));
    syncCameraLens(double(comp.width));
    CameraDraft focused = cameraDraft_;
    focused.focus = formatFixed(readNumber(focused.zoom).value_or(1920), 1);
    setCameraDraft(std::move(focused));
    setShowCameraSettings(true);
}

// The three sync methods each take one of lens, zoom or angle as the source and recompute the
// other two from it and compWidth.
void AppState::syncCameraLens(double compWidth) {
    CameraDraft d = cameraDraft_;
    const double zoom = zoomForFocalLength(d.lens, compWidth, filmWidth);
    d.zoom = formatFixed(zoom, 1);
    d.angle = formatFixed(angleOfViewDegrees(zoom, compWidth), 2);
    setCameraDraft(std::move(d));
}

void AppState::syncCameraZoom(double compWidth) {
    CameraDraft d = cameraDraft_;
    // Unreadable zoom text counts as 1, and any zoom below 1 pixel is raised to 1.
    const double zoom = std::max(readNumber(d.zoom).value_or(1), 1.0);
    d.lens = focalLengthForZoom(zoom, compWidth, filmWidth);
    d.angle = formatFixed(angleOfViewDegrees(zoom, compWidth), 2);
    setCameraDraft(std::move(d));
}

void AppState::syncCameraAngle(double compWidth) {
    CameraDraft d = cameraDraft_;
    // Unreadable angle text counts as 40 degrees.
    const double zoom = zoomForAngleOfView(readNumber(d.angle).value_or(40), compWidth);
    d.zoom = formatFixed(zoom, 1);
    d.lens = focalLengthForZoom(zoom, compWidth, filmWidth);
    setCameraDraft(std::move(d));
}

// Each size is its typed number within 1 to 16384, or the composition's size when the text is
// unreadable.
void AppState::applySolidSettings() {
    const Composition comp = requiredComp();
    const SolidDraft& d = solidDraft_;
    // An infinite size takes the bound it passes; NaN is unreadable, as any other bad text.
    const double width = std::clamp(readNumberClamped(d.width, 1, 16384).value_or(double(comp.width)), 1.0, 16384.0);
    const double height = std::clamp(readNumberClamped(d.height, 1, 16384).value_or(double(comp.height)), 1.0, 16384.0);
    Layer layer = LayerFactory::solid(nameOr(d.name, "Solid"), comp, d.color, width, height);
    layer.solidPixelAspect = d.pixelAspect;
    add(std::move(layer), true);
    setShowSolidSettings(false);
}

// Unreadable intensity, cone angle, feather and falloff texts take 100, 40, 50 and 0, the draft's
// own defaults, and each becomes a constant property.
void AppState::applyLightSettings() {
    const Composition comp = requiredComp();
    const LightDraft& d = lightDraft_;
    Layer layer = LayerFactory::light(nameOr(d.name, "Light"), comp, d.type);
    LightSettings light(d.type, d.color, readNumber(d.intensity).value_or(100), double(comp.width), double(comp.height),
                        d.castsShadows);
    light.coneAngle = AnimProp1::constant(readNumber(d.coneAngle).value_or(40));
    light.coneFeather = AnimProp1::constant(readNumber(d.coneFeather).value_or(50));
    light.falloff = AnimProp1::constant(readNumber(d.falloff).value_or(0));
    layer.light = std::move(light);
    add(std::move(layer), true);
    setShowLightSettings(false);
}

// Zoom is the typed value, or else the one the lens gives, and never less than 1. Focus falls back
// to the zoom and aperture to 5.6.
void AppState::applyCameraSettings() {
    const Composition comp = requiredComp();
    const CameraDraft& d = cameraDraft_;
    const double width = double(comp.width);
    const double zoom = std::max(readNumber(d.zoom).value_or(zoomForFocalLength(d.lens, width, filmWidth)), 1.0);
    Layer layer = LayerFactory::camera(nameOr(d.name, "Camera"), comp, d.node);
    CameraSettings camera(d.node, zoom, d.lens, readNumber(d.focus).value_or(zoom), width, double(comp.height));
    camera.aperture = AnimProp1::constant(readNumber(d.aperture).value_or(5.6));
    camera.depthOfField = d.depthOfField;
    layer.camera = std::move(camera);
    // The camera starts at a z of minus the zoom, for example -2666.7 with the default zoom.
    layer.positionZ = AnimProp1::constant(-zoom);
    add(std::move(layer), true);
    setShowCameraSettings(false);
}

}  // namespace kavren
