/*
 * Lists the built-in effect kinds and pairs each with the text that JSON stores it under. The
 * enum's order is the order in which the catalogue is walked, while files hold the case names.
 * Reordering the enumerators therefore changes catalogue order but not what saved projects read
 * back as.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/core/Json.h"

namespace kavren {

// The built-in effect types. The declaration order is the catalogue's order, and the kinds of one
// category stand together in it.
enum class EffectKind {
    // First enumerator. EffectSpec and EffectInstance default their kind to it, so an unassigned
    // kind reads as gaussianBlur.
    gaussianBlur,
    directionalBlur,
    radialBlur,
    glow,
    levels,
    curves,
    hueSaturation,
    tint,
    fill,
    exposure,
    lut,
    chromaKey,
    lumaKey,
    dropShadow,
    stroke,
    noise,
    fractalNoise,
    gradientRamp,
    fourColorGradient,
    vignette,
    mosaic,
    posterize,
    findEdges,
    emboss,
    halftone,
    turbulentDisplace,
    waveWarp,
    bulge,
    twirl,
    mirror,
    motionTile,
    transform,
    linearWipe,
    radialWipe,
    venetianBlinds,
    lightLeak,
    // A new kind also needs a row in cases, with the array size raised, and an entry in the table
    // behind effectSpec.
    particles,
};

// Stored as the case name; any other text (display names included) fails to read.
template <>
struct json::EnumTraits<EffectKind> {
    // The size must equal the 37 enumerators. Too many rows fail to compile, while too few would
    // leave value-initialised pairs that hold the first enumerator with an empty name.
    static constexpr std::array<std::pair<EffectKind, std::string_view>, 37> cases{{
        {EffectKind::gaussianBlur, "gaussianBlur"},
        {EffectKind::directionalBlur, "directionalBlur"},
        {EffectKind::radialBlur, "radialBlur"},
        {EffectKind::glow, "glow"},
        {EffectKind::levels, "levels"},
        {EffectKind::curves, "curves"},
        {EffectKind::hueSaturation, "hueSaturation"},
        {EffectKind::tint, "tint"},
        {EffectKind::fill, "fill"},
        {EffectKind::exposure, "exposure"},
        {EffectKind::lut, "lut"},
        {EffectKind::chromaKey, "chromaKey"},
        {EffectKind::lumaKey, "lumaKey"},
        {EffectKind::dropShadow, "dropShadow"},
        {EffectKind::stroke, "stroke"},
        {EffectKind::noise, "noise"},
        {EffectKind::fractalNoise, "fractalNoise"},
        {EffectKind::gradientRamp, "gradientRamp"},
        {EffectKind::fourColorGradient, "fourColorGradient"},
        {EffectKind::vignette, "vignette"},
        {EffectKind::mosaic, "mosaic"},
        {EffectKind::posterize, "posterize"},
        {EffectKind::findEdges, "findEdges"},
        {EffectKind::emboss, "emboss"},
        {EffectKind::halftone, "halftone"},
        {EffectKind::turbulentDisplace, "turbulentDisplace"},
        {EffectKind::waveWarp, "waveWarp"},
        {EffectKind::bulge, "bulge"},
        {EffectKind::twirl, "twirl"},
        {EffectKind::mirror, "mirror"},
        {EffectKind::motionTile, "motionTile"},
        {EffectKind::transform, "transform"},
        {EffectKind::linearWipe, "linearWipe"},
        {EffectKind::radialWipe, "radialWipe"},
        {EffectKind::venetianBlinds, "venetianBlinds"},
        {EffectKind::lightLeak, "lightLeak"},
        {EffectKind::particles, "particles"},
    }};
};

}  // namespace kavren
