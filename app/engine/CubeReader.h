#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavren {

// The input range a table covers on each axis (red, green, blue): a channel at `min` looks up the
// first entry of its axis, at `max` the last, and values outside are held to the range.
struct CubeDomain {
    std::array<float, 3> min{0, 0, 0};
    std::array<float, 3> max{1, 1, 1};

    // Finite on every axis, with max − min finite, above zero and with a finite reciprocal.
    bool isUsable() const;
    friend bool operator==(const CubeDomain&, const CubeDomain&) = default;
};

// A parsed 3D colour table: dimension³ entries of (r, g, b, a) floats, red index fastest, then
// green, then blue. Entries read from a file have alpha 1.
struct LUTCube {
    std::int64_t dimension = 0;
    std::vector<float> data;
    CubeDomain domain;  // 0 to 1 on every axis unless the file says otherwise
};

// Why a text or a file gives no table: a short clause for the user ("LUT_3D_SIZE must be at least
// 2, not 1") and the line it is about.
struct CubeError {
    std::string reason;
    std::size_t line = 0;  // counting from 1 as a text editor does; 0 when no one line is to blame

    // "<reason> (line N)", or the reason alone.
    std::string text() const;
    friend bool operator==(const CubeError&, const CubeError&) = default;
};

// A table, or why there is none.
struct CubeRead {
    std::optional<LUTCube> table;
    CubeError error;  // empty when there is a table
};

// Reads the text of a .cube file. No table when it is not an acceptable 3D table: no size or a size
// below 2, a 1D table, a number of data lines other than dimension³, a DOMAIN_MIN or DOMAIN_MAX
// line without three finite numbers, a LUT_3D_INPUT_RANGE line without two (its minimum and
// maximum, for all three channels), or a domain that is not usable (a later line replaces an
// earlier one, a range line both ends of every channel), or bytes that are not UTF-8 anywhere but in a TITLE line or
// after a "#" (comments carry no data, and many are written in Latin-1). A data line whose first three numbers do not
// all convert to finite floats is not a data line. Memory grows with the data lines the text holds, never with the size
// it announces. Never throws.
//
// The error names the first rule the text breaks, with its line. Lines no rule reads are skipped
// while the table adds up, and named only when it does not: the first line that begins like a
// data line but is not one when the count is wrong, the first line that is neither a keyword nor
// data when there is no size line at all.
CubeRead readCUBE(std::string_view text);
// The table alone.
std::optional<LUTCube> parseCUBE(std::string_view text);

}  // namespace kavren
