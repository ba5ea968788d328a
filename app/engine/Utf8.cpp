/*
 * Checks UTF-8 one sequence at a time: a byte below 0x80 stands alone, and any other lead byte
 * sets the sequence's length (2 to 4) and the allowed range of its second byte. Every later byte
 * must be a continuation byte (0x80 to 0xBF). A sequence that runs past the end makes the whole
 * string invalid.
 */
#include "app/engine/Utf8.h"

namespace kavren {

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < n) {
        const unsigned c = at(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned lo = 0x80, hi = 0xBF;  // range of the second byte
        // Lead bytes 0xC0, 0xC1 and 0xF5 and above fall through to the final branch and are
        // rejected, as are stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off at the end of the string fails here, before any byte past `n` is
        // read.
        if (i + length > n) return false;
        if (at(i + 1) < lo || at(i + 1) > hi) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (at(i + k) < 0x80 || at(i + k) > 0xBF) return false;
        i += length;
    }
    return true;
}

}  // namespace kavren
