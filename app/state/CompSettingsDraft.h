#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/project/Composition.h"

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
    QString resolution = QStringLiteral("Full");       // "Full", "Half", "Third", "Quarter" or "Custom"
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
    std::optional<Uuid> folderID;           // the folder that receives a new composition
    QString tab = QStringLiteral("Basic");  // "Basic" or "Advanced"

    CompSettingsDraft() = default;
    // The draft of an existing composition: its settings as the sheet shows them, size typed by
    // hand ("custom"), the lock off, the Basic page.
    explicit CompSettingsDraft(const Composition& comp);

    // Writes the twelve settings the sheet edits beside name, size, rate and duration (those, the
    // work area, the layers and the folder are the caller's): pixel aspect, drop frame, preview
    // scale, start timecode (read at the draft's rate), shutter angle and phase, samples (at least
    // 2), both preserve flags, renderer, resize anchor and background.
    void apply(Composition& comp) const;

    // The preview scale the resolution choice stands for: "Half" 0.5, "Third" 1/3, "Quarter" 0.25,
    // "Custom" the typed percent held to 5…100 % (100 % when unreadable), anything else 1.
    double previewScale() const;

    // The frame-rate menu's label for a rate: the first entry within 0.02 of it, else "Custom".
    static QString frameRateLabel(double fps);

    friend bool operator==(const CompSettingsDraft&, const CompSettingsDraft&) = default;
};

}  // namespace kavren
