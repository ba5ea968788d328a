#pragma once

// What the solid, light and camera sheets show and what their edits write, as plain functions over
// the drafts. The camera's lens, zoom and angle syncs are the editor state's; these only say which one
// an edit calls.

#include <vector>

#include <QString>
#include <QStringList>

#include "app/state/LayerDrafts.h"
#include "model/project/CameraLightSettings.h"
#include "model/project/CompPreset.h"
#include "model/project/Composition.h"

namespace kavren::layersheet {

// ---- Solid
// The pixel aspects by their stored labels, in declaration order.
QStringList pixelAspectTitles();
// The entry shown: the aspect nearest the draft's ratio (the earlier on a tie or NaN).
int pixelAspectIndex(const SolidDraft& draft);
// The draft after the user picked the entry; an index out of range changes nothing.
SolidDraft withPixelAspect(SolidDraft draft, int index);

enum class SolidText { name, width, height };
// Every solid text is stored as typed and read only when the layer is made.
QString shown(const SolidDraft& draft, SolidText field);
SolidDraft written(SolidDraft draft, SolidText field, const QString& text);
// "Make Comp Size": both sizes become the composition's, as decimal integers, whatever was typed;
// without a composition the draft stays as it is.
SolidDraft withCompSize(SolidDraft draft, const Composition* active);

// ---- Light
// The types in picker order, and their titles ("Parallel", "Spot", "Point", "Ambient").
const std::vector<LightType>& lightTypes();
QStringList lightTypeTitles();
int lightTypeIndex(LightType type);

enum class LightText { name, intensity, coneAngle, coneFeather, falloff };
// Every light text is stored as typed and read only when the layer is made.
QString shown(const LightDraft& draft, LightText field);
LightDraft written(LightDraft draft, LightText field, const QString& text);

// ---- Camera
// The composition width the lens arithmetic uses: the active composition's, 1920 without one.
double cameraCompWidth(const Composition* active);

// "One-Node", "Two-Node", in picker order.
const std::vector<CameraNodeType>& cameraNodes();
QStringList cameraNodeTitles();
int cameraNodeIndex(CameraNodeType node);

// The preset focal lengths, 15 to 200 mm, and their labels ("50 mm", the whole millimetres).
const std::vector<double>& lenses();
QString lensLabel(double lens);
// The preset equal to the lens, or -1 once a zoom or angle edit left it between presets.
int lensIndex(double lens);

enum class CameraText { name, zoom, angle, focus, aperture };
QString shown(const CameraDraft& draft, CameraText field);
CameraDraft written(CameraDraft draft, CameraText field, const QString& text);
// Which of the state's syncs follows an edit of the field.
enum class CameraSync { none, zoom, angle };
CameraSync syncAfter(CameraText field);

}  // namespace kavren::layersheet
