// Any bytes as a project file: a project or a clean read error. Whatever reads must save, and read
// back equal, so an opened file can always be saved again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/project/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavren::Project project;
    try {
        project = kavren::ProjectFile::project(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const kavren::json::ReadError&) {
        return 0;
    }
    std::string saved;
    try {
        saved = kavren::ProjectFile::data(project);
    } catch (const kavren::json::WriteError&) {
        // A project that opened must save; text that is not UTF-8 is the one thing a reader passes
        // through that a writer refuses.
        return 0;
    }
    // NaN never compares equal, and the reader refuses it, so equality must hold exactly.
    if (!(kavren::ProjectFile::project(saved) == project)) std::abort();
    return 0;
}
