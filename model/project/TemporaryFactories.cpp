// Interim definitions of the factories that precompose and the source size need, until the full
// set of layer factories lands; only what those callers use is here.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include "model/project/LayerFactories.h"

namespace kavren {

namespace {

// User-perceived characters; should ICU refuse the text, every byte counts as one.
std::int64_t characterCount(std::string_view line) {
    if (line.empty()) return 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    icu::LocalUTextPointer utext(utext_openUTF8(nullptr, line.data(), static_cast<int64_t>(line.size()), &status));
    if (U_FAILURE(status) || !it) return static_cast<std::int64_t>(line.size());
    it->setText(utext.getAlias(), status);
    if (U_FAILURE(status)) return static_cast<std::int64_t>(line.size());
    std::int64_t count = 0;
    it->first();
    while (it->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

}  // namespace

Layer LayerFactory::precomp(std::string name, const Composition& comp, const Uuid& sourceID) {
    Layer layer(std::move(name), LayerKind::precomp, comp.width, comp.height, comp.duration);
    layer.precompID = sourceID;
    return layer;
}

PixelSize textRasterSize(const std::optional<TextContent>& text) {
    if (!text) return {400, 200};
    std::int64_t lines = 0;
    std::int64_t chars = 0;
    std::string_view rest = text->string;
    while (true) {
        const auto cut = rest.find('\n');
        chars = std::max(chars, characterCount(rest.substr(0, cut)));
        ++lines;
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    const double size = text->fontSize;
    const double c = static_cast<double>(chars);
    const double width = size + (c * size * 0.62 + std::max(c - 1, 0.0) * std::fabs(text->tracking)) + 480;
    const double height = size + static_cast<double>(lines) * size * 1.35 + 480;
    return {std::max(width, 64.0), std::max(height, 64.0)};
}

}  // namespace kavren
