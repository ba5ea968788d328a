// The composition sheet's edits that touch more than the field typed into, its custom presets,
// and the layer shift after a composition's size changed.

#include <cmath>
#include <optional>

#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/state/NumberText.h"
#include "app/state/TimecodeEntry.h"
#include "model/project/CompPreset.h"

namespace kavren {

namespace {

// The text of a size derived through the aspect lock: the nearest integer, halves away from zero.
// None when that is not finite or does not fit 64 bits ("1e300", a tiny aspect).
std::optional<QString> derivedSize(double size) {
    const double rounded = std::round(size);
    // 2^63 itself is one past the largest 64-bit integer.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        return std::nullopt;
    return QString::number(static_cast<qint64>(rounded));
}

struct AnchorShare {
    const char* name;
    double fx;
    double fy;
};
constexpr AnchorShare anchorShares[] = {
    {"Top Left", 0, 0}, {"Top", 0.5, 0},       {"Top Right", 1, 0}, {"Left", 0, 0.5},
    {"Right", 1, 0.5},  {"Bottom Left", 0, 1}, {"Bottom", 0.5, 1},  {"Bottom Right", 1, 1},
};

// The share of the size change every layer moves by; "Center" and every unknown text (names are
// compared exactly) keep the centre.
std::pair<double, double> anchorShare(const QString& anchor) {
    for (const AnchorShare& a : anchorShares)
        if (anchor == QLatin1String(a.name)) return {a.fx, a.fy};
    return {0.5, 0.5};
}

// The first preset with the id, built-in ones first.
std::optional<CompPreset> findPreset(const std::string& id, const std::vector<CompPreset>& presets) {
    for (const CompPreset& preset : presets)
        if (preset.id == id) return preset;
    return std::nullopt;
}

}  // namespace

void AppState::setDraftWidth(const QString& text) {
    CompSettingsDraft d = compDraft_;
    d.width = text;
    d.presetID = QStringLiteral("custom");
    if (d.lockAspect && d.aspect > 0)
        if (const auto w = readNumber(text))
            if (auto h = derivedSize(*w / d.aspect)) d.height = *h;
    setCompDraft(std::move(d));
}

void AppState::setDraftHeight(const QString& text) {
    CompSettingsDraft d = compDraft_;
    d.height = text;
    d.presetID = QStringLiteral("custom");
    if (d.lockAspect)
        if (const auto h = readNumber(text))
            if (auto w = derivedSize(*h * d.aspect)) d.width = *w;
    setCompDraft(std::move(d));
}

void AppState::setDraftLock(bool on) {
    CompSettingsDraft d = compDraft_;
    d.lockAspect = on;
    const double w = readNumber(d.width).value_or(1);
    const double h = std::max(1.0, readNumber(d.height).value_or(1));
    d.aspect = w / h;
    setCompDraft(std::move(d));
}

void AppState::setDraftFPSChoice(const QString& label) {
    CompSettingsDraft d = compDraft_;
    d.fpsChoice = label;
    if (label == QLatin1String("Custom")) {
        if (const auto fps = readNumber(d.customFPS)) d.fps = *fps;
    } else {
        for (const auto& rate : CompPresetCatalog::frameRates()) {
            if (label == QLatin1String(rate.label.data(), qsizetype(rate.label.size()))) {
                d.fps = rate.value;
                break;
            }
        }
    }
    setCompDraft(std::move(d));
}

void AppState::applyBuiltInPreset(const QString& presetID) {
    CompSettingsDraft d = compDraft_;
    const auto preset = findPreset(presetID.toStdString(), compPresets());
    if (!preset) {
        d.presetID = QStringLiteral("custom");
        setCompDraft(std::move(d));
        return;
    }
    d.presetID = presetID;
    d.width = QString::number(preset->width);
    d.height = QString::number(preset->height);
    d.fps = preset->fps;
    d.pixelAspect = preset->pixelAspect;
    d.duration = formatFixed(preset->duration, 2);
    d.fpsChoice = CompSettingsDraft::frameRateLabel(preset->fps);
    d.aspect = double(preset->width) / double(std::max<std::int64_t>(1, preset->height));
    setCompDraft(std::move(d));
}

std::vector<CompPreset> AppState::compPresets() const {
    std::vector<CompPreset> presets = CompPresetCatalog::builtIn();
    const std::vector<CompPreset>& custom = seams_.preferences->data().customCompPresets;
    presets.insert(presets.end(), custom.begin(), custom.end());
    return presets;
}

void AppState::saveCustomPreset() {
    const CompSettingsDraft& d = compDraft_;
    CompPreset preset;
    preset.id = "custom-" + Uuid::random().text();
    preset.name = d.name.isEmpty() ? std::string("Custom") : d.name.toStdString();
    preset.width = readInteger(d.width).value_or(1920);
    preset.height = readInteger(d.height).value_or(1080);
    preset.fps = d.fps;
    preset.pixelAspect = d.pixelAspect;
    preset.duration =
        d.duration.contains(u':') ? parseTimecode(d.duration, d.fps) : readNumber(d.duration).value_or(10);

    AppPreferences prefs = seams_.preferences->data();
    prefs.customCompPresets.push_back(preset);
    const bool stored = seams_.preferences->setData(std::move(prefs));

    CompSettingsDraft selected = compDraft_;
    selected.presetID = QString::fromStdString(preset.id);
    setCompDraft(std::move(selected));
    // The preset is in this session's menu either way; only a stored one outlives it.
    if (stored)
        setStatus(QStringLiteral("Saved preset ") + QString::fromStdString(preset.name));
    else
        setErrorMessage(QStringLiteral("The preset couldn\u2019t be saved."));
}

void AppState::shiftLayersForResize(std::size_t compIndex, std::int64_t oldWidth, std::int64_t oldHeight,
                                    const QString& anchor) {
    if (compIndex >= project_.compositions.size()) return;
    Project project = project_;
    Composition& comp = project.compositions[compIndex];
    const auto [fx, fy] = anchorShare(anchor);
    const double dx = fx * double(comp.width - oldWidth);
    const double dy = fy * double(comp.height - oldHeight);
    for (Layer& layer : comp.layers) {
        // A child's position is in its parent's space, so moving the parent moves it already; a
        // parent id naming no layer here means no parent.
        if (layer.parentID && comp.layer(*layer.parentID)) continue;
        layer.positionX.value += dx;
        layer.positionY.value += dy;
    }
    setProject(std::move(project));
}

}  // namespace kavren
