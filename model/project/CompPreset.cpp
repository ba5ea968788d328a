/*
 * Reads and writes composition presets, lists the standard frame rates, builds the built-in
 * presets and maps pixel-aspect choices to ratios. builtIn crosses every frame rate with two HD
 * sizes and then appends fixed sizes. closestPixelAspect scans the choices through value.
 */
#include "model/project/CompPreset.h"

#include <cmath>

namespace kavren {

CompPreset CompPreset::fromJson(const Json& j) {
    CompPreset p;
    p.id = json::required<std::string>(j, "id");
    p.name = json::required<std::string>(j, "name");
    p.width = json::required<std::int64_t>(j, "width");
    p.height = json::required<std::int64_t>(j, "height");
    p.fps = json::required<double>(j, "fps");
    p.pixelAspect = json::required<double>(j, "pixelAspect");
    p.duration = json::required<double>(j, "duration");
    return p;
}

void CompPreset::write(json::Writer& out) const {
    json::put(out, "duration", duration);
    json::put(out, "fps", fps);
    json::put(out, "height", height);
    json::put(out, "id", id);
    json::put(out, "name", name);
    json::put(out, "pixelAspect", pixelAspect);
    json::put(out, "width", width);
}

const std::vector<CompPresetCatalog::FrameRate>& CompPresetCatalog::frameRates() {
    // A function-local static: it is built once on the first call, with initialisation the
    // language makes safe across threads, and then handed out by reference.
    static const std::vector<FrameRate> rates{
        {"23.976", 24000.0 / 1001}, {"24", 24}, {"25", 25}, {"29.97", 30000.0 / 1001}, {"30", 30}, {"50", 50},
        {"59.94", 60000.0 / 1001},  {"60", 60},
    };
    return rates;
}

std::vector<CompPreset> CompPresetCatalog::builtIn() {
    std::vector<CompPreset> out;
    // Eight rates times two sizes gives 16 presets, and the nine fixed ones below bring the total
    // to 25.
    for (const auto& [label, fps] : frameRates()) {
        const std::string l(label);
        // For the 23.976 rate this yields the ids "hd720-23.976" and "hd1080-23.976", both with
        // pixel aspect 1 and duration 10.
        out.push_back({"hd720-" + l, "HD 720 " + l, 1280, 720, fps, 1, 10});
        out.push_back({"hd1080-" + l, "HD 1080 " + l, 1920, 1080, fps, 1, 10});
    }
    const std::vector<CompPreset> fixed{
        {"uhd4k", "UHD 4K 3840\u00D72160", 3840, 2160, 24, 1, 10},
        {"dci4k", "DCI 4K 4096\u00D72160", 4096, 2160, 24, 1, 10},
        {"6k", "6K 6144\u00D73456", 6144, 3456, 24, 1, 10},
        {"8k", "8K 7680\u00D74320", 7680, 4320, 24, 1, 10},
        {"social", "Social 1080\u00D71080", 1080, 1080, 30, 1, 10},
        {"vertical", "Vertical 1080\u00D71920", 1080, 1920, 30, 1, 10},
        {"fourfive", "4:5 1080\u00D71350", 1080, 1350, 30, 1, 10},
        {"ntsc", "NTSC D1 720\u00D7486", 720, 486, 30000.0 / 1001, 0.91, 10},
        {"pal", "PAL D1 720\u00D7576", 720, 576, 25, 1.09, 10},
    };
    out.insert(out.end(), fixed.begin(), fixed.end());
    return out;
}

double value(PixelAspectChoice choice) {
    switch (choice) {
    case PixelAspectChoice::square: return 1.0;
    case PixelAspectChoice::ntsc: return 0.91;
    case PixelAspectChoice::ntscWide: return 1.21;
    case PixelAspectChoice::pal: return 1.09;
    case PixelAspectChoice::palWide: return 1.46;
    case PixelAspectChoice::anamorphic: return 2.0;
    case PixelAspectChoice::hdv: return 1.33;
    case PixelAspectChoice::dvcpro: return 1.5;
    }
    // Reached only for a value outside the listed enumerators, and it answers square pixels.
    return 1.0;
}

PixelAspectChoice closestPixelAspect(double ratio) {
    const auto cases = json::allCases<PixelAspectChoice>();
    PixelAspectChoice best = cases.front();
    for (std::size_t i = 1; i < cases.size(); ++i)
        if (std::fabs(value(best) - ratio) > std::fabs(value(cases[i]) - ratio)) best = cases[i];
    return best;
}

}  // namespace kavren
