// Any text as a .cube file: a table or a refusal, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/engine/CubeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lut = kavren::parseCUBE(std::string_view(reinterpret_cast<const char*>(data), size));
    if (lut && lut->data.size() != static_cast<std::size_t>(lut->dimension * lut->dimension * lut->dimension * 4))
        std::abort();
    return 0;
}
