#pragma once

#include <optional>

#include "model/core/Values.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/scene/Quad.h"

namespace kavren {

// A resolved pinhole camera: zoom is the distance in composition pixels from the eye to the image
// plane, so a point at depth = zoom maps one to one. Never stored.
struct CameraFrame {
    Vec3 position;             // eye, composition pixels
    Vec3 right;                // unit, image +x
    Vec3 down;                 // unit, image +y
    Vec3 forward;              // unit viewing direction
    double zoom = 1;           // at least 1
    double focusDistance = 1;  // at least 1
    double aperture = 0.1;     // at least 0.1
    bool depthOfField = false;

    friend bool operator==(const CameraFrame&, const CameraFrame&) = default;
};

// Nearer than this (or at a NaN depth) a point has no projection.
inline constexpr double minProjectionDepth = 0.05;

// A camera layer that is visible with inPoint <= time < outPoint; the time range has no tolerance,
// so a camera whose out point is the time is over.
bool isActiveCamera(const Layer& layer, double time);

// A 50 mm lens on 36 mm film centred on the composition, looking along +z from z = −zoom.
CameraFrame defaultCamera(const Composition& comp);

// The first active camera layer from index 0; the default camera when there is none or when that layer has no camera
// settings.
CameraFrame cameraFrame(const Composition& comp, double time);

// For 2D content (is3D false) the point's x and y, unprojected. For 3D: absent unless the depth
// along `forward` is at least minProjectionDepth (a NaN depth is absent) and the projected
// coordinates are finite.
std::optional<Vec2> projectPoint(const Vec3& point, const CameraFrame& camera, double compWidth, double compHeight,
                                 bool is3D);

// The corners (−pad, −pad) to (pixelWidth + pad, pixelHeight + pad) of the layer through its
// world matrix, projected through the camera when the layer is 3D. Absent when any corner is
// absent or not finite: a 3D layer partly behind the eye gives no quad at all.
std::optional<Quad> layerQuad(const Layer& layer, double pixelWidth, double pixelHeight, const Composition& comp,
                              double time, const CameraFrame& camera, double pad);

// The layer's anchor depth along the view direction, in pixels (larger is farther).
double layerDepth(const Layer& layer, const Composition& comp, double time, const CameraFrame& camera);

// The unit direction the layer's face points to: −z of its world matrix; (0, 0, −1) when degenerate.
Vec3 layerNormal(const Layer& layer, const Composition& comp, double time);

// A composition point mapped into layer space by the inverse world matrix (no camera: for 2D
// layers). Absent when the world matrix is singular, e.g. a scale of 0.
std::optional<Vec2> layerLocalPoint(const Vec2& screen, const Layer& layer, const Composition& comp, double time);

}  // namespace kavren
