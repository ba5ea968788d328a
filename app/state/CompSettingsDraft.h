#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "model/core/Uuid.h"
#include "model/core/Values.h"

namespace kavren {

// The editable copy of a composition's settings behind the composition sheet. Sizes, rate choice,
// resolution, start and duration stay texts while the user types; they are read when the draft is
// applied or saved. A default draft is what a fresh editor holds.
struct CompSettingsDraft {
    QString name = QStringLiteral("Comp");
    QString presetID = QStringLiteral("custom");  // "custom" once the size is typed by hand
    QString width = QStringLiteral("1920");
    QString height = QStringLiteral("1080");
    bool lockAspect = false;
    double aspect = 16.0 / 9.0;  // width ÷ height kept by the lock
    double pixelAspect = 1.0;
    double fps = 30;
    QString fpsChoice = QStringLiteral("30");  // a frame-rate label, or "Custom"
    QString customFPS = QStringLiteral("30");
    bool dropFrame = false;
    QString resolution = QStringLiteral("Full");  // "Full", "Half", "Third", "Quarter" or "Custom"
    QString customResolution = QStringLiteral("100");  // percent
    QString startTimecode = QStringLiteral("00:00:00:00");
    QString duration = QStringLiteral("10");  // seconds, or a timecode when it holds ":"
    RGBA background{0.09, 0.09, 0.1, 1.0};
    QString resizeAnchor = QStringLiteral("Center");
    double shutterAngle = 180;
    double shutterPhase = -90;
    std::int64_t motionBlurSamples = 16;
    bool preserveFrameRate = false;
    bool preserveResolution = false;
    QString rendererName = QStringLiteral("Classic 3D");
    std::optional<Uuid> folderID;  // the folder that receives a new composition
    QString tab = QStringLiteral("Basic");  // "Basic" or "Advanced"

    friend bool operator==(const CompSettingsDraft&, const CompSettingsDraft&) = default;
};

}  // namespace kavren
