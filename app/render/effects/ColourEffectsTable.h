#pragma once

// 3D colour tables, built from a per-colour function or read from a .cube file, and applied to an
// image by trilinear lookup: the one table engine behind the levels and LUT effects.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "app/engine/CubeReader.h"
#include "app/engine/Image.h"

namespace kavren::fx {

// size³ entries of (r, g, b, a), each premultiplied by its own alpha; the red index varies fastest,
// then green, then blue; grid value i of an axis is i / (size − 1).
struct ColourTable {
    int size = 0;
    std::vector<float> data;
};

// Sizes beyond this are refused (a 256³ table already holds a quarter of a gigabyte of floats).
inline constexpr std::int64_t kMaxTableSize = 256;

// The table of f(r, g, b) → {r, g, b, a}, all in 32-bit floats, built with blue outermost and red
// innermost. Sizes below 2 give an empty table.
template <class F>
ColourTable buildColourTable(int size, F&& f) {
    ColourTable t;
    if (size < 2 || size > kMaxTableSize) return t;
    t.size = size;
    t.data.reserve(std::size_t(size) * std::size_t(size) * std::size_t(size) * 4);
    const float step = 1.0f / float(size - 1);
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r) {
                const std::array<float, 4> e = f(float(r) * step, float(g) * step, float(b) * step);
                t.data.insert(t.data.end(), e.begin(), e.end());
            }
    return t;
}

// Each channel of a pixel's unpremultiplied colour is taken from the domain to [0, 1] (min → 0,
// max → 1), clamped there (NaN counts as 0), and looked up between the eight nearest entries
// (trilinearly); the entry, already premultiplied by its own alpha, is scaled by the pixel's alpha.
// Transparent pixels stay transparent. A size below 2 or above kMaxTableSize, data that is not
// size³ × 4 floats, or a domain that is not usable leaves the image unchanged (the same image).
img::Image applyColourTable(const img::Image& image, std::int64_t size, std::span<const float> data,
                            const CubeDomain& domain = {});
inline img::Image applyColourTable(const img::Image& image, const ColourTable& table) {
    return applyColourTable(image, table.size, table.data);
}

// One premultiplied pixel through the table, by the plain formula the row kernel must match.
img::Pixel lookupColourTableReference(const img::Pixel& p, std::int64_t size, std::span<const float> data,
                                      const CubeDomain& domain = {});

}  // namespace kavren::fx
