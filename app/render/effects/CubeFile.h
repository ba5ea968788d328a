#pragma once

// Loading a .cube file from disk for the renderer's table cache.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/engine/CubeReader.h"

namespace kavren {

// Files larger than this are refused unread. A 129³ table, larger than any in common use, takes
// about 70 MB of text.
inline constexpr std::uintmax_t kMaxCubeFileBytes = std::uintmax_t{128} << 20;

// The table in the .cube file at `path`, or nothing when the path is not a readable regular file,
// is larger than kMaxCubeFileBytes, is not valid UTF-8 (a leading byte-order mark is allowed), or
// does not parse (parseCUBE). Never throws; reads the file once.
std::optional<LUTCube> loadCubeFile(const std::string& path);

// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace kavren
