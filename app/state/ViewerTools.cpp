// The viewer's direct manipulation: moving layers and pen-mask vertices, drawing pen paths and
// dragging out rectangles and ellipses into a shape layer, with the hit tests the picks use.

#include <cmath>

#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/project/LayerRules.h"
#include "model/scene/Camera.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

// Pick radii in the layer's own pixel units, compared strictly.
constexpr double kVertexPickRadius = 18;
constexpr double kPenCloseRadius = 16;
// A drawn box must exceed this on both axes, in the layer's units.
constexpr double kMinShapeSide = 2;

bool isShapeTool(EditTool tool) { return tool == EditTool::mask || tool == EditTool::ellipse; }

// The viewer gives points relative to the displayed frame; the zoom reaches us only as its size.
Vec2 toComp(const QPointF& point, const QSizeF& size, const Composition& comp) {
    return {point.x() / size.width() * double(comp.width), point.y() / size.height() * double(comp.height)};
}

bool usableDrag(const QPointF& location, const QPointF& start, const QSizeF& size) {
    return size.width() > 1 && size.height() > 1 &&
           allFinite(location.x(), location.y(), start.x(), start.y(), size.width(), size.height());
}

// Even-odd crossing test over the closed outline.
bool pointInQuad(const Vec2& p, const Quad& quad) {
    const Vec2 corners[4] = {quad.topLeft, quad.topRight, quad.bottomRight, quad.bottomLeft};
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const Vec2& a = corners[i];
        const Vec2& b = corners[j];
        const double dy = b.y - a.y == 0 ? 0.0001 : b.y - a.y;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / dy + a.x) inside = !inside;
    }
    return inside;
}

// What the drawing tools start an empty shape layer's content with.
ShapeContent newShapeContent() { return ShapeContent({}, true, RGBA::gold, true, RGBA::white, 4, false); }

void appendShapeItem(Layer& layer, ShapeItem item) {
    ShapeContent content = layer.shape ? *layer.shape : newShapeContent();
    content.items.push_back(std::move(item));
    layer.shape = std::move(content);
}

// The layer's own coordinates of a composition point, or the point itself when its matrix is singular.
Vec2 localOrSelf(const Vec2& point, const Layer& layer, const Composition& comp, double time) {
    return layerLocalPoint(point, layer, comp, time).value_or(point);
}

}  // namespace

void AppState::viewerDragChanged(const QPointF& location, const QPointF& start, const QSizeF& size) {
    const Composition* active = activeComposition();
    if (!active || !usableDrag(location, start, size) || editTool_ == EditTool::pen) return;
    // A copy: the edits below replace the project the pointer lives in.
    const Composition comp = *active;
    const Vec2 p = toComp(location, size, comp);
    const Vec2 s = toComp(start, size, comp);

    if (isShapeTool(editTool_)) {
        if (!shapeDragStart_) shapeDragStart_ = s;
        shapeDragEnd_ = p;
        return;
    }

    // The pick happens once, where the first reported movement is, however far the pointer travels.
    if (!scrub_) {
        if (const auto vertex = hitMaskPoint(p, comp)) {
            setScrub(Scrub::maskPoint(vertex->maskID, vertex->pointID));
            scrubX_ = vertex->x;
            scrubY_ = vertex->y;
        } else if (const auto layer = hitLayer(p, comp); layer && !layer->locked) {
            select(layer->id, false);
            setScrub(Scrub::moveLayer(layer->id));
            const double seed = stableSeed(layer->id);
            scrubX_ =
                evaluateProp(layer->positionX, currentTime_, trackSeed(seed, TrackProp::transform(PropID::positionX)));
            scrubY_ =
                evaluateProp(layer->positionY, currentTime_, trackSeed(seed, TrackProp::transform(PropID::positionY)));
        } else {
            // Nothing hit, or a locked layer on top: the rest of this drag changes nothing, silently.
            setScrub(Scrub::playhead());
        }
        scrubOrigin_ = 0;
    }

    switch (scrub_->kind()) {
    case Scrub::Kind::maskPoint: moveVertex(*scrub_, p); break;
    case Scrub::Kind::moveLayer: moveLayer(scrub_->id(), p, s, comp); break;
    default: break;
    }
}

void AppState::moveVertex(const Scrub& drag, const Vec2& point) {
    const Layer* layer = primaryLayer();
    if (!layer || layer->is3D || !primaryLayerID_) return;
    const auto local = layerLocalPoint(point, *layer, *activeComposition(), currentTime_);
    if (!local) return;
    // The vertex goes under the pointer itself; its handles stay as they were.
    updateLayer(*primaryLayerID_, QStringLiteral("mask-drag"), false, [&](Layer& edited) {
        for (Mask& mask : edited.masks) {
            if (mask.id != drag.id()) continue;
            for (MaskPoint& vertex : mask.points) {
                if (vertex.id != drag.pointID()) continue;
                vertex.x = local->x;
                vertex.y = local->y;
                return;
            }
            return;
        }
    });
}

void AppState::moveLayer(const Uuid& layerID, const Vec2& point, const Vec2& start, const Composition& comp) {
    const Layer* layer = comp.layer(layerID);
    if (!layer) return;
    const Mat4 parent = layer->parentID ? worldMatrix(*layer->parentID, comp, currentTime_) : Mat4::identity();
    // The pointer's offset since the drag began, expressed in the parent's space so that the child
    // follows the pointer under a scaled or rotated parent. Z is left alone, even on a 3D layer.
    const Vec2 d = point - start;
    Vec2 delta = d;
    if (const auto inv = parent.inverse()) {
        const Vec3 moved = inv->transformPoint({d.x, d.y, 0}) - inv->transformPoint(Vec3::zero);
        delta = {moved.x, moved.y};
    }
    const double x = scrubX_ + delta.x;
    const double y = scrubY_ + delta.y;
    if (!allFinite(x, y)) return;
    updateLayer(layerID, QStringLiteral("drag"), false, [&](Layer& edited) {
        edited.positionX = write(edited.positionX, x);
        edited.positionY = write(edited.positionY, y);
    });
}

void AppState::viewerDragEnded(const QPointF& location, const QPointF& start, const QSizeF& size) {
    const Composition* active = activeComposition();
    if (active && usableDrag(location, start, size)) {
        const Composition comp = *active;
        const Vec2 p = toComp(location, size, comp);
        if (editTool_ == EditTool::pen) {
            addPenPoint(p, comp);
        } else if (isShapeTool(editTool_)) {
            const Vec2 from = shapeDragStart_.value_or(toComp(start, size, comp));
            const Vec2 to = shapeDragEnd_.value_or(p);
            commitShapeDrag(editTool_ == EditTool::ellipse ? ShapeItemKind::ellipse : ShapeItemKind::rectangle, from,
                            to, comp);
        }
    }
    // Cleared on every release, so a drag ended without a composition or on a tiny frame leaves no
    // corner for the next drag to start from.
    shapeDragStart_.reset();
    shapeDragEnd_.reset();
    setScrub(std::nullopt);
}

std::optional<AppState::MaskPointHit> AppState::hitMaskPoint(const Vec2& point, const Composition& comp) const {
    const Layer* layer = primaryLayer();
    if (!layer || layer->locked || layer->is3D) return std::nullopt;
    const auto local = layerLocalPoint(point, *layer, comp, currentTime_);
    if (!local) return std::nullopt;
    for (const Mask& mask : layer->masks) {
        if (mask.kind != MaskKind::pen) continue;
        for (const MaskPoint& v : mask.points)
            if (std::hypot(v.x - local->x, v.y - local->y) < kVertexPickRadius)
                return MaskPointHit{mask.id, v.id, v.x, v.y};
    }
    return std::nullopt;
}

std::optional<Layer> AppState::hitLayer(const Vec2& point, const Composition& comp) const {
    const CameraFrame camera = cameraFrame(comp, currentTime_);
    // From the top of the stack; no in/out, solo or shy test: what is visible in the frame is picked.
    for (const Layer& layer : comp.layers) {
        if (layer.kind == LayerKind::nullObject || layer.kind == LayerKind::camera || layer.kind == LayerKind::light ||
            !layer.visible)
            continue;
        const PixelSize source = sourcePixelSize(layer, project_, comp);
        const auto quad = layerQuad(layer, source.width, source.height, comp, currentTime_, camera, 0);
        if (quad && pointInQuad(point, *quad)) return layer;
    }
    return std::nullopt;
}

void AppState::addPenPoint(const Vec2& point, const Composition& comp) {
    // A path whose layer has gone (deleted, or another composition shown) is dropped, and this click
    // starts a new one; otherwise every later click would be ignored.
    if (penLayerID_ && !comp.layer(*penLayerID_)) {
        penPoints_.clear();
        penLayerID_.reset();
    }
    const std::optional<Uuid> id = penLayerID_ ? penLayerID_ : ensureShapeLayer();
    if (!id) return;
    // A layer that ensureShapeLayer just added is only in the active composition, and its
    // coordinates are only right there.
    const Composition* active = activeComposition();
    const Composition& home = active && active->layer(*id) ? *active : comp;
    const Layer* found = home.layer(*id);
    if (!found) return;
    penLayerID_ = *id;
    const Vec2 local = localOrSelf(point, *found, home, currentTime_);

    if (penPoints_.size() >= 3 &&
        std::hypot(local.x - penPoints_.front().x, local.y - penPoints_.front().y) < kPenCloseRadius) {
        std::vector<MaskPoint> points = std::move(penPoints_);
        penPoints_.clear();
        penLayerID_.reset();
        updateLayer(*id, QStringLiteral("pen"), false, [&](Layer& layer) {
            ShapeItem item;
            item.id = Uuid::random();
            item.kind = ShapeItemKind::path;
            item.points = std::move(points);
            appendShapeItem(layer, std::move(item));
        });
        setStatus(QStringLiteral("Closed the shape path."));
        return;
    }
    MaskPoint vertex;
    vertex.id = Uuid::random();
    vertex.x = local.x;
    vertex.y = local.y;
    penPoints_.push_back(vertex);
    setStatus(QStringLiteral("Pen point %1. Click the first point to close the path.").arg(penPoints_.size()));
}

void AppState::commitShapeDrag(ShapeItemKind kind, const Vec2& start, const Vec2& end, const Composition& comp) {
    // May add an empty shape layer even when the box then turns out too small.
    const std::optional<Uuid> id = ensureShapeLayer();
    if (!id) return;
    const Composition* active = activeComposition();
    const Composition& home = active && active->layer(*id) ? *active : comp;
    const Layer* found = home.layer(*id);
    if (!found) return;
    const Vec2 a = localOrSelf(start, *found, home, currentTime_);
    const Vec2 b = localOrSelf(end, *found, home, currentTime_);
    if (!(std::abs(b.x - a.x) > kMinShapeSide && std::abs(b.y - a.y) > kMinShapeSide)) return;
    updateLayer(*id, QStringLiteral("shape"), false, [&](Layer& layer) {
        ShapeItem item = ShapeItem::box(kind, std::abs(b.x - a.x), std::abs(b.y - a.y), 0);
        // The item's origin is the box centre in the layer's raster.
        item.originX = (a.x + b.x) * 0.5;
        item.originY = (a.y + b.y) * 0.5;
        appendShapeItem(layer, std::move(item));
    });
    setStatus(kind == ShapeItemKind::ellipse ? QStringLiteral("Drew a ellipse on the shape layer.")
                                             : QStringLiteral("Drew a rectangle on the shape layer."));
}

}  // namespace kavren
