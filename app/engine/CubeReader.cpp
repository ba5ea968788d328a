#include "app/engine/CubeReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "app/engine/Utf8.h"

namespace kavren {

namespace {

// Length of the line break starting at text[i] (LF, VT, FF, CR, CR LF, NEL, LS, PS), or 0.
std::size_t breakAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned c = byte(i);
    if (c == '\r') return byte(i + 1) == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f') return 1;
    if (c == 0xC2 && byte(i + 1) == 0x85) return 2;
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) return 3;
    return 0;
}

// Calls visit(line, number) for every non-empty line in order, without keeping the lines; stops
// early when visit returns false. Returns false when stopped. Lines count from 1, one per break,
// the empty ones too, as a text editor shows them.
template <class Visit>
bool forEachLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0, i = 0, number = 1;
    while (i < text.size()) {
        const std::size_t length = breakAt(text, i);
        if (!length) {
            ++i;
            continue;
        }
        if (i > start && !visit(text.substr(start, i - start), number)) return false;
        i += length;
        start = i;
        ++number;
    }
    return start >= text.size() || visit(text.substr(start), number);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Length of the white-space character at s[i] for splitting data lines: space, tab and the Unicode
// spaces in UTF-8 (no-break, ogham, en quad to hair space, narrow no-break, medium mathematical,
// ideographic); 0 for anything else. Line breaks never reach here.
std::size_t whiteAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = byte(i);
    if (c == ' ' || c == '\t') return 1;
    if (c == 0xC2 && byte(i + 1) == 0xA0) return 2;
    if (c == 0xE1 && byte(i + 1) == 0x9A && byte(i + 2) == 0x80) return 3;
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) <= 0x8A || byte(i + 2) == 0xAF) && byte(i + 2) >= 0x80)
        return 3;
    if (c == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) return 3;
    if (c == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) return 3;
    return 0;
}

// The first `count` pieces of a data line split at runs of white space; returns how many it found.
std::size_t firstPieces(std::string_view s, std::string_view* pieces, std::size_t count) {
    std::size_t found = 0, i = 0;
    while (i < s.size() && found < count) {
        while (i < s.size()) {
            const std::size_t w = whiteAt(s, i);
            if (!w) break;
            i += w;
        }
        const std::size_t begin = i;
        while (i < s.size() && !whiteAt(s, i)) ++i;
        if (i > begin) pieces[found++] = s.substr(begin, i - begin);
    }
    return found;
}

// The last piece of a size line split at spaces only (a tab does not separate here).
std::string_view lastSpacePiece(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    const std::size_t space = s.rfind(' ');
    return space == std::string_view::npos ? s : s.substr(space + 1);
}

std::string_view withoutPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

std::optional<std::int64_t> parseInteger(std::string_view s) {
    s = withoutPlus(s);
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Whether a decimal number that no binary float can hold is too small (it underflows to zero)
// rather than too large: its exponent is negative, or it has no exponent and no non-zero digit
// before the point.
bool underflows(std::string_view s) {
    const std::size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos) return e + 1 < s.size() && s[e + 1] == '-';
    for (const char c : s) {
        if (c == '.') break;
        if (c >= '1' && c <= '9') return false;
    }
    return true;
}

// Locale-independent decimal (sign, point, exponent), with nothing trailing. A value that is not
// finite (inf, nan, or too large for a float) does not convert: one such entry would spread through
// every pixel that reads it. Values too small for a float read as zero.
std::optional<float> parseFloat(std::string_view s) {
    s = withoutPlus(s);
    if (s.empty()) return std::nullopt;
    float v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (end != s.data() + s.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        double d = 0;
        const auto wide = std::from_chars(s.data(), s.data() + s.size(), d);
        if (wide.ec == std::errc::result_out_of_range) {
            if (!underflows(s)) return std::nullopt;
            return s.front() == '-' ? -0.0f : 0.0f;
        }
        v = static_cast<float>(d);
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Whether a piece is written as a number (what the float reader accepts, in full) though no finite
// float holds it: "nan", "inf", 1e39.
bool notFinite(std::string_view s) {
    s = withoutPlus(s);
    double d = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), d);
    return end == s.data() + s.size() && !s.empty() &&
           (error == std::errc::result_out_of_range || error == std::errc());
}

// Whether a piece begins as a number would: the float reader takes something from its start.
bool beginsLikeNumber(std::string_view s) {
    s = withoutPlus(s);
    double d = 0;
    return std::from_chars(s.data(), s.data() + s.size(), d).ptr != s.data();
}

// Three numbers from the pieces of a line after the first `skip` (0 or 1), or nothing when there are
// fewer or one does not convert.
std::optional<std::array<float, 3>> threeNumbers(std::string_view line, std::size_t skip) {
    std::string_view pieces[4];
    if (firstPieces(line, pieces, skip + 3) < skip + 3) return std::nullopt;
    const auto r = parseFloat(pieces[skip]), g = parseFloat(pieces[skip + 1]), b = parseFloat(pieces[skip + 2]);
    if (!r || !g || !b) return std::nullopt;
    return std::array<float, 3>{*r, *g, *b};
}

// The entry of a data line, or nothing when the line is not one.
std::optional<std::array<float, 3>> dataEntry(std::string_view line) { return threeNumbers(line, 0); }

// The three numbers after the keyword of a DOMAIN_MIN or DOMAIN_MAX line.
std::optional<std::array<float, 3>> domainValues(std::string_view line) { return threeNumbers(line, 1); }

// The two numbers after the keyword of a LUT_3D_INPUT_RANGE line: the minimum and the maximum,
// the same on every channel.
std::optional<std::array<float, 2>> rangeValues(std::string_view line) {
    std::string_view pieces[3];
    if (firstPieces(line, pieces, 3) < 3) return std::nullopt;
    const auto min = parseFloat(pieces[1]), max = parseFloat(pieces[2]);
    if (!min || !max) return std::nullopt;
    return std::array<float, 2>{*min, *max};
}

// Comments and titles carry no data, so their bytes may be in any encoding; a data or keyword
// line must be UTF-8 up to a trailing comment.
bool encodingAccepted(std::string_view line) {
    if (line.starts_with("TITLE")) return true;
    return isValidUtf8(line.substr(0, line.find('#')));
}

enum class LineKind { skip, size, oneD, domainMin, domainMax, inputRange, data };

LineKind classify(std::string_view line) {
    if (line.empty() || line.starts_with("#") || line.starts_with("TITLE")) return LineKind::skip;
    if (line.starts_with("DOMAIN")) {
        std::string_view keyword;
        firstPieces(line, &keyword, 1);
        if (keyword == "DOMAIN_MIN") return LineKind::domainMin;
        if (keyword == "DOMAIN_MAX") return LineKind::domainMax;
        return LineKind::skip;
    }
    if (line.starts_with("LUT_3D_INPUT_RANGE")) {
        std::string_view keyword;
        firstPieces(line, &keyword, 1);
        return keyword == "LUT_3D_INPUT_RANGE" ? LineKind::inputRange : LineKind::data;
    }
    if (line.starts_with("LUT_3D_SIZE")) return LineKind::size;
    if (line.starts_with("LUT_1D_SIZE")) return LineKind::oneD;
    return LineKind::data;
}

}  // namespace

bool CubeDomain::isUsable() const {
    for (std::size_t k = 0; k < 3; ++k) {
        const float span = max[k] - min[k];
        if (!std::isfinite(min[k]) || !std::isfinite(max[k]) || !std::isfinite(span) || !(span > 0) ||
            !std::isfinite(1.0f / span))
            return false;
    }
    return true;
}

std::string CubeError::text() const { return line ? reason + " (line " + std::to_string(line) + ")" : reason; }

namespace {

// A piece as the user wrote it, quoted, or nothing when it is too long to show.
std::string quoted(std::string_view piece) {
    return piece.size() <= 24 ? "\u201c" + std::string(piece) + "\u201d" : std::string();
}

// Why a line that is neither a keyword nor a comment gave no entry; nothing when it holds nothing
// but white space. `dataLike` tells whether it began as a data line would.
std::optional<CubeError> whyNotData(std::string_view line, std::size_t number, bool& dataLike) {
    std::string_view pieces[3];
    const std::size_t count = firstPieces(line, pieces, 3);
    dataLike = count && beginsLikeNumber(pieces[0]);
    if (!count) return std::nullopt;
    if (!dataLike) return CubeError{"the text is neither a .cube keyword nor three numbers", number};
    if (count < 3) return CubeError{"a data line needs three numbers", number};
    for (const std::string_view piece : pieces) {
        if (parseFloat(piece)) continue;
        const std::string shown = quoted(piece);
        if (notFinite(piece))
            return CubeError{shown.empty() ? "a value is not a finite number" : shown + " is not a finite number",
                             number};
        return CubeError{shown.empty() ? "a value is not a number" : shown + " is not a number", number};
    }
    return std::nullopt;
}

}  // namespace

CubeRead readCUBE(std::string_view text) {
    const auto refuse = [](std::string reason, std::size_t line = 0) {
        return CubeRead{std::nullopt, CubeError{std::move(reason), line}};
    };
    // First pass: the size and the number of data lines, so that nothing is allocated for a table
    // the file does not hold.
    std::int64_t n = 0;
    std::size_t sizeLine = 0;  // the size line that counts, the last
    bool sizeRead = false;     // whether its piece was a whole number
    std::size_t domainLine = 0;
    std::uint64_t entries = 0;
    bool anyText = false;
    std::optional<CubeError> stop;         // a line that refuses the file at once
    std::optional<CubeError> firstStray;   // the first line that is neither keyword nor data
    std::optional<CubeError> firstBroken;  // the first line begun as data that gave no entry
    CubeDomain domain;
    forEachLine(text, [&](std::string_view raw, std::size_t number) {
        const auto line = trim(raw);
        anyText = anyText || !line.empty();
        if (!encodingAccepted(line)) {
            stop = CubeError{"the text is not UTF-8", number};
            return false;
        }
        const LineKind kind = classify(line);
        switch (kind) {
        case LineKind::skip: return true;
        case LineKind::size: {
            const auto size = parseInteger(lastSpacePiece(line));
            n = size.value_or(0);
            sizeRead = size.has_value();
            sizeLine = number;
            return true;
        }
        case LineKind::oneD:
            stop = CubeError{"it is a 1D table (LUT_1D_SIZE), and only 3D tables are read", number};
            return false;
        case LineKind::domainMin:
        case LineKind::domainMax: {
            const auto values = domainValues(line);
            if (!values) {
                stop = CubeError{
                    kind == LineKind::domainMin ? "DOMAIN_MIN needs three numbers" : "DOMAIN_MAX needs three numbers",
                    number};
                return false;
            }
            (kind == LineKind::domainMin ? domain.min : domain.max) = *values;
            domainLine = number;
            return true;
        }
        case LineKind::inputRange: {
            const auto range = rangeValues(line);
            if (!range) {
                stop = CubeError{"LUT_3D_INPUT_RANGE needs two numbers", number};
                return false;
            }
            domain.min.fill((*range)[0]);
            domain.max.fill((*range)[1]);
            domainLine = number;
            return true;
        }
        case LineKind::data:
            if (dataEntry(line)) {
                ++entries;
            } else if (!firstStray || !firstBroken) {
                bool dataLike = false;
                if (auto why = whyNotData(line, number, dataLike)) {
                    auto& first = dataLike ? firstBroken : firstStray;
                    if (!first) first = std::move(why);
                }
            }
            return true;
        }
        return true;
    });
    if (stop) return {std::nullopt, std::move(*stop)};
    if (!anyText) return refuse("the file is empty");
    if (!sizeLine) return firstStray ? CubeRead{std::nullopt, *firstStray} : refuse("there is no LUT_3D_SIZE line");
    const std::string size = "LUT_3D_SIZE " + std::to_string(n);
    if (!sizeRead) return refuse("LUT_3D_SIZE needs a whole number", sizeLine);
    if (n < 2) return refuse("LUT_3D_SIZE must be at least 2, not " + std::to_string(n), sizeLine);
    if (!domain.isUsable()) return refuse("the domain is empty, reversed or too wide", domainLine);
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    if (n > kMax / n || n * n > kMax / n || n * n * n > kMax / 4) return refuse(size + " is too large", sizeLine);
    if (entries != static_cast<std::uint64_t>(n * n * n)) {
        if (firstBroken) return {std::nullopt, *firstBroken};
        return refuse(size + " calls for " + std::to_string(n * n * n) + " data lines and the file has " +
                          std::to_string(entries),
                      sizeLine);
    }

    LUTCube cube{n, {}, domain};
    cube.data.reserve(static_cast<std::size_t>(entries) * 4);
    forEachLine(text, [&](std::string_view raw, std::size_t) {
        const auto line = trim(raw);
        if (classify(line) == LineKind::data)
            if (const auto e = dataEntry(line)) cube.data.insert(cube.data.end(), {(*e)[0], (*e)[1], (*e)[2], 1.0f});
        return true;
    });
    return {std::move(cube), {}};
}

std::optional<LUTCube> parseCUBE(std::string_view text) { return readCUBE(text).table; }

}  // namespace kavren
