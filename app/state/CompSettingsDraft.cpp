/*
 * Converts between a composition and the texts its settings sheet edits. The constructor fills a
 * draft from a composition, previewScale reads the resolution choice back into a scale, and apply
 * writes the settings other than size, rate and duration onto a composition. The namedScales table
 * serves both directions, so a scale recognised when the draft is made maps back to that table
 * entry's exact value. Frame rates are matched against the preset catalog's rates within 0.02.
 */
#include "app/state/CompSettingsDraft.h"

#include <algorithm>
#include <cmath>

#include "app/state/NumberText.h"
#include "app/state/TimecodeEntry.h"
#include "model/project/CompPreset.h"
#include "model/scene/Lens.h"

namespace kavren {

namespace {

// The resolution names a preview scale is recognised as, tested in this order.
struct NamedScale {
    const char* name;
    double scale;
    double tolerance;
};
// The match ranges do not overlap: Full 0.99–1.01, Half 0.48–0.52, Third about 0.313–0.353,
// Quarter 0.23–0.27.
constexpr NamedScale namedScales[] = {
    {"Full", 1.0, 0.01},
    {"Half", 0.5, 0.02},
    {"Third", 1.0 / 3.0, 0.02},
    {"Quarter", 0.25, 0.02},
};

}  // namespace

QString CompSettingsDraft::frameRateLabel(double fps) {
    // The first catalog rate within 0.02 wins; a rate farther than that from every entry gets
    // Custom.
    for (const auto& rate : CompPresetCatalog::frameRates())
        if (std::abs(rate.value - fps) < 0.02)
            return QString::fromUtf8(rate.label.data(), qsizetype(rate.label.size()));
    return QStringLiteral("Custom");
}

CompSettingsDraft::CompSettingsDraft(const Composition& comp)
    : name(QString::fromStdString(comp.name)),
      width(QString::number(comp.width)),
      height(QString::number(comp.height)),
      aspect(double(comp.width) / double(std::max<std::int64_t>(comp.height, 1))),
      pixelAspect(comp.pixelAspect),
      fps(comp.fps),
      fpsChoice(frameRateLabel(comp.fps)),
      customFPS(formatFixed(comp.fps, 3)),
      dropFrame(comp.dropFrame),
      startTimecode(QString::fromStdString(timecodeString(0, comp.fps, comp.dropFrame, comp.startTimecode))),
      duration(formatFixed(comp.duration, 2)),
      background(comp.background),
      resizeAnchor(QString::fromStdString(comp.resizeAnchor)),
      shutterAngle(comp.shutterAngle),
      shutterPhase(comp.shutterPhase),
      motionBlurSamples(comp.motionBlurSamples),
      preserveFrameRate(comp.preserveFrameRate),
      preserveResolution(comp.preserveResolution),
      rendererName(QString::fromStdString(comp.rendererName)),
      folderID(comp.folderID) {
    // Custom is the default, and a named match below replaces it. Example: a preview scale of 0.4
    // matches nothing and keeps Custom with 40 %, while 0.51 lies within Half's 0.02 and gives
    // Half with the custom percent reset to 100.
    resolution = QStringLiteral("Custom");
    customResolution = formatFixed(comp.previewScale * 100, 0);
    for (const NamedScale& named : namedScales) {
        if (std::abs(comp.previewScale - named.scale) < named.tolerance) {
            resolution = QString::fromLatin1(named.name);
            customResolution = QStringLiteral("100");
            break;
        }
    }
}

void CompSettingsDraft::apply(Composition& comp) const {
    comp.pixelAspect = pixelAspect;
    comp.dropFrame = dropFrame;
    comp.previewScale = previewScale();
    comp.startTimecode = parseTimecode(startTimecode, fps);
    comp.shutterAngle = shutterAngle;
    comp.shutterPhase = shutterPhase;
    // Fewer than 2 samples are raised to 2.
    comp.motionBlurSamples = std::max<std::int64_t>(motionBlurSamples, 2);
    comp.preserveFrameRate = preserveFrameRate;
    comp.preserveResolution = preserveResolution;
    comp.rendererName = rendererName.toStdString();
    comp.resizeAnchor = resizeAnchor.toStdString();
    comp.background = background;
}

double CompSettingsDraft::previewScale() const {
    if (resolution == QLatin1String("Custom")) {
        const auto percent = readNumber(customResolution);
        // Example: 150 gives 1.0, 2 gives 0.05, and unreadable text gives full scale.
        return percent ? std::clamp(*percent / 100, 0.05, 1.0) : 1.0;
    }
    for (const NamedScale& named : namedScales)
        if (resolution == QLatin1String(named.name)) return named.scale;
    return 1.0;
}

}  // namespace kavren
