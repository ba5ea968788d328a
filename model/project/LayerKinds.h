#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "model/core/Json.h"
#include "model/project/LayerBlendMode.h"

// What a layer is, how it blends onto what lies below it, and how the layer above cuts it out.
// Each is stored as its raw text (the case name); `json::enumFromRaw` builds one from that text
// exactly and case-sensitively, and `json::allCases` lists the cases in the order below, which
// is the order the pickers show.
namespace kavren {

enum class LayerKind { footage, image, solid, text, shape, nullObject, adjustment, precomp, camera, light };

// The matte of a layer is the layer directly above it.
enum class TrackMatte { none, alpha, alphaInverted, luma, lumaInverted };

template <>
struct json::EnumTraits<LayerKind> {
    static constexpr std::array<std::pair<LayerKind, std::string_view>, 10> cases{{
        {LayerKind::footage, "footage"},
        {LayerKind::image, "image"},
        {LayerKind::solid, "solid"},
        {LayerKind::text, "text"},
        {LayerKind::shape, "shape"},
        {LayerKind::nullObject, "nullObject"},
        {LayerKind::adjustment, "adjustment"},
        {LayerKind::precomp, "precomp"},
        {LayerKind::camera, "camera"},
        {LayerKind::light, "light"},
    }};
};

template <>
struct json::EnumTraits<LayerBlendMode> {
    static constexpr std::array<std::pair<LayerBlendMode, std::string_view>, kLayerBlendModeCount> cases{{
        {LayerBlendMode::normal, "normal"},
        {LayerBlendMode::add, "add"},
        {LayerBlendMode::multiply, "multiply"},
        {LayerBlendMode::screen, "screen"},
        {LayerBlendMode::overlay, "overlay"},
        {LayerBlendMode::softLight, "softLight"},
        {LayerBlendMode::hardLight, "hardLight"},
        {LayerBlendMode::darken, "darken"},
        {LayerBlendMode::lighten, "lighten"},
        {LayerBlendMode::colorDodge, "colorDodge"},
        {LayerBlendMode::colorBurn, "colorBurn"},
        {LayerBlendMode::difference, "difference"},
        {LayerBlendMode::exclusion, "exclusion"},
        {LayerBlendMode::hue, "hue"},
        {LayerBlendMode::saturation, "saturation"},
        {LayerBlendMode::color, "color"},
        {LayerBlendMode::luminosity, "luminosity"},
        {LayerBlendMode::subtract, "subtract"},
    }};
};

template <>
struct json::EnumTraits<TrackMatte> {
    static constexpr std::array<std::pair<TrackMatte, std::string_view>, 5> cases{{
        {TrackMatte::none, "none"},
        {TrackMatte::alpha, "alpha"},
        {TrackMatte::alphaInverted, "alphaInverted"},
        {TrackMatte::luma, "luma"},
        {TrackMatte::lumaInverted, "lumaInverted"},
    }};
};

// Display titles; never written to a file.
std::string_view title(LayerKind kind);
std::string_view title(LayerBlendMode mode);
std::string_view title(TrackMatte matte);

// False for the kinds with no image of their own: null objects, cameras and lights.
bool isVisual(LayerKind kind);

}  // namespace kavren
