#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/Json.h"

namespace kavren {

// A named size, rate, pixel aspect and duration that a composition can take its settings from.
// Presets are never stored in a project; custom ones live in the preferences.
struct CompPreset {
    std::string id;
    std::string name;
    std::int64_t width = 0;
    std::int64_t height = 0;
    double fps = 0;
    double pixelAspect = 1;
    double duration = 0;

    friend bool operator==(const CompPreset&, const CompPreset&) = default;
    static CompPreset fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

namespace CompPresetCatalog {

struct FrameRate {
    std::string_view label;
    double value;
};

// The standard rates, in menu order; 23.976, 29.97 and 59.94 are the exact NTSC ratios.
const std::vector<FrameRate>& frameRates();
// The 25 built-in presets, built afresh on each call.
std::vector<CompPreset> builtIn();

}  // namespace CompPresetCatalog

enum class PixelAspectChoice { square, ntsc, ntscWide, pal, palWide, anamorphic, hdv, dvcpro };

template <>
struct json::EnumTraits<PixelAspectChoice> {
    // The raw values are display labels; compositions store the ratio, not these texts.
    static constexpr std::array<std::pair<PixelAspectChoice, std::string_view>, 8> cases{{
        {PixelAspectChoice::square, "Square Pixels"},
        {PixelAspectChoice::ntsc, "D1/DV NTSC (0.91)"},
        {PixelAspectChoice::ntscWide, "D1/DV NTSC Widescreen (1.21)"},
        {PixelAspectChoice::pal, "D1/DV PAL (1.09)"},
        {PixelAspectChoice::palWide, "D1/DV PAL Widescreen (1.46)"},
        {PixelAspectChoice::anamorphic, "Anamorphic 2:1"},
        {PixelAspectChoice::hdv, "HDV 1080 (1.33)"},
        {PixelAspectChoice::dvcpro, "DVCPRO HD (1.5)"},
    }};
};

double value(PixelAspectChoice choice);
// The nearest named ratio; ties and NaN go to the earliest case.
PixelAspectChoice closestPixelAspect(double ratio);

}  // namespace kavren
