#pragma once

#include <QString>

#include "model/core/Values.h"
#include "model/project/CameraLightSettings.h"

namespace kavren {

// The editable copies behind the solid, light and camera sheets. Numbers stay the typed texts until
// the layer is made; each default is what a fresh editor holds before a sheet first opens.

struct SolidDraft {
    QString name = QStringLiteral("Solid");
    QString width = QStringLiteral("1920");  // pixels
    QString height = QStringLiteral("1080");
    double pixelAspect = 1.0;
    RGBA color{0.2, 0.45, 0.85, 1};

    friend bool operator==(const SolidDraft&, const SolidDraft&) = default;
};

struct LightDraft {
    QString name = QStringLiteral("Light");
    LightType type = LightType::parallel;
    RGBA color = RGBA::white;
    QString intensity = QStringLiteral("100");  // percent
    QString coneAngle = QStringLiteral("40");   // degrees, for every light type
    QString coneFeather = QStringLiteral("50");
    QString falloff = QStringLiteral("0");
    bool castsShadows = false;

    friend bool operator==(const LightDraft&, const LightDraft&) = default;
};

// The defaults are a 50 mm lens on a composition 1920 pixels wide.
struct CameraDraft {
    QString name = QStringLiteral("Camera");
    CameraNodeType node = CameraNodeType::twoNode;
    double lens = 50.0;                       // focal length, millimetres of 36 mm film
    QString zoom = QStringLiteral("2666.7");  // pixels
    QString angle = QStringLiteral("39.60");  // horizontal angle of view, degrees
    bool depthOfField = false;
    QString focus = QStringLiteral("2666.7");  // focus distance, pixels
    QString aperture = QStringLiteral("5.6");  // f-number

    friend bool operator==(const CameraDraft&, const CameraDraft&) = default;
};

}  // namespace kavren
