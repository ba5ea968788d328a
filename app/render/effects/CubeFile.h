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

// The table in the .cube file at `path`, or why there is none: the path is not a readable regular
// file (missing, a folder, a device, no permission), the file is larger than kMaxCubeFileBytes, or
// its text does not parse (readCUBE, after a leading UTF-8 byte-order mark, with its line). Never
// throws; reads the file once.
CubeRead readCubeFile(const std::string& path);
// The table alone.
std::optional<LUTCube> loadCubeFile(const std::string& path);

}  // namespace kavren
