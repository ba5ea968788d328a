/*
 * Parses the text of a .cube 3D colour lookup table into a LUTCube. splitLines breaks the text
 * into non-empty lines, and each line is trimmed of spaces and tabs. Header keywords are then
 * skipped or read. Every other line whose first three fields parse as floats adds one RGBA entry
 * with alpha 1. LUT_3D_SIZE sets the edge length n, and the last such line wins. A LUT_1D_SIZE
 * line rejects the file. A result exists only if n ≥ 2 and exactly n³ entries were read. Numbers
 * go through std::from_chars, so parsing does not depend on the locale.
 */
#include "app/render/CubeReader.h"

#include <charconv>
#include <limits>

namespace kavren {

namespace {

// Splits at the line breaks a .cube file may use (LF, VT, FF, CR, NEL, LS, PS); empty lines vanish.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0, i = 0;
    // Ranges of zero length are dropped, so "a\r\nb" gives "a" and "b" with no empty line between
    // CR and LF.
    const auto flush = [&](std::size_t end) {
        if (end > start) lines.push_back(text.substr(start, end - start));
    };
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t breakLength = 0;
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            breakLength = 1;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            breakLength = 2;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            breakLength = 3;
        }
        if (breakLength) {
            flush(i);
            i += breakLength;
            start = i;
        } else {
            ++i;
        }
    }
    // Catches a last line that has no trailing break.
    flush(text.size());
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> split(std::string_view s, bool tabsSeparate) {
    std::vector<std::string_view> pieces;
    std::size_t i = 0;
    while (i < s.size()) {
        // With tabsSeparate false only spaces split, and runs of separators never yield empty
        // pieces.
        const auto separates = [&](char c) { return c == ' ' || (tabsSeparate && c == '\t'); };
        while (i < s.size() && separates(s[i])) ++i;
        const std::size_t begin = i;
        while (i < s.size() && !separates(s[i])) ++i;
        if (i > begin) pieces.push_back(s.substr(begin, i - begin));
    }
    return pieces;
}

std::string_view withoutPlus(std::string_view s) {
    // std::from_chars rejects a leading '+', so one is dropped. "+-1", "++1" and a lone "+" keep
    // theirs and then fail to parse.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

std::optional<std::int64_t> parseInteger(std::string_view s) {
    s = withoutPlus(s);
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole piece must be consumed and fit in int64, so "33x" or a 20-digit value gives
    // nullopt.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Locale-independent; accepts signs, exponents, inf and nan, and nothing trailing.
std::optional<float> parseFloat(std::string_view s) {
    s = withoutPlus(s);
    float v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // An empty piece leaves end equal to data + size, so it needs its own check.
    if (end != s.data() + s.size() || s.empty()) return std::nullopt;
    // Out-of-range values saturate as a text-to-float conversion would.
    if (error == std::errc::result_out_of_range) {
        double d = 0;
        // On a range error from_chars leaves v unchanged, so the value is re-read as a double. For
        // example "1e-50" becomes float 0.
        std::from_chars(s.data(), s.data() + s.size(), d);
        return static_cast<float>(d);
    }
    if (error != std::errc()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<LUTCube> parseCUBE(std::string_view text) {
    std::int64_t n = 0;
    std::vector<float> floats;
    for (const auto raw : splitLines(text)) {
        const auto line = trim(raw);
        // Matching is by prefix only, so these keywords are skipped whatever follows them.
        if (line.empty() || line.starts_with("#") || line.starts_with("TITLE") || line.starts_with("DOMAIN")) continue;
        if (line.starts_with("LUT_3D_SIZE")) {
            const auto pieces = split(line, false);
            // A size that is missing or not an integer becomes 0 and is rejected after the loop.
            n = parseInteger(pieces.back()).value_or(0);
            continue;
        }
        if (line.starts_with("LUT_1D_SIZE")) return std::nullopt;
        const auto pieces = split(line, true);
        // Extra fields past the third are ignored.
        if (pieces.size() < 3) continue;
        const auto r = parseFloat(pieces[0]), g = parseFloat(pieces[1]), b = parseFloat(pieces[2]);
        // A line with any non-numeric field, such as another keyword line, is skipped silently.
        if (!r || !g || !b) continue;
        floats.insert(floats.end(), {*r, *g, *b, 1.0f});
    }
    if (n < 2) return std::nullopt;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // Ensures n³·4 fits in int64 before it is computed below.
    if (n > kMax / n || n * n > kMax / n || n * n * n > kMax / 4) return std::nullopt;
    // For n = 33 this needs 35,937 entries, which is 143,748 floats.
    if (static_cast<std::uint64_t>(floats.size()) != static_cast<std::uint64_t>(n * n * n * 4)) return std::nullopt;
    return LUTCube{n, std::move(floats)};
}

}  // namespace kavren
