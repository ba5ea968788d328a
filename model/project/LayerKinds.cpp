/*
 * Gives layer kinds, blend modes and track mattes their display titles, and splits kinds into
 * those with an image of their own and those without. Each title function is a switch over every
 * enumerator, and a value that no case names falls through to an empty view.
 */
#include "model/project/LayerKinds.h"

namespace kavren {

// Titles are not the stored raw texts: `nullObject` is written as "nullObject" but shown as
// "Null".
std::string_view title(LayerKind kind) {
    switch (kind) {
    case LayerKind::footage: return "Footage";
    case LayerKind::image: return "Image";
    case LayerKind::solid: return "Solid";
    case LayerKind::text: return "Text";
    case LayerKind::shape: return "Shape";
    case LayerKind::nullObject: return "Null";
    case LayerKind::adjustment: return "Adjustment";
    case LayerKind::precomp: return "Precomp";
    case LayerKind::camera: return "Camera";
    case LayerKind::light: return "Light";
    }
    // Reached only by a value that no case names, such as one cast from an out-of-range integer.
    return {};
}

std::string_view title(LayerBlendMode mode) {
    switch (mode) {
    case LayerBlendMode::normal: return "Normal";
    case LayerBlendMode::add: return "Add";
    case LayerBlendMode::multiply: return "Multiply";
    case LayerBlendMode::screen: return "Screen";
    case LayerBlendMode::overlay: return "Overlay";
    // Two-word modes are split and capitalised for display: raw "softLight" shows as "Soft Light".
    case LayerBlendMode::softLight: return "Soft Light";
    case LayerBlendMode::hardLight: return "Hard Light";
    case LayerBlendMode::darken: return "Darken";
    case LayerBlendMode::lighten: return "Lighten";
    case LayerBlendMode::colorDodge: return "Color Dodge";
    case LayerBlendMode::colorBurn: return "Color Burn";
    case LayerBlendMode::difference: return "Difference";
    case LayerBlendMode::exclusion: return "Exclusion";
    case LayerBlendMode::hue: return "Hue";
    case LayerBlendMode::saturation: return "Saturation";
    case LayerBlendMode::color: return "Color";
    case LayerBlendMode::luminosity: return "Luminosity";
    case LayerBlendMode::subtract: return "Subtract";
    }
    return {};
}

std::string_view title(TrackMatte matte) {
    switch (matte) {
    // The `none` case shows as a full phrase rather than a bare "None".
    case TrackMatte::none: return "No Track Matte";
    case TrackMatte::alpha: return "Alpha Matte";
    case TrackMatte::alphaInverted: return "Alpha Inverted";
    case TrackMatte::luma: return "Luma Matte";
    case TrackMatte::lumaInverted: return "Luma Inverted";
    }
    return {};
}

// The kinds are listed by exclusion, so any kind not named here counts as visual.
bool isVisual(LayerKind kind) {
    return kind != LayerKind::nullObject && kind != LayerKind::camera && kind != LayerKind::light;
}

}  // namespace kavren
