/*
 * Plain functions that turn a composition draft into what the sheet's pickers and fields show, and
 * that turn an edit into a new draft. Each edit takes the draft by value and returns the changed
 * copy. The pickers are lists of label and value pairs, and most of them use each label as its own
 * value. `menuIndex` maps a draft's stored value back to a row.
 */
#include "app/project/CompSettingsRules.h"

#include "app/state/NumberText.h"
#include "model/core/Json.h"

namespace kavren::compsheet {

namespace {

// The explicit length means the view needs no terminating zero.
QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::vector<MenuItem> itemsStandingForThemselves(const QStringList& labels) {
    std::vector<MenuItem> items;
    for (const QString& label : labels) items.push_back({label, label});
    return items;
}

}  // namespace

// This is a linear scan, so when two items share a value the first one wins.
int menuIndex(const std::vector<MenuItem>& items, const QString& value) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].value == value) return int(i);
    return -1;
}

QString title(bool isNew) { return isNew ? QStringLiteral("New Composition") : QStringLiteral("Composition Settings"); }

std::vector<MenuItem> tabMenu() {
    return itemsStandingForThemselves({QStringLiteral("Basic"), QStringLiteral("Advanced")});
}

bool showsAdvanced(const CompSettingsDraft& draft) { return draft.tab == QLatin1String("Advanced"); }

std::vector<MenuItem> presetMenu(const std::vector<CompPreset>& presets) {
    // "Custom" comes first, so preset i of the list sits at menu row i + 1.
    std::vector<MenuItem> items{{QStringLiteral("Custom"), QStringLiteral("custom")}};
    for (const CompPreset& preset : presets)
        items.push_back({QString::fromStdString(preset.name), QString::fromStdString(preset.id)});
    return items;
}

std::vector<MenuItem> frameRateMenu() {
    QStringList labels;
    // The rate labels appear in the catalogue's order, with "Custom" appended as the last row.
    for (const auto& rate : CompPresetCatalog::frameRates()) labels << fromView(rate.label);
    labels << QStringLiteral("Custom");
    return itemsStandingForThemselves(labels);
}

std::vector<MenuItem> resolutionMenu() {
    return itemsStandingForThemselves({QStringLiteral("Full"), QStringLiteral("Half"), QStringLiteral("Third"),
                                       QStringLiteral("Quarter"), QStringLiteral("Custom")});
}

std::vector<MenuItem> pixelAspectMenu() {
    QStringList labels;
    // The labels follow the order of `EnumTraits<PixelAspectChoice>::cases`, and `withPixelAspect`
    // indexes the same list. Row i of the picker is therefore case i.
    for (const auto& [choice, label] : json::EnumTraits<PixelAspectChoice>::cases) labels << fromView(label);
    return itemsStandingForThemselves(labels);
}

// The nearest choice, converted to its integer value, is used as the row shown.
int pixelAspectIndex(const CompSettingsDraft& draft) { return int(closestPixelAspect(draft.pixelAspect)); }

CompSettingsDraft withPixelAspect(CompSettingsDraft draft, int index) {
    const auto& cases = json::EnumTraits<PixelAspectChoice>::cases;
    // A negative index, such as -1 from a combo box with nothing chosen, or one past the last case
    // returns the draft unchanged.
    if (index < 0 || std::size_t(index) >= cases.size()) return draft;
    draft.pixelAspect = value(cases[std::size_t(index)].first);
    // The ratio no longer comes from a preset, so the preset is marked "custom".
    draft.presetID = QStringLiteral("custom");
    return draft;
}

std::vector<MenuItem> rendererMenu() { return itemsStandingForThemselves({QStringLiteral("Classic 3D")}); }

bool showsCustomRate(const CompSettingsDraft& draft) { return draft.fpsChoice == QLatin1String("Custom"); }

bool showsCustomResolution(const CompSettingsDraft& draft) { return draft.resolution == QLatin1String("Custom"); }

QString shown(const CompSettingsDraft& draft, TextField field) {
    switch (field) {
    case TextField::name: return draft.name;
    case TextField::customRate: return draft.customFPS;
    case TextField::customResolution: return draft.customResolution;
    case TextField::startTimecode: return draft.startTimecode;
    case TextField::duration: return draft.duration;
    // Zero decimals, so an angle of 180 shows as "180".
    case TextField::shutterAngle: return formatFixed(draft.shutterAngle, 0);
    case TextField::shutterPhase: return formatFixed(draft.shutterPhase, 0);
    case TextField::samples: return QString::number(draft.motionBlurSamples);
    }
    // This line is reached only for a value outside the enum's cases, and then the field shows
    // empty.
    return {};
}

CompSettingsDraft written(CompSettingsDraft draft, TextField field, const QString& text) {
    switch (field) {
    case TextField::name: draft.name = text; break;
    case TextField::customRate:
        // The text is always kept, but the rate changes only when the text reads as a number. For
        // example, "abc" is stored while the previous fps stays.
        draft.customFPS = text;
        if (const auto fps = readNumber(text)) draft.fps = *fps;
        break;
    case TextField::customResolution: draft.customResolution = text; break;
    case TextField::startTimecode: draft.startTimecode = text; break;
    case TextField::duration:
        draft.duration = text;
        draft.presetID = QStringLiteral("custom");
        break;
    // A text that does not read as a number, such as "x", leaves the previous angle in place.
    case TextField::shutterAngle: draft.shutterAngle = readNumber(text).value_or(draft.shutterAngle); break;
    case TextField::shutterPhase: draft.shutterPhase = readNumber(text).value_or(draft.shutterPhase); break;
    case TextField::samples: draft.motionBlurSamples = readInteger(text).value_or(draft.motionBlurSamples); break;
    }
    return draft;
}

bool shown(const CompSettingsDraft& draft, Toggle toggle) {
    switch (toggle) {
    case Toggle::dropFrame: return draft.dropFrame;
    case Toggle::preserveFrameRate: return draft.preserveFrameRate;
    case Toggle::preserveResolution: return draft.preserveResolution;
    }
    return false;
}

CompSettingsDraft written(CompSettingsDraft draft, Toggle toggle, bool on) {
    switch (toggle) {
    case Toggle::dropFrame: draft.dropFrame = on; break;
    case Toggle::preserveFrameRate: draft.preserveFrameRate = on; break;
    case Toggle::preserveResolution: draft.preserveResolution = on; break;
    }
    return draft;
}

const QStringList& anchors() {
    // The list is built once, on the first call. Its order fixes each cell's place in the 3 by 3
    // grid.
    static const QStringList names{
        QStringLiteral("Top Left"),    QStringLiteral("Top"),    QStringLiteral("Top Right"),
        QStringLiteral("Left"),        QStringLiteral("Center"), QStringLiteral("Right"),
        QStringLiteral("Bottom Left"), QStringLiteral("Bottom"), QStringLiteral("Bottom Right"),
    };
    return names;
}

bool anchorLit(const CompSettingsDraft& draft, const QString& anchor) { return draft.resizeAnchor == anchor; }

QString anchorHelp(const QString& anchor) {
    // "Top Left" gives "...anchored to the top left".
    return QStringLiteral("When the composition size changes, keep layers anchored to the ") + anchor.toLower();
}

}  // namespace kavren::compsheet
