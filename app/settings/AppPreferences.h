#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/Json.h"
#include "model/core/Values.h"
#include "model/project/CompPreset.h"

namespace kavren {

// A colour of the preferences: sRGB channels 0–1 by use, `a` the opacity. Stored as {"r","g","b","a"},
// all four required.
struct StoredColor {
    double r = 0, g = 0, b = 0, a = 0;

    RGBA toRGBA() const { return {r, g, b, a}; }
    static StoredColor fromRGBA(const RGBA& c) { return {c.r, c.g, c.b, c.a}; }

    friend bool operator==(const StoredColor&, const StoredColor&) = default;
    static StoredColor fromJson(const Json& j);
    Json toJson() const;
};

// The pages of the preferences window, in the order shown.
enum class PrefPane {
    general,
    previews,
    display,
    importPane,
    output,
    grids,
    labels,
    cache,
    video,
    appearance,
    newProject,
    autoSave,
    memory,
    audio,
    type,
};

template <>
struct json::EnumTraits<PrefPane> {
    using P = PrefPane;
    static constexpr std::array<std::pair<PrefPane, std::string_view>, 15> cases{{
        {P::general, "general"},
        {P::previews, "previews"},
        {P::display, "display"},
        {P::importPane, "importPane"},
        {P::output, "output"},
        {P::grids, "grids"},
        {P::labels, "labels"},
        {P::cache, "cache"},
        {P::video, "video"},
        {P::appearance, "appearance"},
        {P::newProject, "newProject"},
        {P::autoSave, "autoSave"},
        {P::memory, "memory"},
        {P::audio, "audio"},
        {P::type, "type"},
    }};
};

// The page's heading, e.g. "Grids & Guides".
std::string_view title(PrefPane pane);

// The user's preferences: 48 settings, stored as one JSON object keyed by field name. Every key is
// written and every key is required on reading (no per-key fallback); unknown keys are ignored.
struct AppPreferences {
    std::int64_t undoLevels = 50;
    bool showToolTips = true;
    bool autoSaveEnabled = true;
    double autoSaveMinutes = 20;
    std::string autoSaveFolder;  // empty: the store puts the default autosave folder in its place
    bool createLayersAtCompositionStart = false;
    bool spatialInterpolationLinear = true;
    bool preserveConstantVertexCount = false;  // stored only
    double adaptiveResolution = 0.25;
    bool showCacheIndicators = true;
    double motionPathSeconds = 4;
    bool showRenderingProgress = true;
    bool hardwareAcceleratePanels = true;
    double stillDuration = 30;
    bool stillUsesCompLength = true;
    double sequenceFPS = 30;
    std::string unlabeledAlpha = "Guess";
    std::string overflowVolume;
    bool segmentMovies = false;
    std::int64_t segmentMegabytes = 0;
    bool showGrid = false;
    bool showGuides = false;
    bool showSafeMargins = false;
    double gridSpacingH = 80;
    double gridSpacingV = 80;
    double titleSafe = 80;
    double actionSafe = 90;
    StoredColor gridColor{0.35, 0.55, 0.75, 0.45};
    StoredColor guideColor{0.2, 0.85, 0.45, 0.8};
    StoredColor safeColor{0.95, 0.85, 0.35, 0.7};
    std::vector<std::string> labelNames = defaultLabelNames();
    std::vector<StoredColor> labelColors = defaultLabelColors();
    std::string cacheFolder;  // empty: the store puts the default cache folder in its place
    std::int64_t cacheSizeMB = 4096;
    std::string videoPreviewDevice = "None";
    double uiBrightness = 0.42;
    StoredColor highlight{0.93, 0.72, 0.28, 1};
    std::int64_t newProjectWidth = 1920;
    std::int64_t newProjectHeight = 1080;
    double newProjectFPS = 30;
    double newProjectDuration = 10;
    std::string newProjectTemplate = "HD 1080 30";
    std::vector<CompPreset> customCompPresets;
    double ramReserveGB = 3;
    std::string audioDevice = "System Default";
    std::int64_t audioSampleRate = 48000;
    std::string audioMapping = "Stereo";
    std::string textEngine = "Core Text";

    // The 16 label names and colours; label number n takes row n.
    static const std::vector<std::string>& defaultLabelNames();
    static const std::vector<StoredColor>& defaultLabelColors();

    // The 48 JSON keys in stored order.
    static const std::vector<std::string_view>& keys();

    friend bool operator==(const AppPreferences&, const AppPreferences&) = default;
    // Throws json::ReadError when any key is missing or of the wrong type.
    static AppPreferences fromJson(const Json& j);
    // Throws json::WriteError when a number is not finite.
    Json toJson() const;

    // Calls visit(key, field) for every field in stored order; the one list of the record's keys.
    template <class Self, class Visit>
    static void visitFields(Self& p, Visit&& visit);
};

template <class Self, class Visit>
void AppPreferences::visitFields(Self& p, Visit&& visit) {
    visit("undoLevels", p.undoLevels);
    visit("showToolTips", p.showToolTips);
    visit("autoSaveEnabled", p.autoSaveEnabled);
    visit("autoSaveMinutes", p.autoSaveMinutes);
    visit("autoSaveFolder", p.autoSaveFolder);
    visit("createLayersAtCompositionStart", p.createLayersAtCompositionStart);
    visit("spatialInterpolationLinear", p.spatialInterpolationLinear);
    visit("preserveConstantVertexCount", p.preserveConstantVertexCount);
    visit("adaptiveResolution", p.adaptiveResolution);
    visit("showCacheIndicators", p.showCacheIndicators);
    visit("motionPathSeconds", p.motionPathSeconds);
    visit("showRenderingProgress", p.showRenderingProgress);
    visit("hardwareAcceleratePanels", p.hardwareAcceleratePanels);
    visit("stillDuration", p.stillDuration);
    visit("stillUsesCompLength", p.stillUsesCompLength);
    visit("sequenceFPS", p.sequenceFPS);
    visit("unlabeledAlpha", p.unlabeledAlpha);
    visit("overflowVolume", p.overflowVolume);
    visit("segmentMovies", p.segmentMovies);
    visit("segmentMegabytes", p.segmentMegabytes);
    visit("showGrid", p.showGrid);
    visit("showGuides", p.showGuides);
    visit("showSafeMargins", p.showSafeMargins);
    visit("gridSpacingH", p.gridSpacingH);
    visit("gridSpacingV", p.gridSpacingV);
    visit("titleSafe", p.titleSafe);
    visit("actionSafe", p.actionSafe);
    visit("gridColor", p.gridColor);
    visit("guideColor", p.guideColor);
    visit("safeColor", p.safeColor);
    visit("labelNames", p.labelNames);
    visit("labelColors", p.labelColors);
    visit("cacheFolder", p.cacheFolder);
    visit("cacheSizeMB", p.cacheSizeMB);
    visit("videoPreviewDevice", p.videoPreviewDevice);
    visit("uiBrightness", p.uiBrightness);
    visit("highlight", p.highlight);
    visit("newProjectWidth", p.newProjectWidth);
    visit("newProjectHeight", p.newProjectHeight);
    visit("newProjectFPS", p.newProjectFPS);
    visit("newProjectDuration", p.newProjectDuration);
    visit("newProjectTemplate", p.newProjectTemplate);
    visit("customCompPresets", p.customCompPresets);
    visit("ramReserveGB", p.ramReserveGB);
    visit("audioDevice", p.audioDevice);
    visit("audioSampleRate", p.audioSampleRate);
    visit("audioMapping", p.audioMapping);
    visit("textEngine", p.textEngine);
}

}  // namespace kavren
