#pragma once

#include <string>

namespace kavren {

// Camera zoom (distance to the image plane in px) against focal length (mm) and angle of view.
double zoomForFocalLength(double focal, double compWidth, double filmWidth);
double focalLengthForZoom(double zoom, double compWidth, double filmWidth);
double angleOfViewDegrees(double zoom, double compWidth);
double zoomForAngleOfView(double angle, double compWidth);

// The time of the nearest frame; rates below 0.001 count as 0.001.
double snapToFrame(double time, double fps);

// "hh:mm:ss:ff", or drop-frame "hh:mm:ss;ff" near 29.97 and 59.94 when asked. Hours do not wrap.
// Non-finite inputs, and frame counts past what fits, format as zero.
std::string timecodeString(double time, double fps, bool dropFrame, double start);
std::string dropFrameTimecode(double time, int nominal);

}  // namespace kavren
