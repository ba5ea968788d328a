#include <string>

#include <gtest/gtest.h>

#include "app/settings/KeyChord.h"

namespace kavren {
namespace {

TEST(KeyChord, TokenForKeyPress) {
    struct Case {
        const char* name;
        std::uint16_t code;
        std::string characters;
        std::string token;
    };
    const Case cases[] = {
        {"named code wins over characters", 49, "x", "space"},
        {"right bracket", 30, "]", "rightbracket"},
        {"left bracket", 33, "{", "leftbracket"},
        {"grave", 50, "`", "grave"},
        {"delete", 51, "\x7f", "delete"},
        {"keypad zero", 82, "0", "numpad0"},
        {"f9", 101, "\xEF\x9C\x8C", "f9"},
        {"home", 115, "", "home"},
        {"page up", 116, "", "pageup"},
        {"end", 119, "", "end"},
        {"page down", 121, "", "pagedown"},
        {"left", 123, "\xEF\x9C\x82", "left"},
        {"right", 124, "\xEF\x9C\x83", "right"},
        {"uppercase letter", 0, "A", "a"},
        {"digit", 28, "8", "8"},
        {"punctuation", 43, ",", ","},
        {"letter with spaces around", 0, " a\n", "a"},
        {"return keeps its character", 36, "\r", "\r"},
        {"tab keeps its character", 48, "\t", "\t"},
        {"no characters", 122, "", "key122"},
        {"no characters, code zero", 0, "", "key0"},
        {"input-method text", 0, "AB", "ab"},
        {"several characters untrimmed", 0, " Ab ", " ab "},
        {"non-latin letter", 0xFFFF, "\xD0\xAB", "\xD1\x8B"},
        {"combining sequence is one character", 0xFFFF, "e\xCC\x81", "e\xCC\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyChord::tokenFor(c.code, c.characters), c.token);
    }
}

TEST(KeyChord, LabelsAndDisplay) {
    struct Case {
        KeyChord chord;
        std::string label;
        std::string display;
    };
    const Case cases[] = {
        {{"k", 40, true, true, true, false}, "K", "\u2325\u21E7\u2318K"},
        {{"leftbracket", 33, false, false, true, false}, "[", "\u2325["},
        {{"rightbracket", 30, false, false, true, false}, "]", "\u2325]"},
        {{"numpad0", 82}, "Num 0", "Num 0"},
        {{"space", 49}, "Space", "Space"},
        {{"left", 123}, "\u2190", "\u2190"},
        {{"right", 124, false, true}, "\u2192", "\u21E7\u2192"},
        {{"home", 115}, "Home", "Home"},
        {{"end", 119}, "End", "End"},
        {{"pageup", 116}, "Page Up", "Page Up"},
        {{"pagedown", 121}, "Page Down", "Page Down"},
        {{"f9", 101}, "F9", "F9"},
        {{"grave", 50}, "~", "~"},
        {{"delete", 51}, "Delete", "Delete"},
        {{",", 43, true}, ",", "\u2318,"},
        {{"key122", 122}, "KEY122", "KEY122"},
        {{"\xC3\x9F", 0xFFFF}, "SS", "SS"},  // full upper-case mapping of the sharp s
        {{"z", 6, true, true, true, true}, "Z", "\u2303\u2325\u21E7\u2318Z"},
        {{"a", 0, false, false, false, true}, "A", "\u2303A"},
        {{"K", 40}, "K", "K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chord.token);
        EXPECT_EQ(c.chord.tokenLabel(), c.label);
        EXPECT_EQ(c.chord.display(), c.display);
    }
}

TEST(KeyChord, EqualityComparesTheTokenExactly) {
    const KeyChord lower{"k", 40, true};
    KeyChord upper = lower;
    upper.token = "K";
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower.display(), upper.display());
    KeyChord other = lower;
    other.keyCode = 41;
    EXPECT_NE(lower, other);
    other = lower;
    other.control = true;
    EXPECT_NE(lower, other);
}

TEST(KeyChord, JsonRoundTripAndStrictReading) {
    const KeyChord chord{"\"q\\", 65535, true, false, true, false};
    EXPECT_EQ(KeyChord::fromJson(chord.toJson()), chord);
    EXPECT_EQ(chord.toJson().size(), 6u);

    struct Case {
        const char* name;
        const char* text;
    };
    const Case bad[] = {
        {"missing control", R"({"token":"a","keyCode":0,"command":true,"shift":false,"option":false})"},
        {"missing token", R"({"keyCode":0,"command":true,"shift":false,"option":false,"control":false})"},
        {"key code too large", R"({"token":"a","keyCode":65536,"command":true,"shift":false,"option":false,"control":false})"},
        {"negative key code", R"({"token":"a","keyCode":-1,"command":true,"shift":false,"option":false,"control":false})"},
        {"fractional key code", R"({"token":"a","keyCode":1.5,"command":true,"shift":false,"option":false,"control":false})"},
        {"key code as text", R"({"token":"a","keyCode":"0","command":true,"shift":false,"option":false,"control":false})"},
        {"flag as number", R"({"token":"a","keyCode":0,"command":1,"shift":false,"option":false,"control":false})"},
        {"null token", R"({"token":null,"keyCode":0,"command":true,"shift":false,"option":false,"control":false})"},
        {"not an object", R"(["a",0,true,false,false,false])"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(KeyChord::fromJson(json::parse(c.text)), json::ReadError);
    }
    const auto extra = KeyChord::fromJson(json::parse(
        R"({"token":"a","keyCode":0,"command":true,"shift":false,"option":false,"control":false,"x":1})"));
    EXPECT_EQ(extra, (KeyChord{"a", 0, true}));
}

}  // namespace
}  // namespace kavren
