#include "app/render/effects/CubeFile.h"

#include <filesystem>
#include <fstream>
#include <new>

namespace kavren {

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < n) {
        const unsigned c = at(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned lo = 0x80, hi = 0xBF;  // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        if (i + length > n) return false;
        if (at(i + 1) < lo || at(i + 1) > hi) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (at(i + k) < 0x80 || at(i + k) > 0xBF) return false;
        i += length;
    }
    return true;
}

std::optional<LUTCube> loadCubeFile(const std::string& path) {
    try {
        std::error_code error;
        const std::filesystem::path file(path);
        if (!std::filesystem::is_regular_file(file, error) || error) return std::nullopt;
        const auto size = std::filesystem::file_size(file, error);
        if (error || size > kMaxCubeFileBytes) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        // The file may grow between the size check and the read: read at most one byte past the
        // limit and refuse what does not fit.
        std::string text;
        char chunk[1 << 16];
        while (in && text.size() <= kMaxCubeFileBytes) {
            in.read(chunk, sizeof chunk);
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
        }
        if (in.bad() || text.size() > kMaxCubeFileBytes) return std::nullopt;
        std::string_view view = text;
        if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
        if (!isValidUtf8(view)) return std::nullopt;
        return parseCUBE(view);
    } catch (const std::exception&) {  // allocation failure: no table, as for any unreadable file
        return std::nullopt;
    }
}

}  // namespace kavren
