#pragma once

#include <optional>
#include <string_view>

#include "model/project/TextContent.h"

namespace kavren {

struct RasterSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const RasterSize&, const RasterSize&) = default;
};

// The pixel size of a text layer's raster, which puts an unanimated text anchor at its centre.
// An estimate from the font size, the tracking and the longest line's count of user-perceived
// characters, so it is the same on every machine whatever fonts are installed:
//   width  = size + chars × size × 0.62 + max(chars − 1, 0) × |tracking| + 480
//   height = size + lines × size × 1.35 + 480
// each at least 64. Lines are split at every line feed (an empty text is one empty line). No
// content gives 400 × 200. A non-finite result (from a NaN or infinite size or tracking) gives 64.
RasterSize textRasterSize(const std::optional<TextContent>& content);
RasterSize textRasterSize(const TextContent& content);

// User-perceived characters (extended grapheme clusters) in UTF-8 text; invalid bytes count
// one each.
std::size_t graphemeCount(std::string_view utf8);

}  // namespace kavren
