#pragma once

// What the composition sheet shows and what its direct edits write, as plain functions over the
// draft. The edits with side effects (size, lock, rate choice, preset choice, Save Preset) are the
// editor state's; everything here leaves the project alone.

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/state/CompSettingsDraft.h"
#include "model/core/Values.h"
#include "model/project/CompPreset.h"

namespace kavren::compsheet {

// One entry of a picker: the text shown and the value it stands for.
struct MenuItem {
    QString label;
    QString value;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// The index of the first item standing for the value, or -1: a value no item stands for shows no
// choice rather than a wrong one.
int menuIndex(const std::vector<MenuItem>& items, const QString& value);

// "New Composition" or "Composition Settings".
QString title(bool isNew);

// The tab switch: "Basic" and "Advanced". Any tab text but exactly "Advanced" shows Basic.
std::vector<MenuItem> tabMenu();
bool showsAdvanced(const CompSettingsDraft& draft);

// "Custom" (the id "custom"), then every preset by name standing for its id, in the given order
// (the state's compPresets: built-in, then the user's).
std::vector<MenuItem> presetMenu(const std::vector<CompPreset>& presets);
// The catalogue's rate labels standing for themselves, then "Custom" (capitalised, unlike the
// preset id "custom").
std::vector<MenuItem> frameRateMenu();
// "Full", "Half", "Third", "Quarter", "Custom".
std::vector<MenuItem> resolutionMenu();
// The eight pixel aspects by label; the value is the label too, the ratio comes from the index.
std::vector<MenuItem> pixelAspectMenu();
// The pixel-aspect item shown: the one nearest the draft's ratio.
int pixelAspectIndex(const CompSettingsDraft& draft);
// The ratio of the item at the index written, the preset marked "custom"; an index out of range
// changes nothing.
CompSettingsDraft withPixelAspect(CompSettingsDraft draft, int index);
// The renderer picker's single choice.
std::vector<MenuItem> rendererMenu();

// The custom-rate field shows only while the rate choice is exactly "Custom"; the percent field
// only while the resolution is exactly "Custom".
bool showsCustomRate(const CompSettingsDraft& draft);
bool showsCustomResolution(const CompSettingsDraft& draft);

// The text fields the sheet writes straight into the draft (width and height go through the
// state's lock-aware edits instead).
enum class TextField {
    name,
    customRate,
    customResolution,
    startTimecode,
    duration,
    shutterAngle,
    shutterPhase,
    samples,
};

// What the field shows: the typed texts as they are, the shutter's degrees as "%.0f", the samples
// in decimal.
QString shown(const CompSettingsDraft& draft, TextField field);
// The draft after the user typed the text: the typed texts are stored as they are (a duration also
// marks the preset "custom", a custom rate that reads as a number becomes the rate); the shutter's
// degrees take a text that reads as a number and the samples one that reads as an integer, zero
// and negatives included, else keep their value.
CompSettingsDraft written(CompSettingsDraft draft, TextField field, const QString& text);

enum class Toggle { dropFrame, preserveFrameRate, preserveResolution };
bool shown(const CompSettingsDraft& draft, Toggle toggle);
CompSettingsDraft written(CompSettingsDraft draft, Toggle toggle, bool on);

// The nine resize anchors, row by row from the top left.
const QStringList& anchors();
// A cell is lit when its name equals the draft's anchor exactly.
bool anchorLit(const CompSettingsDraft& draft, const QString& anchor);
QString anchorHelp(const QString& anchor);

}  // namespace kavren::compsheet
