/*
 * Holds the effect catalogue as three constexpr tables: one row per kind, plus parameter and
 * colour rows tagged with their kind. Builds an EffectSpec for a kind by copying its kind row and
 * collecting its parameter and colour rows in table order. Compile-time asserts tie the kind table
 * to the enumeration's cases one for one, in declaration order. effectCatalog builds every spec
 * once and keeps the list in a function-local static; effectCategories reads that list and gives
 * each category in order of first appearance.
 */
#include "model/effects/EffectCatalog.h"

#include <algorithm>
#include <string_view>

#include "model/effects/PK.h"

namespace kavren {

namespace {

using K = EffectKind;

// The whole catalogue, as data. Rows of one kind keep their control order; kinds follow the
// enumeration's order.

struct KindRow {
    // Checked below against the enumeration case at the same index.
    EffectKind kind;
    std::string_view name;
    // Kinds sharing this string form one category; the kinds of one category sit together in the
    // table.
    std::string_view category;
    std::string_view summary;
    // True only in the LUT row; copied into EffectSpec::hasLUT.
    bool hasLUT;
};

// Adding an enumeration case without a row here, or putting a row out of order, fails the asserts
// below at compile time. In this table the categories first appear in the order Blur, Color,
// Keying, Stylize, Distort, Transition, Simulation.
constexpr KindRow kKinds[] = {
    {K::gaussianBlur, "Gaussian Blur", "Blur", "Softens the layer evenly.", false},
    {K::directionalBlur, "Directional Blur", "Blur", "Stretches the image along an angle.", false},
    {K::radialBlur, "Radial Blur", "Blur", "Zoom or spin blur around a center.", false},
    {K::glow, "Glow", "Blur", "Blooms the bright parts of the image.", false},
    {K::levels, "Levels", "Color", "Sets black, white, and gamma.", false},
    {K::curves, "Curves", "Color", "Five-point master curve.", false},
    {K::hueSaturation, "Hue/Saturation", "Color", "Shifts hue, saturation, and brightness.", false},
    {K::tint, "Tint", "Color", "Maps dark and light pixels to two colors.", false},
    {K::fill, "Fill", "Color", "Replaces the layer color and keeps its alpha.", false},
    {K::exposure, "Exposure", "Color", "Exposure and gamma.", false},
    {K::lut, "LUT", "Color", "Applies a .cube look.", true},
    {K::chromaKey, "Chroma Key", "Keying", "Green or blue screen key with despill.", false},
    {K::lumaKey, "Luma Key", "Keying", "Keys a brightness range.", false},
    {K::dropShadow, "Drop Shadow", "Stylize", "Offset, blurred shadow.", false},
    {K::stroke, "Stroke", "Stylize", "Colored edge around the alpha.", false},
    {K::noise, "Noise", "Stylize", "Grain that changes with time.", false},
    {K::fractalNoise, "Fractal Noise", "Stylize", "Layered noise field.", false},
    {K::gradientRamp, "Gradient Ramp", "Stylize", "Two-color linear ramp.", false},
    {K::fourColorGradient, "4-Color Gradient", "Stylize", "A color in each corner.", false},
    {K::vignette, "Vignette", "Stylize", "Darkens the corners.", false},
    {K::mosaic, "Mosaic", "Stylize", "Pixelates the layer.", false},
    {K::posterize, "Posterize", "Stylize", "Reduces color steps.", false},
    {K::findEdges, "Find Edges", "Stylize", "Draws the edges.", false},
    {K::emboss, "Emboss", "Stylize", "Raises the edges.", false},
    {K::halftone, "Halftone", "Stylize", "Print-style dots.", false},
    {K::turbulentDisplace, "Turbulent Displace", "Distort", "Pushes pixels with noise.", false},
    {K::waveWarp, "Wave Warp", "Distort", "Sine wave along an angle.", false},
    {K::bulge, "Bulge", "Distort", "Pushes the center in or out.", false},
    {K::twirl, "Twirl", "Distort", "Spins pixels around a center.", false},
    {K::mirror, "Mirror", "Distort", "Reflects one side onto the other.", false},
    {K::motionTile, "Motion Tile", "Distort", "Repeats the layer.", false},
    {K::transform, "Transform", "Distort", "A second transform inside the effect stack.", false},
    {K::linearWipe, "Linear Wipe", "Transition", "Wipes on a straight edge.", false},
    {K::radialWipe, "Radial Wipe", "Transition", "Clock wipe around a center.", false},
    {K::venetianBlinds, "Venetian Blinds", "Transition", "Banded wipe.", false},
    {K::lightLeak, "Light Leak", "Transition", "Warm streaks of light.", false},
    {K::particles, "Particle World", "Simulation", "A small fountain of particles.", false},
};

// One numeric control of a kind. effectSpec scans the whole table, so a kind's rows need not be
// adjacent, but their relative order becomes the order of the spec's params.
struct ParamRow {
    EffectKind kind;
    // A key from PK, unique only within a kind: radius, for one, serves gaussianBlur,
    // directionalBlur, glow, dropShadow, vignette, bulge and twirl.
    std::string_view key;
    // The label shown for the control, which may differ from the key: dropShadow's radius is
    // labelled Softness, and mirror's axis is labelled Horizontal.
    std::string_view name;
    double defaultValue;
    // Bounds carry each kind's own units: transform's opacity runs from 0 to 100 and its scales
    // default to 100, while fill's opacity runs from 0 to 1.
    double minValue;
    double maxValue;
};

// Within a kind, rows follow the order the controls are listed in. Curves, for example, gets y0 to
// y4 with defaults rising by 0.25 from 0 to 1. Several rows run from 0 to 1 with default 0, such
// as spin, invert, inside, axis and mirror.
constexpr ParamRow kParams[] = {
    // Blur
    {K::gaussianBlur, PK::radius, "Radius", 20, 0, 400},
    {K::directionalBlur, PK::radius, "Radius", 20, 0, 400},
    {K::directionalBlur, PK::angle, "Angle", 0, -360, 360},
    {K::radialBlur, PK::amount, "Amount", 12, 0, 80},
    {K::radialBlur, PK::centerX, "Center X", 0.5, 0, 1},
    {K::radialBlur, PK::centerY, "Center Y", 0.5, 0, 1},
    {K::radialBlur, PK::spin, "Spin", 0, 0, 1},
    {K::glow, PK::radius, "Radius", 18, 0, 200},
    {K::glow, PK::intensity, "Intensity", 1, 0, 5},
    // Color
    {K::levels, PK::inBlack, "Input Black", 0, 0, 1},
    {K::levels, PK::inWhite, "Input White", 1, 0, 1},
    {K::levels, PK::gamma, "Gamma", 1, 0.1, 4},
    {K::levels, PK::outBlack, "Output Black", 0, 0, 1},
    {K::levels, PK::outWhite, "Output White", 1, 0, 1},
    {K::curves, PK::y0, "Shadows", 0, 0, 1},
    {K::curves, PK::y1, "Quarter", 0.25, 0, 1},
    {K::curves, PK::y2, "Midtones", 0.5, 0, 1},
    {K::curves, PK::y3, "Three Quarter", 0.75, 0, 1},
    {K::curves, PK::y4, "Highlights", 1, 0, 1},
    {K::hueSaturation, PK::hue, "Hue", 0, -180, 180},
    {K::hueSaturation, PK::saturation, "Saturation", 1, 0, 3},
    {K::hueSaturation, PK::brightness, "Brightness", 0, -1, 1},
    {K::tint, PK::amount, "Amount", 1, 0, 1},
    {K::fill, PK::opacity, "Opacity", 1, 0, 1},
    {K::exposure, PK::ev, "Exposure", 0, -5, 5},
    {K::exposure, PK::gamma, "Gamma", 1, 0.1, 4},
    {K::lut, PK::intensity, "Intensity", 1, 0, 1},
    // Keying
    {K::chromaKey, PK::threshold, "Threshold", 0.4, 0, 1.2},
    {K::chromaKey, PK::softness, "Softness", 0.12, 0, 0.5},
    {K::chromaKey, PK::despill, "Despill", 0.6, 0, 1},
    {K::lumaKey, PK::low, "Low", 0, 0, 1},
    {K::lumaKey, PK::high, "High", 1, 0, 1},
    {K::lumaKey, PK::softness, "Softness", 0.05, 0, 0.4},
    {K::lumaKey, PK::invert, "Invert", 0, 0, 1},
    // Stylize
    {K::dropShadow, PK::opacity, "Opacity", 0.75, 0, 1},
    {K::dropShadow, PK::distance, "Distance", 16, 0, 400},
    {K::dropShadow, PK::angle, "Angle", 135, -360, 360},
    {K::dropShadow, PK::radius, "Softness", 12, 0, 100},
    {K::stroke, PK::width, "Width", 4, 0, 40},
    {K::stroke, PK::opacity, "Opacity", 1, 0, 1},
    {K::stroke, PK::inside, "Inside", 0, 0, 1},
    {K::noise, PK::amount, "Amount", 0.18, 0, 1},
    {K::noise, PK::monochrome, "Monochrome", 1, 0, 1},
    {K::fractalNoise, PK::contrast, "Contrast", 1.2, 0, 3},
    {K::fractalNoise, PK::brightness, "Brightness", 0, -1, 1},
    {K::fractalNoise, PK::scale, "Scale", 1, 0.1, 8},
    {K::fractalNoise, PK::complexity, "Complexity", 4, 1, 6},
    {K::fractalNoise, PK::evolution, "Evolution", 0, 0, 1000},
    {K::gradientRamp, PK::startX, "Start X", 0.5, -0.5, 1.5},
    {K::gradientRamp, PK::startY, "Start Y", 0, -0.5, 1.5},
    {K::gradientRamp, PK::endX, "End X", 0.5, -0.5, 1.5},
    {K::gradientRamp, PK::endY, "End Y", 1, -0.5, 1.5},
    {K::fourColorGradient, PK::amount, "Amount", 1, 0, 1},
    {K::vignette, PK::intensity, "Intensity", 0.8, 0, 2},
    {K::vignette, PK::radius, "Radius", 1, 0, 2},
    {K::mosaic, PK::size, "Size", 16, 1, 200},
    {K::posterize, PK::levels, "Levels", 6, 2, 32},
    {K::findEdges, PK::intensity, "Intensity", 1, 0, 3},
    {K::emboss, PK::strength, "Strength", 1, 0, 3},
    {K::halftone, PK::angle, "Angle", 30, -180, 180},
    {K::halftone, PK::width, "Width", 6, 1, 40},
    {K::halftone, PK::sharpness, "Sharpness", 0.7, 0, 1},
    // Distort
    {K::turbulentDisplace, PK::amount, "Amount", 30, 0, 200},
    {K::turbulentDisplace, PK::size, "Size", 80, 4, 400},
    {K::turbulentDisplace, PK::evolution, "Evolution", 0, 0, 1000},
    {K::waveWarp, PK::amplitude, "Amplitude", 16, 0, 200},
    {K::waveWarp, PK::frequency, "Frequency", 2, 0, 20},
    {K::waveWarp, PK::phase, "Phase", 0, 0, 360},
    {K::waveWarp, PK::angle, "Angle", 0, -360, 360},
    {K::bulge, PK::radius, "Radius", 200, 1, 2000},
    {K::bulge, PK::amount, "Amount", 0.5, -1, 1},
    {K::bulge, PK::centerX, "Center X", 0.5, 0, 1},
    {K::bulge, PK::centerY, "Center Y", 0.5, 0, 1},
    {K::twirl, PK::angle, "Angle", 90, -720, 720},
    {K::twirl, PK::radius, "Radius", 220, 1, 2000},
    {K::twirl, PK::centerX, "Center X", 0.5, 0, 1},
    {K::twirl, PK::centerY, "Center Y", 0.5, 0, 1},
    {K::mirror, PK::axis, "Horizontal", 0, 0, 1},
    {K::mirror, PK::offset, "Center", 0.5, 0, 1},
    {K::motionTile, PK::scale, "Tile Scale", 100, 5, 400},
    {K::motionTile, PK::mirror, "Mirror Edges", 0, 0, 1},
    {K::transform, PK::anchorX, "Anchor X", 0.5, -1, 2},
    {K::transform, PK::anchorY, "Anchor Y", 0.5, -1, 2},
    {K::transform, PK::positionX, "Position X", 0, -2000, 2000},
    {K::transform, PK::positionY, "Position Y", 0, -2000, 2000},
    {K::transform, PK::scaleX, "Scale X", 100, 0, 400},
    {K::transform, PK::scaleY, "Scale Y", 100, 0, 400},
    {K::transform, PK::rotation, "Rotation", 0, -720, 720},
    {K::transform, PK::skew, "Skew", 0, -60, 60},
    {K::transform, PK::opacity, "Opacity", 100, 0, 100},
    // Transition
    {K::linearWipe, PK::completion, "Completion", 0, 0, 1},
    {K::linearWipe, PK::angle, "Angle", 0, -360, 360},
    {K::linearWipe, PK::feather, "Feather", 0.04, 0, 0.4},
    {K::radialWipe, PK::completion, "Completion", 0, 0, 1},
    {K::radialWipe, PK::startAngle, "Start Angle", -90, -360, 360},
    {K::radialWipe, PK::centerX, "Center X", 0.5, 0, 1},
    {K::radialWipe, PK::centerY, "Center Y", 0.5, 0, 1},
    {K::radialWipe, PK::feather, "Feather", 0.02, 0, 0.3},
    {K::venetianBlinds, PK::completion, "Completion", 0, 0, 1},
    {K::venetianBlinds, PK::angle, "Angle", 0, -360, 360},
    {K::venetianBlinds, PK::width, "Width", 48, 4, 400},
    {K::venetianBlinds, PK::feather, "Feather", 0.08, 0, 0.5},
    {K::lightLeak, PK::intensity, "Intensity", 0.75, 0, 2},
    {K::lightLeak, PK::angle, "Angle", 35, -180, 180},
    {K::lightLeak, PK::centerX, "Center X", 0.15, 0, 1},
    {K::lightLeak, PK::centerY, "Center Y", 0.2, 0, 1},
    {K::lightLeak, PK::warm, "Warmth", 0.8, 0, 1},
    // Simulation
    {K::particles, PK::birthRate, "Birth Rate", 30, 0, 200},
    {K::particles, PK::life, "Longevity", 2, 0.05, 8},
    {K::particles, PK::velocity, "Velocity", 240, 0, 2000},
    {K::particles, PK::gravity, "Gravity", 600, -2000, 2000},
    {K::particles, PK::spread, "Spread", 36, 0, 180},
    {K::particles, PK::size, "Size", 8, 1, 80},
    {K::particles, PK::originX, "Origin X", 0.5, 0, 1},
    {K::particles, PK::originY, "Origin Y", 0.65, 0, 1},
    {K::particles, PK::seed, "Seed", 1, 0, 999},
};

// One colour control of a kind; a kind without rows here, such as levels, gets an empty colours
// list.
struct ColorRow {
    EffectKind kind;
    // Keys repeat across kinds: color, for example, serves fill, dropShadow, stroke and particles.
    std::string_view key;
    std::string_view name;
    // Several defaults repeat the channels of RGBA::gold, written out because that constant is not
    // constexpr and a constexpr table cannot read it.
    RGBA color;
};

constexpr ColorRow kColors[] = {
    {K::tint, "black", "Map Black", {0, 0, 0, 1}},
    {K::tint, "white", "Map White", {0.93, 0.72, 0.28, 1}},
    {K::fill, "color", "Color", {0.93, 0.72, 0.28, 1}},
    {K::chromaKey, "screen", "Screen Color", {0, 1, 0, 1}},
    {K::dropShadow, "color", "Color", {0, 0, 0, 1}},
    {K::stroke, "color", "Color", {1, 1, 1, 1}},
    {K::gradientRamp, "a", "Start Color", {0, 0, 0, 1}},
    {K::gradientRamp, "b", "End Color", {0.93, 0.72, 0.28, 1}},
    {K::fourColorGradient, "c1", "Top Left", {0.15, 0.2, 0.4, 1}},
    {K::fourColorGradient, "c2", "Top Right", {0.85, 0.45, 0.2, 1}},
    {K::fourColorGradient, "c3", "Bottom Left", {0.05, 0.05, 0.08, 1}},
    {K::fourColorGradient, "c4", "Bottom Right", {0.93, 0.72, 0.28, 1}},
    {K::particles, "color", "Color", {0.93, 0.72, 0.28, 1}},
};

// Together with the order check below, this makes kKinds[i] the row of the i-th case.
static_assert(std::size(kKinds) == json::EnumTraits<EffectKind>::cases.size());

// Compares kind by kind at each index, so a reordered or substituted row fails even when the count
// matches.
constexpr bool kindsFollowDeclarationOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i].kind != json::EnumTraits<EffectKind>::cases[i].first) return false;
    return true;
}
static_assert(kindsFollowDeclarationOrder(), "one kind row per case, in declaration order");

}  // namespace

EffectSpec effectSpec(EffectKind kind) {
    // A linear search over the kind rows; the asserts ensure that at most one row matches any
    // case.
    const auto row =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindRow& r) { return r.kind == kind; });
    EffectSpec spec;
    // kind is set before the lookup, so even the empty result names the kind asked for.
    spec.kind = kind;
    // Every case has a row (checked above); an out-of-range value cast into the enum gets an empty entry.
    if (row == std::end(kKinds)) return spec;
    spec.name = row->name;
    spec.category = row->category;
    spec.summary = row->summary;
    spec.hasLUT = row->hasLUT;
    // Scans every parameter row and keeps this kind's rows in table order, copying keys and names
    // into owned strings; levels, for example, yields inBlack, inWhite, gamma, outBlack and
    // outWhite.
    for (const auto& p : kParams)
        if (p.kind == kind)
            spec.params.push_back({std::string(p.key), std::string(p.name), p.defaultValue, p.minValue, p.maxValue});
    // Colours are gathered the same way: tint yields black, then white.
    for (const auto& c : kColors)
        if (c.kind == kind) spec.colors.push_back({std::string(c.key), std::string(c.name), c.color});
    return spec;
}

const std::vector<EffectSpec>& effectCatalog() {
    // Built on the first call, once, even when several threads make that call together; the
    // returned reference lives until program exit.
    static const std::vector<EffectSpec> catalog = [] {
        std::vector<EffectSpec> out;
        out.reserve(std::size(kKinds));
        // Specs follow the order of json::allCases; the reserve uses the size of kKinds, which the
        // assert above equates to the case count.
        for (const auto kind : json::allCases<EffectKind>()) out.push_back(effectSpec(kind));
        return out;
    }();
    return catalog;
}

std::vector<std::string> effectCategories() {
    std::vector<std::string> out;
    for (const auto& spec : effectCatalog())
        if (std::find(out.begin(), out.end(), spec.category) == out.end()) out.push_back(spec.category);
    return out;
}

}  // namespace kavren
