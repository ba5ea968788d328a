#pragma once

// Loading a .cube file from disk for the renderer's table cache.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/engine/CubeReader.h"

namespace kavren {

// Files larger than this are refused unread. A 129³ table, larger than any in common use, takes
// about 70 MB of text.
inline constexpr std::uintmax_t kMaxCubeFileBytes = std::uintmax_t{128} << 20;

// The table in the .cube file at `path`, or nothing when the path is not a readable regular file,
// is larger than kMaxCubeFileBytes, or does not parse (parseCUBE, after a leading UTF-8 byte-order
// mark). Never throws; reads the file once.
std::optional<LUTCube> loadCubeFile(const std::string& path);

}  // namespace kavren
