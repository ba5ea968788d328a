#include "app/render/raster/FontFamilies.h"

#include <fontconfig/fontconfig.h>

#include "FontFamiliesConf.h"

namespace kavren::Raster {

bool loadFontFamilies() {
    // A function-local static: initialised once even when renderers on several threads ask at once.
    static const bool loaded = [] {
        if (!FcInit()) return false;
        const auto* rules = reinterpret_cast<const FcChar8*>(kFontFamiliesConf);
        return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), rules, FcTrue) == FcTrue;
    }();
    return loaded;
}

}  // namespace kavren::Raster
