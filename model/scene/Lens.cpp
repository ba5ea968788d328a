/*
 * Converts between camera zoom, focal length and angle of view, snaps times to whole frames, and
 * formats times as plain or drop-frame timecode. The timecode functions count whole frames with
 * nearestCount and print them through format; timecodeString hands drop-frame rates to
 * dropFrameTimecode.
 */
#include "model/scene/Lens.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace kavren {

namespace {

// Halves away from zero; 0 for values that do not fit a frame count.
std::int64_t nearestCount(double x) {
    // std::round halves away from zero, so 37.5 gives 38. The range check keeps the cast defined
    // for NaN, infinities and negatives.
    const double r = std::round(x);
    if (!std::isfinite(r) || r < 0 || r >= 9.0e18) return 0;
    return static_cast<std::int64_t>(r);
}

std::string format(std::int64_t hh, std::int64_t mm, std::int64_t ss, std::int64_t ff, char separator) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld%c%02lld", static_cast<long long>(hh),
                  static_cast<long long>(mm), static_cast<long long>(ss), separator, static_cast<long long>(ff));
    return buffer;
}

}  // namespace

// The focal length's share of the film width is scaled to composition pixels: 50 mm on 36 mm film
// at 1920 px gives 50 / 36 × 1920 ≈ 2666.67.
double zoomForFocalLength(double focal, double compWidth, double filmWidth) {
    const double z = focal / filmWidth * compWidth;
    return z >= 1 ? z : 1;
}

double focalLengthForZoom(double zoom, double compWidth, double filmWidth) {
    if (!(compWidth > 0)) return 50;
    return zoom * filmWidth / compWidth;
}

double angleOfViewDegrees(double zoom, double compWidth) {
    // A zoom of 1 or less, or NaN, reports the 170° upper limit.
    if (!(zoom > 1)) return 170;
    return 2 * std::atan(compWidth / (2 * zoom)) * 180 / std::numbers::pi;
}

double zoomForAngleOfView(double angle, double compWidth) {
    // NaN stays NaN through the min, so it reaches the t > 0 guard below.
    const double capped = 170 < angle ? 170 : angle;
    // Angles of 1° or less, including negatives, use a fixed half-angle, so the tangent stays
    // positive.
    const double half = angle <= 1 ? 0.008726646259971648 : capped * std::numbers::pi / 360;
    const double t = std::tan(half);
    if (!(t > 0)) return compWidth;
    const double z = compWidth / (2 * t);
    return z >= 1 ? z : 1;
}

double snapToFrame(double time, double fps) {
    const double f = fps < 0.001 ? 0.001 : fps;
    return std::round(time * f) / f;
}

// With fps 25, time 1.5 and start 0, n is 25 and frames is 38, so s is 1 and ff is 13, giving
// "00:00:01:13".
std::string timecodeString(double time, double fps, bool dropFrame, double start) {
    // A whole 30 fps lies within the tolerance of 29.97 but is never a drop-frame rate.
    const bool dropRate = fps != 30 && (std::fabs(fps - 29.97) < 0.05 || std::fabs(fps - 59.94) < 0.05);
    if (dropFrame && dropRate) return dropFrameTimecode(time + start, fps > 45 ? 60 : 30);
    std::int64_t n = nearestCount(fps);
    if (n < 1) n = 1;
    const std::int64_t frames = nearestCount(fps * (time + start));
    const std::int64_t s = frames / n, ff = frames % n;
    return format(s / 3600, (s / 60) % 60, s % 60, ff, ':');
}

std::string dropFrameTimecode(double time, int nominal) {
    const std::int64_t n = nominal;
    // The frame count is taken at the nominal rate slowed by 1000/1001.
    const std::int64_t frames = nearestCount(((static_cast<double>(n) * time) * 1000) / 1001);
    const std::int64_t drop = n == 60 ? 4 : 2;
    const std::int64_t perMinute = 60 * n - drop;
    const std::int64_t perTen = 10 * perMinute + drop;
    if (perMinute <= 0 || perTen <= 0) return format(0, 0, 0, 0, ';');
    // Drop-frame numbering skips `drop` frame numbers each minute except every tenth. At nominal
    // 30 and 1800 frames, tens is 0, rem is 1800 and extra is 1, so f is 1802, which prints
    // "00:01:00;02".
    const std::int64_t tens = frames / perTen, rem = frames % perTen;
    std::int64_t extra = 9 * tens;
    if (rem >= drop) extra += (rem - drop) / perMinute;
    const std::int64_t f = frames + drop * extra;
    return format(f / (3600 * n), (f / (60 * n)) % 60, (f / n) % 60, f % n, ';');
}

}  // namespace kavren
