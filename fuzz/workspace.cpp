// Any bytes as the stored workspace library: reading either fails with its read error or gives a
// library, and a library that reads is written and read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/core/Json.h"
#include "model/workspace/WorkspaceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kavren::WorkspaceLibrary library;
    try {
        library = kavren::workspaceFile::read(text);
    } catch (const kavren::json::ReadError&) {
        return 0;
    }
    std::string written;
    try {
        written = kavren::workspaceFile::write(library);
    } catch (const kavren::json::WriteError&) {
        return 0;  // a number no reader could read back: nothing is written
    }
    if (!(kavren::workspaceFile::read(written) == library)) std::abort();
    return 0;
}
