#pragma once

#include <array>
#include <optional>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "app/settings/CommandID.h"
#include "app/state/EditTool.h"

namespace kavren {

struct Composition;

// The viewer's decisions, apart from its widgets.
namespace viewerLayout {

// Points left free on each side of the frame in the direction that constrains it.
constexpr double kFrameMargin = 6;

// The aspect the frame is fitted to: the composition's width over its height (at least 1), 16:9
// without a composition.
double frameAspect(const Composition* comp);

// The frame's size in an area of `area`: fitted to the height when the area is strictly wider than
// `aspect`, else to the width, leaving kFrameMargin on both sides. An area too small for the
// margins gives 0 in both directions rather than a negative size.
QSizeF fittedSize(QSizeF area, double aspect);
// The fitted frame centred in an area at the origin.
QRectF fittedRect(QSizeF area, double aspect);

// A point of the area in points relative to the fitted frame's top-left corner.
QPointF framePoint(QPointF areaPoint, const QRectF& frame);

// The name of a frame rate: the first standard rate within 0.02 (not the nearest), else the rate
// with two decimals.
QString fpsName(double fps);

// "<width>×<height>  <fps name> fps", empty without a composition.
QString readout(const Composition* comp);

// The resolution picker's entries, in order.
struct ResolutionEntry {
    const char* title;
    double scale;
};
constexpr std::array<ResolutionEntry, 3> kResolutions{{{"Full", 1.0}, {"Half", 0.5}, {"Quarter", 0.25}}};
// The entry showing `scale`, or -1 when it is none of them.
int resolutionIndex(double scale);

// The tool button's help text before any chord, and the command whose chord it shows (none for the
// ellipse, which has no key of its own).
QString toolHelp(EditTool tool);
std::optional<CommandID> toolCommand(EditTool tool);
QString toolTitle(EditTool tool);

}  // namespace viewerLayout

}  // namespace kavren
