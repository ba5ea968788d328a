/*
 * Works out the camera that a composition is seen through at a given time, and projects points and
 * layer corners into composition pixels. `cameraFrame` picks the first visible camera layer whose
 * time span holds the time, or falls back to a default framing. For a chosen camera it evaluates
 * zoom, focus and aperture with floors and puts the frame at the layer's anchor in world space. It
 * then orients the frame either toward the point of interest or from the layer's world matrix
 * axes. `layerQuad`, `layerDepth` and `projectPoint` then use that frame, and each world matrix
 * comes from `worldMatrix` by layer id.
 */
#include "model/scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/animation/Evaluate.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

namespace {

// NaN takes the floor too.
double atLeast(double v, double floor) { return v >= floor ? v : floor; }

// The point of interest is given in the parent's space; with no parent the identity keeps it in
// composition space.
Mat4 parentWorld(const Layer& layer, const Composition& comp, double time) {
    return layer.parentID ? worldMatrix(*layer.parentID, comp, time) : Mat4::identity();
}

void aimAtPointOfInterest(CameraFrame& frame, const Layer& layer, const CameraSettings& settings,
                          const Composition& comp, double time, double seed) {
    const CameraSeeds seeds = cameraSeeds(seed);
    const Vec3 poi{evaluateProp(settings.pointOfInterestX, time, seeds.pointOfInterestX),
                   evaluateProp(settings.pointOfInterestY, time, seeds.pointOfInterestY),
                   evaluateProp(settings.pointOfInterestZ, time, seeds.pointOfInterestZ)};
    const Vec3 target = parentWorld(layer, comp, time).transformPoint(poi);
    frame.forward = (target - frame.position).normalized({0, 0, 1});

    // Right is forward × screen-up; looking straight up or down leaves it undefined.
    const Vec3 r = frame.forward.cross({0, -1, 0});
    const double rLength = r.length();
    frame.right = rLength < 1e-6 ? Vec3{1, 0, 0} : r / rLength;
    frame.down = frame.forward.cross(frame.right).normalized({0, 1, 0});

    // Roll: the layer's rotation in degrees becomes radians and turns right and down about
    // forward; at 90° right becomes the old down and down the old negated right.
    const double theta = evaluateProp(layer.rotation, time, trackSeed(seed, TrackProp::transform(PropID::rotation))) *
                         std::numbers::pi / 180;
    if (std::fabs(theta) > 1e-8) {
        const double c = std::cos(theta), s = std::sin(theta);
        const Vec3 right = frame.right * c + frame.down * s;
        const Vec3 down = frame.down * c - frame.right * s;
        frame.right = right;
        frame.down = down;
    }
}

void orientByWorldMatrix(CameraFrame& frame, const Layer& layer, const Composition& comp, double time) {
    const Mat4 world = worldMatrix(layer.id, comp, time);
    const auto& m = world.m;
    // Elements 0–2, 4–6 and 8–10 of the world matrix serve as the layer's x, y and z axes, so
    // scale or parenting tilt the camera with the layer.
    frame.right = Vec3{m[0], m[1], m[2]}.normalized({1, 0, 0});
    frame.down = Vec3{m[4], m[5], m[6]}.normalized({0, 1, 0});
    frame.forward = Vec3{m[8], m[9], m[10]}.normalized({0, 0, 1});
}

// Absent for a depth below the minimum or NaN.
std::optional<Vec2> project3D(const Vec3& point, const CameraFrame& camera, double width, double height) {
    const Vec3 d = point - camera.position;
    const double depth = d.dot(camera.forward);
    // The negated comparison also rejects a NaN depth, which `depth < minProjectionDepth` would
    // let through.
    if (!(depth >= minProjectionDepth)) return std::nullopt;
    // Offsets are scaled by zoom over depth and centred on the composition: zoom 1000, 100 right
    // of the eye at depth 1000, width 1920 gives x = 1060.
    const double x = camera.zoom * d.dot(camera.right) / depth + width * 0.5;
    const double y = camera.zoom * d.dot(camera.down) / depth + height * 0.5;
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Vec2{x, y};
}

}  // namespace

bool isActiveCamera(const Layer& layer, double time) {
    // The in point is inclusive and the out point exclusive, so a camera stops counting at exactly
    // its out point.
    return layer.kind == LayerKind::camera && layer.visible && layer.inPoint <= time && time < layer.outPoint;
}

CameraFrame defaultCamera(const Composition& comp) {
    const double w = static_cast<double>(comp.width), h = static_cast<double>(comp.height);
    // Width 1920 gives z ≈ 2666.7; with zoom equal to that distance, points on the plane z = 0
    // project at their own size; the floor of 1 covers zero width.
    const double z = std::max(w * 1.3888888888888888, 1.0);
    return CameraFrame{{w * 0.5, h * 0.5, -z}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, z, z, 16, false};
}

CameraFrame cameraFrame(const Composition& comp, double time) {
    const Layer* found = nullptr;
    for (const Layer& layer : comp.layers)
        if (isActiveCamera(layer, time)) {
            found = &layer;
            break;
        }
    // Only the first active camera counts, even when it has no settings.
    if (!found || !found->camera) return defaultCamera(comp);
    const Layer& layer = *found;
    const CameraSettings& settings = *layer.camera;
    const double s = layerSeed(layer);
    const CameraSeeds seeds = cameraSeeds(s);

    CameraFrame frame;
    // Zoom and focus distance are kept at 1 or more and aperture at 0.1 or more, whatever the keys
    // say.
    frame.zoom = atLeast(evaluateProp(settings.zoom, time, seeds.zoom), 1);
    frame.focusDistance = atLeast(evaluateProp(settings.focusDistance, time, seeds.focusDistance), 1);
    frame.aperture = atLeast(evaluateProp(settings.aperture, time, seeds.aperture), 0.1);
    // Set before orienting, because `aimAtPointOfInterest` measures its direction from
    // `frame.position`.
    frame.position = anchorWorld(layer, comp, time);
    if (settings.nodeType == CameraNodeType::twoNode)
        aimAtPointOfInterest(frame, layer, settings, comp, time, s);
    else
        orientByWorldMatrix(frame, layer, comp, time);
    frame.depthOfField = settings.depthOfField;
    return frame;
}

std::optional<Vec2> projectPoint(const Vec3& point, const CameraFrame& camera, double compWidth, double compHeight,
                                 bool is3D) {
    // A 2D point passes through unchanged, even when it is not finite.
    if (!is3D) return Vec2{point.x, point.y};
    return project3D(point, camera, compWidth, compHeight);
}

std::optional<Quad> layerQuad(const Layer& layer, double pixelWidth, double pixelHeight, const Composition& comp,
                              double time, const CameraFrame& camera, double pad) {
    const Mat4 world = worldMatrix(layer.id, comp, time);
    // The layer's pixel rectangle grown by `pad` on every side, in the order top-left, top-right,
    // bottom-right, bottom-left.
    const Vec3 corners[4] = {{-pad, -pad, 0},
                             {pixelWidth + pad, -pad, 0},
                             {pixelWidth + pad, pixelHeight + pad, 0},
                             {-pad, pixelHeight + pad, 0}};
    const double width = static_cast<double>(comp.width), height = static_cast<double>(comp.height);
    Vec2 out[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = world.transformPoint(corners[i]);
        if (layer.is3D) {
            const auto projected = project3D(p, camera, width, height);
            // One corner that cannot be projected discards the whole quad; no partial quad is
            // returned.
            if (!projected) return std::nullopt;
            out[i] = *projected;
        } else {
            // Unprojected, but a non-finite corner is no more drawable than one behind the eye.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
            out[i] = {p.x, p.y};
        }
    }
    return Quad{out[0], out[1], out[2], out[3]};
}

double layerDepth(const Layer& layer, const Composition& comp, double time, const CameraFrame& camera) {
    // Signed distance along the view direction: positive in front of the camera, negative behind
    // it.
    return (anchorWorld(layer, comp, time) - camera.position).dot(camera.forward);
}

Vec3 layerNormal(const Layer& layer, const Composition& comp, double time) {
    const Mat4 world = worldMatrix(layer.id, comp, time);
    const auto& m = world.m;
    // The negated z axis: an unrotated layer gives (0, 0, −1), facing the default camera, which
    // sits at negative z.
    return Vec3{-m[8], -m[9], -m[10]}.normalized({0, 0, -1});
}

// Takes the screen point on the plane z = 0 and maps it back through the world matrix only, with
// no camera projection undone; it gives nothing when that matrix has no inverse.
std::optional<Vec2> layerLocalPoint(const Vec2& screen, const Layer& layer, const Composition& comp, double time) {
    const auto inverse = worldMatrix(layer.id, comp, time).inverse();
    if (!inverse) return std::nullopt;
    const Vec3 p = inverse->transformPoint({screen.x, screen.y, 0});
    return Vec2{p.x, p.y};
}

}  // namespace kavren
