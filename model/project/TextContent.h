#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/animation/AnimProp.h"
#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"

namespace kavren {

enum class TextAlign { left, center, right };

// What an animator does to the characters in its range: move them, fade them, scale them, or
// (typewriter) show only them.
enum class TextAnimatorKind { position, opacity, scale, typewriter };

template <>
struct json::EnumTraits<TextAlign> {
    static constexpr std::array<std::pair<TextAlign, std::string_view>, 3> cases{{
        {TextAlign::left, "left"},
        {TextAlign::center, "center"},
        {TextAlign::right, "right"},
    }};
};

template <>
struct json::EnumTraits<TextAnimatorKind> {
    static constexpr std::array<std::pair<TextAnimatorKind, std::string_view>, 4> cases{{
        {TextAnimatorKind::position, "position"},
        {TextAnimatorKind::opacity, "opacity"},
        {TextAnimatorKind::scale, "scale"},
        {TextAnimatorKind::typewriter, "typewriter"},
    }};
};

std::string_view title(TextAlign align);
std::string_view title(TextAnimatorKind kind);

// One animator of a text. Every animator keeps all fields whatever its kind; the ones its kind
// does not use are stored but have no effect. Ranges are percent of the text's characters.
struct TextAnimator {
    Uuid id;
    TextAnimatorKind kind = TextAnimatorKind::position;
    std::string name;
    AnimProp1 positionX;  // pixels
    AnimProp1 positionY;  // pixels
    AnimProp1 opacity;    // percent; 100 leaves the characters as they are
    AnimProp1 scale;      // percent; 100 leaves the characters as they are
    AnimProp1 rangeStart;
    AnimProp1 rangeEnd;  // start and end may come in either order
    AnimProp1 rangeOffset;

    // Reveals the text from its first to its last character over `duration` seconds with an
    // eased range end (keys 0 → 0 and duration → 100). A duration of 0, or one that is not
    // finite, reveals everything at once: a single key at 0 with 100.
    static TextAnimator typewriter(double duration);

    friend bool operator==(const TextAnimator&, const TextAnimator&) = default;
    // All ten keys are required, read in field order so the error names the first bad one.
    static TextAnimator fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

// The content of a text layer. Stored as given: nothing is clamped, on making or on reading.
struct TextContent {
    std::string string;  // line feeds separate the lines
    std::string fontName;
    double fontSize = 0;  // pixels
    AnimColor color;
    TextAlign alignment = TextAlign::left;
    double tracking = 0;                  // extra pixels between neighbouring characters
    std::vector<TextAnimator> animators;  // in the order they act

    TextContent() = default;
    // The colour becomes four constant channels.
    TextContent(std::string string, std::string fontName, double fontSize, const RGBA& color, TextAlign alignment,
                double tracking, std::vector<TextAnimator> animators);

    friend bool operator==(const TextContent&, const TextContent&) = default;
    // All seven keys are required, read in field order so the error names the first bad one.
    static TextContent fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
