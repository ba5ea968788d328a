/*
 * Edits the text and shape content of the primary layer. Each setter hands a label and an edit to
 * editPrimaryLayer, and the edit changes nothing when the layer has no text or no shape. A number
 * or colour that is not finite is dropped before the edit is made. Named numbers are written by
 * key: keyedField finds the member in one of two tables and `write` stores the value into that
 * property.
 */
#include <algorithm>

#include "app/state/AppState.h"
#include "app/state/KeyedFields.h"
#include "model/project/TextRasterSize.h"

namespace kavren {

namespace {

using namespace Qt::StringLiterals;

// Maps each key to its property on the shape, so "copies" writes repeaterCopies. A key that is not
// in the table finds no field, and nothing is written.
constexpr KeyedField<ShapeContent> shapeFields[] = {
    {"strokeWidth"_L1, &ShapeContent::strokeWidth}, {"trimStart"_L1, &ShapeContent::trimStart},
    {"trimEnd"_L1, &ShapeContent::trimEnd},         {"trimOffset"_L1, &ShapeContent::trimOffset},
    {"copies"_L1, &ShapeContent::repeaterCopies},   {"ox"_L1, &ShapeContent::repeaterOffsetX},
    {"oy"_L1, &ShapeContent::repeaterOffsetY},      {"rot"_L1, &ShapeContent::repeaterRotation},
    {"scale"_L1, &ShapeContent::repeaterScale},
};

// Only "x" and "y" can be set by key. Any other key on an animator changes nothing.
constexpr KeyedField<TextAnimator> animatorFields[] = {
    {"x"_L1, &TextAnimator::positionX},
    {"y"_L1, &TextAnimator::positionY},
};

// A typewriter never takes longer than this to reveal its text.
constexpr double kTypewriterSeconds = 2.5;

// All four channels must be finite, alpha included. One NaN channel rejects the whole colour.
bool finiteColor(const RGBA& c) { return allFinite(c.r, c.g, c.b, c.a); }

// A typewriter's duration is min(composition duration, 2.5 s). A 1.5 s composition gives 1.5, and
// a 10 s one gives 2.5. Every other kind gets a fresh id, its title as its name, and constant
// values.
TextAnimator newAnimator(TextAnimatorKind kind, double compDuration) {
    if (kind == TextAnimatorKind::typewriter)
        return TextAnimator::typewriter(std::min(compDuration, kTypewriterSeconds));
    TextAnimator animator;
    animator.id = Uuid::random();
    animator.kind = kind;
    animator.name = std::string(title(kind));
    animator.positionX = AnimProp1::constant(0);
    // A position animator starts by lifting its characters, so it shows at once.
    animator.positionY = AnimProp1::constant(kind == TextAnimatorKind::position ? -40 : 0);
    animator.opacity = AnimProp1::constant(100);
    animator.scale = AnimProp1::constant(100);
    animator.rangeStart = AnimProp1::constant(0);
    animator.rangeEnd = AnimProp1::constant(100);
    animator.rangeOffset = AnimProp1::constant(0);
    return animator;
}

}  // namespace

// Sets the string and re-centres the anchor on the new raster size. Font size, name, alignment and
// tracking leave the anchor where it is.
void AppState::setText(const QString& string) {
    editPrimaryLayer(u"text"_s, [&](Layer& layer) {
        if (!layer.text) return;
        layer.text->string = string.toStdString();
        // Only a new string re-centres the anchor; keyed coordinates belong to the user.
        const RasterSize size = textRasterSize(*layer.text);
        // For example, a 200×40 raster puts an unkeyed anchor at (100, 20).
        if (layer.anchorX.keyframes.empty()) layer.anchorX.value = size.width * 0.5;
        if (layer.anchorY.keyframes.empty()) layer.anchorY.value = size.height * 0.5;
    });
}

void AppState::setFontSize(double size) {
    if (!allFinite(size)) return;
    editPrimaryLayer(u"font"_s, [&](Layer& layer) {
        if (layer.text) layer.text->fontSize = size;
    });
}

void AppState::setFontName(const QString& name) {
    editPrimaryLayer(u"font-name"_s, [&](Layer& layer) {
        if (layer.text) layer.text->fontName = name.toStdString();
    });
}

void AppState::setAlignment(TextAlign alignment) {
    editPrimaryLayer(u"align"_s, [&](Layer& layer) {
        if (layer.text) layer.text->alignment = alignment;
    });
}

void AppState::setTracking(double tracking) {
    if (!allFinite(tracking)) return;
    editPrimaryLayer(u"track"_s, [&](Layer& layer) {
        if (layer.text) layer.text->tracking = tracking;
    });
}

void AppState::updateTextColor(const RGBA& color) {
    if (!finiteColor(color)) return;
    editPrimaryLayer(u"text-color"_s, [&](Layer& layer) {
        if (layer.text) layer.text->color = AnimColor(color);
    });
}

// Without an active composition the typewriter length falls back to 2.5 s.
void AppState::addAnimator(TextAnimatorKind kind) {
    editPrimaryLayer(u"animator"_s, [&](Layer& layer) {
        if (!layer.text) return;
        // The funnel ran, so the active composition exists.
        const Composition* comp = activeComposition();
        layer.text->animators.push_back(newAnimator(kind, comp ? comp->duration : kTypewriterSeconds));
    });
}

void AppState::setShapeFill(const RGBA& color) {
    if (!finiteColor(color)) return;
    editPrimaryLayer(u"fill"_s, [&](Layer& layer) {
        if (layer.shape) layer.shape->fill = AnimColor(color);
    });
}

void AppState::setShapeStroke(const RGBA& color) {
    if (!finiteColor(color)) return;
    editPrimaryLayer(u"stroke"_s, [&](Layer& layer) {
        if (layer.shape) layer.shape->stroke = AnimColor(color);
    });
}

// A flag given as none keeps its current value, so one call can change any subset of the three
// flags.
void AppState::setShapeFlag(std::optional<bool> fill, std::optional<bool> stroke, std::optional<bool> repeater) {
    editPrimaryLayer(u"shape-flag"_s, [&](Layer& layer) {
        if (!layer.shape) return;
        if (fill) layer.shape->fillEnabled = *fill;
        if (stroke) layer.shape->strokeEnabled = *stroke;
        if (repeater) layer.shape->repeaterEnabled = *repeater;
    });
}

// The label carries the key, for example "shape-copies", even when the key matches no field.
void AppState::setShapeNumber(const QString& key, double value) {
    if (!allFinite(value)) return;
    editPrimaryLayer(u"shape-"_s + key, [&](Layer& layer) {
        if (!layer.shape) return;
        if (AnimProp1* field = keyedField(shapeFields, key, *layer.shape)) *field = write(*field, value);
    });
}

void AppState::setAnimator(const Uuid& animatorID, const QString& key, double value) {
    if (!allFinite(value)) return;
    // The step is taken even when no animator or key matches, as every text edit takes it.
    editPrimaryLayer(u"animator-value"_s, [&](Layer& layer) {
        if (!layer.text) return;
        auto& animators = layer.text->animators;
        const auto it = std::ranges::find_if(animators, [&](const TextAnimator& a) { return a.id == animatorID; });
        if (it == animators.end()) return;
        if (AnimProp1* field = keyedField(animatorFields, key, *it)) *field = write(*field, value);
    });
}

}  // namespace kavren
