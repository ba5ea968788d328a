#include "model/core/TextSniff.h"

#include <cstddef>
#include <cstdint>

namespace kavren::text {

namespace {

// A binary format shows itself in its header; the rest of a large file is not read for this.
constexpr std::size_t kLookedAt = 4096;

// More control characters than one in this many characters is no text, however it is encoded.
constexpr std::size_t kCharactersPerControl = 64;

enum class Encoding { eightBit, utf16le, utf16be, utf32le, utf32be };

struct Guess {
    Encoding encoding = Encoding::eightBit;
    std::size_t markBytes = 0;
};

Guess guessEncoding(std::string_view s) {
    auto byte = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0x100u; };
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return {Encoding::eightBit, 3};
    if (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0) return {Encoding::utf32le, 4};
    if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0xFE && byte(3) == 0xFF) return {Encoding::utf32be, 4};
    if (byte(0) == 0xFF && byte(1) == 0xFE) return {Encoding::utf16le, 2};
    if (byte(0) == 0xFE && byte(1) == 0xFF) return {Encoding::utf16be, 2};
    // Without a mark, the zero bytes an ASCII character has in the wide encodings.
    if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0 && byte(3) != 0x100u) return {Encoding::utf32be, 0};
    if (byte(0) != 0 && byte(0) != 0x100u && byte(1) == 0 && byte(2) == 0 && byte(3) == 0)
        return {Encoding::utf32le, 0};
    if (byte(0) == 0 && byte(1) != 0x100u) return {Encoding::utf16be, 0};
    if (byte(0) != 0x100u && byte(1) == 0) return {Encoding::utf16le, 0};
    return {};
}

std::uint32_t unit(std::string_view s, std::size_t at, std::size_t size, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(s[at + (bigEndian ? i : size - 1 - i)]);
        value = value << 8 | b;
    }
    return value;
}

// Counts the characters of a text and the controls among them; a character no text holds (a zero,
// a code point out of range, a lone surrogate) ends the count as binary.
struct Tally {
    std::size_t characters = 0;
    std::size_t controls = 0;
    bool binary = false;

    void add(std::uint32_t c) {
        ++characters;
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            binary = true;
            return;
        }
        // Tab, line feed, vertical tab, form feed, carriage return and escape belong to text.
        const bool textControl = (c >= 0x09 && c <= 0x0D) || c == 0x1B;
        if ((c < 0x20 && !textControl) || c == 0x7F) ++controls;
    }
};

}  // namespace

bool looksLikeText(std::string_view bytes) {
    const Guess guess = guessEncoding(bytes);
    const std::string_view s = bytes.substr(guess.markBytes, kLookedAt);
    Tally tally;
    switch (guess.encoding) {
    case Encoding::eightBit:
        // Only the ASCII controls are judged: any other byte may belong to an 8-bit encoding.
        for (const char ch : s) tally.add(static_cast<unsigned char>(ch));
        break;
    case Encoding::utf32le:
    case Encoding::utf32be:
        // A unit cut by the end of the sample is left out.
        for (std::size_t at = 0; at + 4 <= s.size() && !tally.binary; at += 4)
            tally.add(unit(s, at, 4, guess.encoding == Encoding::utf32be));
        break;
    case Encoding::utf16le:
    case Encoding::utf16be: {
        const bool big = guess.encoding == Encoding::utf16be;
        for (std::size_t at = 0; at + 2 <= s.size() && !tally.binary; at += 2) {
            std::uint32_t c = unit(s, at, 2, big);
            if (c >= 0xD800 && c <= 0xDBFF) {
                // A pair cut by the end of the sample counts as whole.
                if (at + 4 > s.size()) break;
                const std::uint32_t low = unit(s, at + 2, 2, big);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    at += 2;
                }
            }
            tally.add(c);
        }
        break;
    }
    }
    return !tally.binary && tally.controls * kCharactersPerControl <= tally.characters;
}

}  // namespace kavren::text
