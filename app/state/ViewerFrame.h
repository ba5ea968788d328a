#pragma once

// The viewer's picture and readout of one composition at one time, apart from the editor state so
// that they can be tested alone.

#include <QImage>
#include <QString>

#include "app/render/pipeline/FrameRenderer.h"
#include "model/project/Composition.h"
#include "model/project/Project.h"

namespace kavren {

// The scale the viewer renders at: the viewer scale held to 0.1…1 (NaN counts as 0.1).
double viewerRenderScale(double viewerScale);

// The composition at `time` in preview quality over the checkerboard, scaled about the origin by
// the render scale (not at all from 0.999 up) and cut to width × scale by height × scale pixels,
// top row first. A null image when the bitmap could not be made.
QImage renderViewerFrame(FrameRenderer& renderer, const Project& project, const Composition& comp, double time,
                         double viewerScale);

// "<name>  <width>×<height>  <timecode>": the timecode at the composition's rate, without its
// drop-frame form or start offset.
QString frameReadout(const Composition& comp, double time);

}  // namespace kavren
