#pragma once

// The 8-bit sRGB decoder's table (internal to SrgbDecode.cpp and its AVX2 build). Every output
// float of an 8-bit pixel depends on one colour byte and the alpha byte only, so one table of
// 256 × 256 colour entries, indexed alpha · 256 + byte, followed by 256 alpha entries, gives
// every output by a single load, with the very bits of the per-pixel formula it was built from.

#include <cstdint>

namespace kavren::img::srgb {

constexpr int kAlphaEntries = 256 * 256;             // index of the first alpha entry
constexpr int kDecodeEntries = kAlphaEntries + 256;  // the table's length

// The sRGB curve in double, extended to all reals by mirroring about 0 (Srgb.cpp).
double decodeCurve(double v);

// The table for straight alpha, or for premultiplied (and opaque) pictures.
const float* decodeTable(bool straight);

// Decodes n pixels (four bytes each, alpha last) of `src` to linear premultiplied r, g, b, a
// floats in `dst` through `table`. `swapRB` reads b, g, r byte order; `opaque` takes every alpha
// byte as 255. The baseline build, and the same built for AVX2, only called when the processor has it.
void decodeRunBaseline(const float* table, const std::uint8_t* src, float* dst, int n, bool swapRB, bool opaque);
void decodeRunAvx2(const float* table, const std::uint8_t* src, float* dst, int n, bool swapRB, bool opaque);

}  // namespace kavren::img::srgb
