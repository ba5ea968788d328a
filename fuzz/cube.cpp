// Any text as a .cube file: a table or a refusal with its reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/engine/CubeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kavren::CubeRead read = kavren::readCUBE(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto& lut = read.table;
    if (lut && lut->data.size() != static_cast<std::size_t>(lut->dimension * lut->dimension * lut->dimension * 4))
        std::abort();
    // A table comes with no reason, a refusal always with one.
    if (lut.has_value() != read.error.reason.empty()) std::abort();
    return 0;
}
