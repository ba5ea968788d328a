#pragma once

// The raster intake's scan for empty pixels built for AVX2 (internal to RasterIntake.cpp; only
// called when the processor has it): 32 pixels, two cache lines, per test.

#include <cstdint>

namespace kavren::pipeline::scan {

// From `from` up, the start of the first run of 32 pixels before `to` in which a word has a bit of
// `mask`; where fewer than 32 pixels are left, where they start.
int skipForwardAvx2(const std::uint8_t* row, int from, int to, std::uint32_t mask);
// From `to` down, the end of the last such run at or after `from`, or where fewer are left.
int skipBackAvx2(const std::uint8_t* row, int from, int to, std::uint32_t mask);

}  // namespace kavren::pipeline::scan
