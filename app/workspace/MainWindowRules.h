#pragma once

#include <optional>

#include <QString>

namespace kavren {

struct Composition;

// The main window's small decisions, apart from its widgets so that tests read them directly.
namespace MainWindowRules {

// The top bar's clock: the time as non-drop-frame timecode at the composition's rate from 0 (its
// own drop-frame and start timecode are not used here); "00:00:00:00" without a composition.
QString timecode(const Composition* comp, double time);

// The status bar's RAM-preview bar and its "Caching preview" show while a build reports progress,
// 0 included.
inline bool showsRamBar(const std::optional<double>& ramProgress) { return ramProgress.has_value(); }

// The export meter shows strictly between 0 and 1; not at either end and not for NaN.
inline bool showsExportMeter(double progress) { return progress > 0 && progress < 1; }

// A progress bar's value for a fraction, on the 0…kBarSteps scale the bars use; out-of-range and
// NaN fractions are held to the ends (NaN to 0).
inline constexpr int kBarSteps = 1000;
int barValue(double fraction);

}  // namespace MainWindowRules

}  // namespace kavren
