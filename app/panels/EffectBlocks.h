#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/controls/NumberRowRules.h"
#include "app/engine/CubeReader.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/project/Layer.h"

namespace kavren {

// What the effect controls show of one layer at one time: plain values, tested without windows.
// The rows follow the catalogue entry of each effect's kind, not the instance's stored keys.

struct EffectParamRow {
    QString key;
    QString title;
    QString field;  // "<effect id>.<key>": typed text never passes between two effects
    double value = 0;
    ValueRange range;
    bool animated = false;
    bool keyed = false;
    bool operator==(const EffectParamRow&) const = default;
};

struct EffectColorRow {
    QString key;
    QString name;
    RGBA color;
    QString help;
    bool operator==(const EffectColorRow&) const = default;
};

struct EffectBlock {
    Uuid id;
    QString name;
    bool enabled = true;
    bool isLUT = false;
    QString lutTitle;
    QString lutNote;  // under the button while the chosen file's table is not applied, else empty
    std::vector<EffectParamRow> params;
    std::vector<EffectColorRow> colors;
    bool operator==(const EffectBlock&) const = default;
};

// A key counts as at the playhead when it is strictly closer than this.
inline constexpr double kEffectKeyTolerance = 0.02;

// Why the table of a LUT effect's file is not applied, or nothing when it is (AppState::lutProblem).
using LutCheck = std::function<std::optional<CubeError>(const std::string& path)>;

// The blocks of the layer's effects in stack order at `time`. Parameters and colours are read as the
// effect engine reads them: EffectInstance::number and ::color with the effect's seed (effectSeed).
// A LUT effect's note comes from `lutCheck`; without one no note is shown.
std::vector<EffectBlock> effectBlocks(const Layer& layer, double time, const LutCheck& lutCheck = {});

// The file name of a stored .cube path, or "Choose .cube LUT" without one.
QString lutButtonTitle(const std::optional<std::string>& path);
// "Not applied: <why> (line N)." while a table is not applied; empty while it is.
QString lutNote(const std::optional<CubeError>& problem);

}  // namespace kavren
