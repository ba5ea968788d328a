#pragma once

// The 8-bit sRGB encoder's table (internal to Srgb.cpp and its AVX2 and AVX-512 builds): the float's exponent
// and top 7 mantissa bits pick a bucket, which holds the code at its start and the value, inside
// it, from which the code is one higher (+∞ when none is). The curve rises less than one code over
// 1/128 of an octave, so one comparison settles the code, without a branch. Every linear value
// below 2^-13 encodes to 0.

#include <cstdint>

namespace kavren::img::srgb {

constexpr float kSmallest = 0x1p-13f;
constexpr std::uint32_t kSmallestBits = 0x39000000u;  // the bits of kSmallest
constexpr int kMantissaShift = 23 - 7;
constexpr int kBuckets = 13 * 128 + 1;

struct Bucket {
    float step;
    std::uint32_t code;
};

// Encodes the pixels of `px` (premultiplied linear RGBA) as b, g, r, a bytes to `out`, eight at a
// time, for as long as all eight are opaque (alpha ≥ 1); returns how many it did (a multiple of 8,
// at most n). Built for AVX2; only called when the processor has it.
int encodeOpaqueRunAvx2(const Bucket* buckets, const float* px, std::uint8_t* out, int n);
// The same sixteen at a time, built for AVX-512F; only called when the processor has it.
int encodeOpaqueRunAvx512(const Bucket* buckets, const float* px, std::uint8_t* out, int n);

}  // namespace kavren::img::srgb
