#include "app/render/effects/CubeFile.h"

#include <filesystem>
#include <fstream>
#include <new>

namespace kavren {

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
        return parseCUBE(view);
    } catch (const std::exception&) {  // allocation failure: no table, as for any unreadable file
        return std::nullopt;
    }
}

}  // namespace kavren
