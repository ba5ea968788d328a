/*
 * Makes new layers and masks with each kind's starting values. Every layer starts from plain,
 * which centres anchor and position in the composition and spans its whole duration. Each factory
 * then fills the field its kind uses and moves the anchor: to the content's centre for text,
 * solids and footage, or to the origin for nulls, cameras and lights. Masks come from boxMask,
 * with their box placed as fractions of the composition's size.
 */
#include "model/project/LayerFactories.h"

#include <algorithm>

namespace kavren::LayerFactory {

namespace {

Layer plain(std::string name, LayerKind kind, const Composition& comp) {
    return Layer(std::move(name), kind, comp.width, comp.height, comp.duration);
}

void setAnchor(Layer& l, double x, double y) {
    l.anchorX = AnimProp1::constant(x);
    l.anchorY = AnimProp1::constant(y);
    // anchorZ is reset as well, so the anchor sits on the plane z = 0.
    l.anchorZ = AnimProp1::constant(0);
}

void setPosition(Layer& l, double x, double y, double z) {
    l.positionX = AnimProp1::constant(x);
    l.positionY = AnimProp1::constant(y);
    l.positionZ = AnimProp1::constant(z);
}

Mask boxMask(std::string name, MaskKind kind, double x, double y, double width, double height) {
    Mask m;
    m.id = Uuid::random();
    m.name = std::move(name);
    m.kind = kind;
    m.mode = MaskMode::add;
    m.inverted = false;
    m.feather = AnimProp1::constant(0);
    m.opacity = AnimProp1::constant(100);
    m.expansion = AnimProp1::constant(0);
    m.x = AnimProp1::constant(x);
    m.y = AnimProp1::constant(y);
    m.width = AnimProp1::constant(width);
    m.height = AnimProp1::constant(height);
    m.closed = true;
    return m;
}

}  // namespace

Layer shape(std::string name, const Composition& comp, const ShapeItem& item, const RGBA& fill, const RGBA& stroke) {
    Layer l = plain(std::move(name), LayerKind::shape, comp);
    l.shape = ShapeContent({item}, true, fill, true, stroke, 4, false);
    return l;
}

Layer text(std::string name, const Composition& comp, std::string string, double size) {
    Layer l = plain(std::move(name), LayerKind::text, comp);
    l.text = TextContent(std::move(string), "Helvetica Neue", size, RGBA::white, TextAlign::center, 0, {});
    // With the anchor at the text raster's centre and the position at the composition's centre,
    // the text starts centred on screen.
    const auto raster = textRasterSize(*l.text);
    setAnchor(l, raster.width / 2, raster.height / 2);
    return l;
}

Layer null(std::string name, const Composition& comp) {
    Layer l = plain(std::move(name), LayerKind::nullObject, comp);
    setAnchor(l, 0, 0);
    return l;
}

Layer camera(std::string name, const Composition& comp, CameraNodeType node) {
    Layer l = plain(std::move(name), LayerKind::camera, comp);
    const double w = static_cast<double>(comp.width);
    const double h = static_cast<double>(comp.height);
    // A 50 mm lens on film 36 mm wide sees the composition's width at this distance.
    const double z = std::max(w * 1.3888888888888888, 1.0);
    l.is3D = true;
    setAnchor(l, 0, 0);
    setPosition(l, w / 2, h / 2, -z);
    l.camera = CameraSettings(node, z, 50, z, w, h);
    return l;
}

Layer light(std::string name, const Composition& comp, LightType type) {
    Layer l = plain(std::move(name), LayerKind::light, comp);
    const double w = static_cast<double>(comp.width);
    const double h = static_cast<double>(comp.height);
    l.is3D = true;
    setAnchor(l, 0, 0);
    // An ambient light sits at depth 0, while every other type sits at −500 on Z.
    setPosition(l, w / 2, h / 2, type == LightType::ambient ? 0 : -500);
    l.light = LightSettings(type, RGBA::white, 100, w, h, false);
    return l;
}

Layer solid(std::string name, const Composition& comp, const RGBA& color, std::optional<double> width,
            std::optional<double> height) {
    Layer l = plain(std::move(name), LayerKind::solid, comp);
    // A size left out makes the solid fill the composition. The anchor goes to the solid's own
    // centre, so a 400 × 300 solid anchors at 200, 150.
    const double sw = width.value_or(static_cast<double>(comp.width));
    const double sh = height.value_or(static_cast<double>(comp.height));
    l.solidColor = color;
    l.solidWidth = sw;
    l.solidHeight = sh;
    setAnchor(l, sw / 2, sh / 2);
    return l;
}

Layer adjustment(std::string name, const Composition& comp) {
    return plain(std::move(name), LayerKind::adjustment, comp);
}

Layer footage(std::string name, const Composition& comp, const FootageItem& item) {
    const bool movie = item.kind == FootageKind::video;
    Layer l = plain(std::move(name), movie ? LayerKind::footage : LayerKind::image, comp);
    l.footageID = item.id;
    // Each side is raised to at least 1 before halving, so a 0 or negative size still gives an
    // anchor of 0.5.
    setAnchor(l, static_cast<double>(std::max<std::int64_t>(item.width, 1)) / 2,
              static_cast<double>(std::max<std::int64_t>(item.height, 1)) / 2);
    // A movie's out point is held between one frame and the composition's duration. A 12 s clip in
    // an 8 s composition ends at 8, and a 0.01 s clip at 30 fps ends at 1/30. Stills keep the full
    // duration.
    if (movie) l.outPoint = std::min(std::max(item.duration, 1 / comp.fps), comp.duration);
    return l;
}

Layer precomp(std::string name, const Composition& comp, const Uuid& sourceID) {
    Layer l = plain(std::move(name), LayerKind::precomp, comp);
    l.precompID = sourceID;
    return l;
}

Mask rectangleMask(double compWidth, double compHeight) {
    // This is a box of 70% of each side, centred. At 1920 × 1080 it starts at 288, 162 and is 1344
    // × 756.
    return boxMask("Rectangle Mask", MaskKind::rectangle, compWidth * 0.15, compHeight * 0.15, compWidth * 0.7,
                   compHeight * 0.7);
}

Mask ellipseMask(double compWidth, double compHeight) {
    // This is a box of 60% of each side, centred, with a 20% margin. At 1920 it starts at 384 and
    // is 1152 wide.
    return boxMask("Ellipse Mask", MaskKind::ellipse, compWidth * 0.2, compHeight * 0.2, compWidth * 0.6,
                   compHeight * 0.6);
}

Mask penMask(double compWidth, double compHeight) {
    // The box spans the whole composition, and the shape comes from four points. At 1920 × 1080
    // those points are 384, 540; 960, 270; 1536, 540; and 960, 810. The other four numbers of each
    // point are 0 or ±k, with k = 8% of the width (153.6 here).
    Mask m = boxMask("Pen Mask", MaskKind::pen, 0, 0, compWidth, compHeight);
    const double k = compWidth * 0.08;
    const double left = compWidth * 0.2;
    const double right = compWidth * 0.8;
    const double top = compHeight * 0.25;
    const double bottom = compHeight * 0.75;
    const double cx = (left + right) * 0.5;
    const double cy = (top + bottom) * 0.5;
    m.points = {
        MaskPoint{Uuid::random(), left, cy, 0, 0, 0, -k},
        MaskPoint{Uuid::random(), cx, top, -k, 0, k, 0},
        MaskPoint{Uuid::random(), right, cy, 0, -k, 0, k},
        MaskPoint{Uuid::random(), cx, bottom, k, 0, -k, 0},
    };
    return m;
}

}  // namespace kavren::LayerFactory
