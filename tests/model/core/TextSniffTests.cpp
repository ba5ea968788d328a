/*
 * Checks looksLikeText on a table of byte strings. Text in UTF-8, Latin-1, UTF-16 or UTF-32, with
 * or without a byte-order mark, counts as text. Common media and archive headers, zero bytes,
 * pseudo-random noise, broken surrogates, out-of-range UTF-32 and dense control bytes do not.
 */
#include "model/core/TextSniff.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kavren::text {
namespace text_sniff_tests {

TEST(TextSniff, TextInAnyEncodingIsTextAndBinaryFormatsAreNot) {
    struct Case {
        const char* name;
        std::string bytes;
        bool text;
    };
    std::string noise;
    // A fixed seed and a fixed update make the 4096 noise bytes the same on every run; each byte
    // takes bits 16 to 23 of the state.
    unsigned seed = 7;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(char(seed >> 16));
    }
    // This case expects text, so the four zero bytes after 8000 letters are not held against it.
    std::string longText(8000, 'a');
    longText += std::string("\0\0\0\0", 4);
    // A single control byte among 201 bytes passes, but three controls in an eight-byte string
    // fail. A UTF-16 pair cut off at the end is text, while a low surrogate with no high one
    // before it is not.
    const std::vector<Case> cases{
        {"empty", "", true},
        {"JSON", "{\"name\": \"Shot\"}\n", true},
        {"UTF-8 with a mark", "\xEF\xBB\xBF{\"a\": 1}", true},
        {"UTF-8 beyond ASCII", "{\"name\": \"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\xAC\"}", true},
        {"Latin-1", "{\"name\": \"caf\xE9\"}", true},
        {"tabs, form feed, escape", "a\tb\r\n\fc\x1b[0m", true},
        {"one stray control in a long text", std::string(100, 'x') + "\x01" + std::string(100, 'y'), true},
        {"UTF-16 little-endian with mark", std::string("\xFF\xFE{\0}\0", 6), true},
        {"UTF-16 big-endian with mark", std::string("\xFE\xFF\0{\0}", 6), true},
        {"UTF-16 without mark", std::string("{\0\"\0", 4), true},
        {"UTF-16 with a surrogate pair", std::string("a\0=\xD8\x2C\xDF", 6), true},
        {"UTF-16 cut inside a pair", std::string("a\0=\xD8", 4), true},
        {"UTF-32 little-endian with mark", std::string("\xFF\xFE\0\0{\0\0\0}\0\0\0", 12), true},
        {"UTF-32 without mark", std::string("\0\0\0[\0\0\0]", 8), true},
        {"zeros past what is looked at", longText, true},
        {"MP4",
         std::string("\0\0\0\x20"
                     "ftypisom\0\0\x02\0isomiso2avc1mp41",
                     32),
         false},
        {"QuickTime",
         std::string("\0\0\0\x14"
                     "ftypqt  \0\0\x02\0qt  \0\0\0\x08wide",
                     28),
         false},
        {"PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"JPEG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), false},
        {"gzip", std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10), false},
        {"a single zero byte", std::string("\0", 1), false},
        {"zeros", std::string(64, '\0'), false},
        {"noise", noise, false},
        {"UTF-16 with a lone low surrogate", std::string("a\0\x00\xDC", 4), false},
        {"UTF-32 out of range", std::string("\0\0\0a\0\x11\0\0", 8), false},
        {"many controls", "\x01\x02\x03 text", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(looksLikeText(c.bytes), c.text);
    }
}

}  // namespace text_sniff_tests
}  // namespace kavren::text
