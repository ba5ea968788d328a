#pragma once

// Small texts the file writers share in their error messages.

#include <filesystem>
#include <string>
#include <system_error>

namespace kavren::media {

inline bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// A path between typographic quotes, as the messages show it.
inline std::string inQuotes(const std::string& path) { return "“" + path + "”"; }
inline std::string inQuotes(const std::filesystem::path& path) { return inQuotes(path.string()); }

inline std::string errnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

}  // namespace kavren::media
