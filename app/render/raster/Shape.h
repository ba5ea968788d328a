#pragma once

// The drawing of a shape layer: its items filled and stroked, optionally trimmed, and repeated.

#include <optional>
#include <vector>

#include "app/engine/Image.h"
#include "app/render/raster/Path.h"
#include "model/project/ShapeContent.h"

class QPainter;

namespace kavren::Raster {

// The most copies the repeater draws.
inline constexpr int kMaxRepeaterCopies = 40;

// How many copies `shape` draws: 1 with the repeater off; otherwise the copies value rounded half
// away from zero and held to [1, kMaxRepeaterCopies] (NaN gives 1).
int repeaterCopyCount(const ShapeContent& content, double time, double seed);

// The outline of one item. Rectangles and ellipses use the item's box around (originX, originY),
// the canvas centre where absent; paths use the points, always closed, never moved by the origin.
// A path item without points gives an empty path.
Path itemPath(const ShapeItem& item, int width, int height);

// A shape's fill, stroke and trim at one moment.
struct ShapeStyle {
    RGBA fill, stroke;
    double strokeWidth = 0;
    bool trimmed = false;
    double trimStart = 0, trimEnd = 100, trimOffset = 0;
    friend bool operator==(const ShapeStyle&, const ShapeStyle&) = default;
};

// Everything the drawing of a shape layer on a W × H canvas depends on at one moment, its animated
// values evaluated: equal frames draw equal pixels, so a frame equal to the last one drawn for a
// layer may reuse its picture.
struct ShapeFrame {
    std::vector<ShapeItem> items;
    bool fillEnabled = false;
    bool strokeEnabled = false;
    ShapeStyle style;
    bool repeated = false;
    int copies = 1;
    double offsetX = 0, offsetY = 0, rotation = 0, scale = 100;  // the repeater's, when repeated
    int width = 0;
    int height = 0;
    friend bool operator==(const ShapeFrame&, const ShapeFrame&) = default;
};

ShapeFrame shapeFrame(const ShapeContent& content, int width, int height, double time, double seed);
// What drawShapeCopies draws, from the evaluated frame.
void drawShapeFrame(const ShapeFrame& frame, QPainter& painter);

// The shape layer with its repeater, drawn by `painter` on a W × H canvas: what a shape layer
// shows. The repeater draws copy i moved by i offsets, turned by i rotations (clockwise in the
// image for positive angles) and scaled by (scale/100)^i about the canvas centre, later copies over
// earlier ones; a copy whose transform is not finite is skipped. Leaves the painter balanced.
void drawShapeCopies(const ShapeContent& content, QPainter& painter, int width, int height, double time, double seed);

// drawShapeCopies on a canvas of its own (extent (0, 0, W, H) in the engine). Nothing when the
// canvas cannot be made.
std::optional<img::Image> shape(const ShapeContent& content, int width, int height, double time, double seed);

// One copy: every item drawn once under the painter's current transform, in list order, with no
// repeater (a shape layer is drawn through drawShapeCopies). Untrimmed: the
// fill (non-zero winding) and then the stroke (flat caps, miter joins, width max(0, strokeWidth)).
// Trimmed (trimStart, trimEnd or trimOffset more than 0.4 away from 0, 100, 0): no fill, and with
// the stroke enabled the flattened outline's trimmed stretch stroked with round caps at width
// max(1, strokeWidth). The fill colour reads seeds seed + 0.1 … + 0.4, the stroke colour
// seed + 5.1 … + 5.4, every other value the seed itself. A trim value that is not finite counts
// as its untrimmed value.
void drawShape(const ShapeContent& content, QPainter& painter, int width, int height, double time, double seed);

}  // namespace kavren::Raster
