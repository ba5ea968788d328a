/*
 * Supplies the display titles of the text alignments and animator kinds, builds a ready-made
 * typewriter animator, and reads and writes text animators and text content as JSON. Reading
 * default-constructs the value and then takes each key with `json::required` in field order.
 * Writing puts the keys out in alphabetical order instead. The typewriter animator gets its range
 * end keys through `AnimProp1::upsertKey` and then `applyInterpolation`, so the key list that
 * results depends on how those calls merge near-equal times.
 */
#include "model/project/TextContent.h"

#include <cmath>

namespace kavren {

// Each enumerator has its own case; the empty title after the switch is reached only by a value
// outside the enumeration.
std::string_view title(TextAlign align) {
    switch (align) {
    case TextAlign::left: return "Left";
    case TextAlign::center: return "Center";
    case TextAlign::right: return "Right";
    }
    return {};
}

std::string_view title(TextAnimatorKind kind) {
    switch (kind) {
    case TextAnimatorKind::position: return "Position";
    case TextAnimatorKind::opacity: return "Opacity";
    case TextAnimatorKind::scale: return "Scale";
    case TextAnimatorKind::typewriter: return "Typewriter";
    }
    return {};
}

TextAnimator TextAnimator::typewriter(double duration) {
    // A key at a time that is not finite would make the project unsaveable.
    if (!std::isfinite(duration)) duration = 0;
    // Tracing duration 2: the two upserts leave keys (0 s, 0) and (2 s, 100), so the range end
    // grows from nothing to every character.
    auto rangeEnd = AnimProp1::constant(0);
    rangeEnd.upsertKey(0, 0, KeyInterpolation::ease);
    // Within the key time tolerance of 0 this updates the first key instead.
    rangeEnd.upsertKey(duration, 100, KeyInterpolation::ease);
    // The emptiness check keeps `front()` from being called on an empty key list; the first key's
    // id names where the ease is applied.
    if (!rangeEnd.keyframes.empty()) rangeEnd.applyInterpolation(KeyInterpolation::ease, rangeEnd.keyframes.front().id);
    // Arguments follow the field order: zero offsets and range start, opacity and scale at 100 so
    // only the range end changes what is seen.
    return TextAnimator{
        Uuid::random(),           TextAnimatorKind::typewriter, "Typewriter",
        AnimProp1::constant(0),   AnimProp1::constant(0),       AnimProp1::constant(100),
        AnimProp1::constant(100), AnimProp1::constant(0),       std::move(rangeEnd),
        AnimProp1::constant(0),
    };
}

TextAnimator TextAnimator::fromJson(const Json& j) {
    TextAnimator a;
    a.id = json::required<Uuid>(j, "id");
    a.kind = json::required<TextAnimatorKind>(j, "kind");
    a.name = json::required<std::string>(j, "name");
    a.positionX = json::required<AnimProp1>(j, "positionX");
    a.positionY = json::required<AnimProp1>(j, "positionY");
    a.opacity = json::required<AnimProp1>(j, "opacity");
    a.scale = json::required<AnimProp1>(j, "scale");
    a.rangeStart = json::required<AnimProp1>(j, "rangeStart");
    a.rangeEnd = json::required<AnimProp1>(j, "rangeEnd");
    a.rangeOffset = json::required<AnimProp1>(j, "rangeOffset");
    return a;
}

// Alphabetical key order here differs from the field order `fromJson` reads in; keys are fetched
// by name, so the order does not matter for reading back.
void TextAnimator::write(json::Writer& out) const {
    json::put(out, "id", id);
    json::put(out, "kind", kind);
    json::put(out, "name", name);
    json::put(out, "opacity", opacity);
    json::put(out, "positionX", positionX);
    json::put(out, "positionY", positionY);
    json::put(out, "rangeEnd", rangeEnd);
    json::put(out, "rangeOffset", rangeOffset);
    json::put(out, "rangeStart", rangeStart);
    json::put(out, "scale", scale);
}

TextContent::TextContent(std::string string, std::string fontName, double fontSize, const RGBA& color,
                         TextAlign alignment, double tracking, std::vector<TextAnimator> animators)
    : string(std::move(string)),
      fontName(std::move(fontName)),
      fontSize(fontSize),
      color(color),
      alignment(alignment),
      tracking(tracking),
      animators(std::move(animators)) {}

// Starts from the defaults and overwrites every field, so nothing from the default constructor
// survives a successful read.
TextContent TextContent::fromJson(const Json& j) {
    TextContent t;
    t.string = json::required<std::string>(j, "string");
    t.fontName = json::required<std::string>(j, "fontName");
    t.fontSize = json::required<double>(j, "fontSize");
    t.color = json::required<AnimColor>(j, "color");
    t.alignment = json::required<TextAlign>(j, "alignment");
    t.tracking = json::required<double>(j, "tracking");
    t.animators = json::required<std::vector<TextAnimator>>(j, "animators");
    return t;
}

void TextContent::write(json::Writer& out) const {
    json::put(out, "alignment", alignment);
    json::put(out, "animators", animators);
    json::put(out, "color", color);
    json::put(out, "fontName", fontName);
    json::put(out, "fontSize", fontSize);
    json::put(out, "string", string);
    json::put(out, "tracking", tracking);
}

}  // namespace kavren
