/*
 * Reads a .cube file from disk and hands its text to readCUBE. The path is first checked with
 * std::filesystem (missing, folder, unreadable status, not a regular file, over
 * kMaxCubeFileBytes), then the file is read in 64 KiB chunks and a leading UTF-8 byte-order mark
 * is dropped. Every failure, including exceptions, becomes a CubeRead with no table and a reason,
 * built by refused; loadCubeFile keeps only the table.
 */
#include "app/render/effects/CubeFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace kavren {

namespace {

CubeRead refused(std::string reason) { return {std::nullopt, CubeError{std::move(reason), 0}}; }

// With the 128 MiB limit, the shift by 20 gives 128, so the message says "larger than 128 MB".
std::string tooLarge() { return "the file is larger than " + std::to_string(kMaxCubeFileBytes >> 20) + " MB"; }

}  // namespace

CubeRead readCubeFile(const std::string& path) {
    try {
        std::error_code error;
        const std::filesystem::path file(path);
        const auto status = std::filesystem::status(file, error);
        // The type is tested before the error code, so a path that does not exist is reported as
        // missing rather than as a failed look.
        if (status.type() == std::filesystem::file_type::not_found || path.empty())
            return refused("the file is missing");
        if (status.type() == std::filesystem::file_type::directory) return refused("it is a folder");
        if (error) return refused("the file cannot be looked at (" + error.message() + ")");
        if (status.type() != std::filesystem::file_type::regular) return refused("it is not a regular file");
        const auto size = std::filesystem::file_size(file, error);
        if (error) return refused("the file cannot be looked at (" + error.message() + ")");
        if (size > kMaxCubeFileBytes) return refused(tooLarge());
        // Cleared so that any errno seen after a failed open comes from that open; when it stays 0
        // the plain message is used.
        errno = 0;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            const int why = errno;
            return refused(why ? "the file cannot be read (" + std::generic_category().message(why) + ")"
                               : "the file cannot be read");
        }
        // The file may grow between the size check and the read: read at most one byte past the
        // limit and refuse what does not fit.
        std::string text;
        char chunk[1 << 16];
        // Stops once the text passes the limit, so at most one chunk beyond it is ever held.
        while (in && text.size() <= kMaxCubeFileBytes) {
            in.read(chunk, sizeof chunk);
            // The last, short read sets the fail state but still reports its bytes through gcount,
            // so they are kept before the loop ends.
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
        }
        // Only bad() counts as an error here, since reaching the end of the file also sets the
        // fail state.
        if (in.bad()) return refused("the file cannot be read");
        if (text.size() > kMaxCubeFileBytes) return refused(tooLarge());
        std::string_view view = text;
        if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
        return readCUBE(view);
    } catch (const std::bad_alloc&) {
        return refused("the file is too large to read into memory");
    } catch (const std::exception&) {
        return refused("the file cannot be read");
    }
}

std::optional<LUTCube> loadCubeFile(const std::string& path) { return readCubeFile(path).table; }

}  // namespace kavren
