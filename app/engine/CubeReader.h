#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kavren {

// A parsed 3D colour table: dimension³ entries of (r, g, b, a) floats, red index fastest, then
// green, then blue. Entries read from a file have alpha 1.
struct LUTCube {
    std::int64_t dimension = 0;
    std::vector<float> data;
};

// Reads the text of a .cube file. Absent when it is not an acceptable 3D table: no size or a size
// below 2, a 1D table, or a number of data lines other than dimension³. A data line whose first
// three numbers do not all convert to finite floats is not a data line. Memory grows with the data
// lines the text holds, never with the size it announces. Never throws.
std::optional<LUTCube> parseCUBE(std::string_view text);

}  // namespace kavren
