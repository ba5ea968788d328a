/*
 * Checks the effect catalogue against an independently written table of every effect kind, field
 * by field and in order. The first test walks that table together with the catalogue and the
 * enum's case list, so catalogue order must match enum order. Later tests check rules that hold
 * across the catalogue: keys are unique, defaults lie inside their ranges, categories are grouped
 * in a fixed order, and only one kind takes a LUT. The remaining tests pin the text of each
 * parameter key constant and require the key list to follow the catalogue's order of first use.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/effects/EffectCatalog.h"
#include "model/effects/EffectKind.h"
#include "model/effects/PK.h"

namespace kavren {
namespace effect_catalog_tests {

// One expected slider. key is the stored parameter key and label is compared with
// EffectParam::name. def, min and max are compared with exact double equality, so each literal
// must match the catalogue's exactly.
struct ExpectedParam {
    const char* key;
    const char* label;
    double def, min, max;
};

// One expected colour control. Its channels are compared one at a time rather than through RGBA
// equality.
struct ExpectedColor {
    const char* key;
    const char* label;
    RGBA color;
};

// One expected catalogue entry. raw is the enum's raw text, and the two vectors give params and
// colours in the order the catalogue must list them.
struct ExpectedKind {
    const char* raw;
    const char* name;
    const char* category;
    const char* summary;
    std::vector<ExpectedParam> params;
    std::vector<ExpectedColor> colors;
};

// Colours shared by several entries. Each channel is compared exactly, so these must stay
// identical to the catalogue's values.
constexpr RGBA kGold{0.93, 0.72, 0.28, 1};
constexpr RGBA kBlack{0, 0, 0, 1};

// The whole catalogue, kind by kind, written out independently of the implementation's table.
const std::vector<ExpectedKind>& expectedCatalog() {
    // Built once, on the first call, as a function-local static and returned by reference. Entry
    // order matters: index i is paired with catalog[i] and with the i-th enum case. The grouping
    // matches the counts checked later: 4 Blur, 7 Color, 2 Keying, 12 Stylize, 7 Distort, 4
    // Transition and 1 Simulation kind.
    static const std::vector<ExpectedKind> kinds = {
        {"gaussianBlur", "Gaussian Blur", "Blur", "Softens the layer evenly.", {{"radius", "Radius", 20, 0, 400}}, {}},
        {"directionalBlur",
         "Directional Blur",
         "Blur",
         "Stretches the image along an angle.",
         {{"radius", "Radius", 20, 0, 400}, {"angle", "Angle", 0, -360, 360}},
         {}},
        {"radialBlur",
         "Radial Blur",
         "Blur",
         "Zoom or spin blur around a center.",
         {{"amount", "Amount", 12, 0, 80},
          {"centerX", "Center X", 0.5, 0, 1},
          {"centerY", "Center Y", 0.5, 0, 1},
          {"spin", "Spin", 0, 0, 1}},
         {}},
        {"glow",
         "Glow",
         "Blur",
         "Blooms the bright parts of the image.",
         {{"radius", "Radius", 18, 0, 200}, {"intensity", "Intensity", 1, 0, 5}},
         {}},
        {"levels",
         "Levels",
         "Color",
         "Sets black, white, and gamma.",
         {{"inBlack", "Input Black", 0, 0, 1},
          {"inWhite", "Input White", 1, 0, 1},
          {"gamma", "Gamma", 1, 0.1, 4},
          {"outBlack", "Output Black", 0, 0, 1},
          {"outWhite", "Output White", 1, 0, 1}},
         {}},
        {"curves",
         "Curves",
         "Color",
         "Five-point master curve.",
         {{"y0", "Shadows", 0, 0, 1},
          {"y1", "Quarter", 0.25, 0, 1},
          {"y2", "Midtones", 0.5, 0, 1},
          {"y3", "Three Quarter", 0.75, 0, 1},
          {"y4", "Highlights", 1, 0, 1}},
         {}},
        {"hueSaturation",
         "Hue/Saturation",
         "Color",
         "Shifts hue, saturation, and brightness.",
         {{"hue", "Hue", 0, -180, 180}, {"saturation", "Saturation", 1, 0, 3}, {"brightness", "Brightness", 0, -1, 1}},
         {}},
        {"tint",
         "Tint",
         "Color",
         "Maps dark and light pixels to two colors.",
         {{"amount", "Amount", 1, 0, 1}},
         {{"black", "Map Black", kBlack}, {"white", "Map White", kGold}}},
        {"fill",
         "Fill",
         "Color",
         "Replaces the layer color and keeps its alpha.",
         {{"opacity", "Opacity", 1, 0, 1}},
         {{"color", "Color", kGold}}},
        {"exposure",
         "Exposure",
         "Color",
         "Exposure and gamma.",
         {{"ev", "Exposure", 0, -5, 5}, {"gamma", "Gamma", 1, 0.1, 4}},
         {}},
        {"lut", "LUT", "Color", "Applies a .cube look.", {{"intensity", "Intensity", 1, 0, 1}}, {}},
        {"chromaKey",
         "Chroma Key",
         "Keying",
         "Green or blue screen key with despill.",
         {{"threshold", "Threshold", 0.4, 0, 1.2},
          {"softness", "Softness", 0.12, 0, 0.5},
          {"despill", "Despill", 0.6, 0, 1}},
         {{"screen", "Screen Color", {0, 1, 0, 1}}}},
        {"lumaKey",
         "Luma Key",
         "Keying",
         "Keys a brightness range.",
         {{"low", "Low", 0, 0, 1},
          {"high", "High", 1, 0, 1},
          {"softness", "Softness", 0.05, 0, 0.4},
          {"invert", "Invert", 0, 0, 1}},
         {}},
        {"dropShadow",
         "Drop Shadow",
         "Stylize",
         "Offset, blurred shadow.",
         {{"opacity", "Opacity", 0.75, 0, 1},
          {"distance", "Distance", 16, 0, 400},
          {"angle", "Angle", 135, -360, 360},
          {"radius", "Softness", 12, 0, 100}},
         {{"color", "Color", kBlack}}},
        {"stroke",
         "Stroke",
         "Stylize",
         "Colored edge around the alpha.",
         {{"width", "Width", 4, 0, 40}, {"opacity", "Opacity", 1, 0, 1}, {"inside", "Inside", 0, 0, 1}},
         {{"color", "Color", {1, 1, 1, 1}}}},
        {"noise",
         "Noise",
         "Stylize",
         "Grain that changes with time.",
         {{"amount", "Amount", 0.18, 0, 1}, {"monochrome", "Monochrome", 1, 0, 1}},
         {}},
        {"fractalNoise",
         "Fractal Noise",
         "Stylize",
         "Layered noise field.",
         {{"contrast", "Contrast", 1.2, 0, 3},
          {"brightness", "Brightness", 0, -1, 1},
          {"scale", "Scale", 1, 0.1, 8},
          {"complexity", "Complexity", 4, 1, 6},
          {"evolution", "Evolution", 0, 0, 1000}},
         {}},
        {"gradientRamp",
         "Gradient Ramp",
         "Stylize",
         "Two-color linear ramp.",
         {{"startX", "Start X", 0.5, -0.5, 1.5},
          {"startY", "Start Y", 0, -0.5, 1.5},
          {"endX", "End X", 0.5, -0.5, 1.5},
          {"endY", "End Y", 1, -0.5, 1.5}},
         {{"a", "Start Color", kBlack}, {"b", "End Color", kGold}}},
        {"fourColorGradient",
         "4-Color Gradient",
         "Stylize",
         "A color in each corner.",
         {{"amount", "Amount", 1, 0, 1}},
         {{"c1", "Top Left", {0.15, 0.2, 0.4, 1}},
          {"c2", "Top Right", {0.85, 0.45, 0.2, 1}},
          {"c3", "Bottom Left", {0.05, 0.05, 0.08, 1}},
          {"c4", "Bottom Right", kGold}}},
        {"vignette",
         "Vignette",
         "Stylize",
         "Darkens the corners.",
         {{"intensity", "Intensity", 0.8, 0, 2}, {"radius", "Radius", 1, 0, 2}},
         {}},
        {"mosaic", "Mosaic", "Stylize", "Pixelates the layer.", {{"size", "Size", 16, 1, 200}}, {}},
        {"posterize", "Posterize", "Stylize", "Reduces color steps.", {{"levels", "Levels", 6, 2, 32}}, {}},
        {"findEdges", "Find Edges", "Stylize", "Draws the edges.", {{"intensity", "Intensity", 1, 0, 3}}, {}},
        {"emboss", "Emboss", "Stylize", "Raises the edges.", {{"strength", "Strength", 1, 0, 3}}, {}},
        {"halftone",
         "Halftone",
         "Stylize",
         "Print-style dots.",
         {{"angle", "Angle", 30, -180, 180}, {"width", "Width", 6, 1, 40}, {"sharpness", "Sharpness", 0.7, 0, 1}},
         {}},
        {"turbulentDisplace",
         "Turbulent Displace",
         "Distort",
         "Pushes pixels with noise.",
         {{"amount", "Amount", 30, 0, 200}, {"size", "Size", 80, 4, 400}, {"evolution", "Evolution", 0, 0, 1000}},
         {}},
        {"waveWarp",
         "Wave Warp",
         "Distort",
         "Sine wave along an angle.",
         {{"amplitude", "Amplitude", 16, 0, 200},
          {"frequency", "Frequency", 2, 0, 20},
          {"phase", "Phase", 0, 0, 360},
          {"angle", "Angle", 0, -360, 360}},
         {}},
        {"bulge",
         "Bulge",
         "Distort",
         "Pushes the center in or out.",
         {{"radius", "Radius", 200, 1, 2000},
          {"amount", "Amount", 0.5, -1, 1},
          {"centerX", "Center X", 0.5, 0, 1},
          {"centerY", "Center Y", 0.5, 0, 1}},
         {}},
        {"twirl",
         "Twirl",
         "Distort",
         "Spins pixels around a center.",
         {{"angle", "Angle", 90, -720, 720},
          {"radius", "Radius", 220, 1, 2000},
          {"centerX", "Center X", 0.5, 0, 1},
          {"centerY", "Center Y", 0.5, 0, 1}},
         {}},
        {"mirror",
         "Mirror",
         "Distort",
         "Reflects one side onto the other.",
         {{"axis", "Horizontal", 0, 0, 1}, {"offset", "Center", 0.5, 0, 1}},
         {}},
        {"motionTile",
         "Motion Tile",
         "Distort",
         "Repeats the layer.",
         {{"scale", "Tile Scale", 100, 5, 400}, {"mirror", "Mirror Edges", 0, 0, 1}},
         {}},
        {"transform",
         "Transform",
         "Distort",
         "A second transform inside the effect stack.",
         {{"anchorX", "Anchor X", 0.5, -1, 2},
          {"anchorY", "Anchor Y", 0.5, -1, 2},
          {"positionX", "Position X", 0, -2000, 2000},
          {"positionY", "Position Y", 0, -2000, 2000},
          {"scaleX", "Scale X", 100, 0, 400},
          {"scaleY", "Scale Y", 100, 0, 400},
          {"rotation", "Rotation", 0, -720, 720},
          {"skew", "Skew", 0, -60, 60},
          {"opacity", "Opacity", 100, 0, 100}},
         {}},
        {"linearWipe",
         "Linear Wipe",
         "Transition",
         "Wipes on a straight edge.",
         {{"completion", "Completion", 0, 0, 1},
          {"angle", "Angle", 0, -360, 360},
          {"feather", "Feather", 0.04, 0, 0.4}},
         {}},
        {"radialWipe",
         "Radial Wipe",
         "Transition",
         "Clock wipe around a center.",
         {{"completion", "Completion", 0, 0, 1},
          {"startAngle", "Start Angle", -90, -360, 360},
          {"centerX", "Center X", 0.5, 0, 1},
          {"centerY", "Center Y", 0.5, 0, 1},
          {"feather", "Feather", 0.02, 0, 0.3}},
         {}},
        {"venetianBlinds",
         "Venetian Blinds",
         "Transition",
         "Banded wipe.",
         {{"completion", "Completion", 0, 0, 1},
          {"angle", "Angle", 0, -360, 360},
          {"width", "Width", 48, 4, 400},
          {"feather", "Feather", 0.08, 0, 0.5}},
         {}},
        {"lightLeak",
         "Light Leak",
         "Transition",
         "Warm streaks of light.",
         {{"intensity", "Intensity", 0.75, 0, 2},
          {"angle", "Angle", 35, -180, 180},
          {"centerX", "Center X", 0.15, 0, 1},
          {"centerY", "Center Y", 0.2, 0, 1},
          {"warm", "Warmth", 0.8, 0, 1}},
         {}},
        {"particles",
         "Particle World",
         "Simulation",
         "A small fountain of particles.",
         {{"birthRate", "Birth Rate", 30, 0, 200},
          {"life", "Longevity", 2, 0.05, 8},
          {"velocity", "Velocity", 240, 0, 2000},
          {"gravity", "Gravity", 600, -2000, 2000},
          {"spread", "Spread", 36, 0, 180},
          {"size", "Size", 8, 1, 80},
          {"originX", "Origin X", 0.5, 0, 1},
          {"originY", "Origin Y", 0.65, 0, 1},
          {"seed", "Seed", 1, 0, 999}},
         {{"color", "Color", kGold}}},
    };
    return kinds;
}

// Walks the expected table, the catalogue and the enum cases together by index. The three size
// assertions stop the test before any indexing if a list has gained or lost a kind.
TEST(EffectCatalog, EveryEntryMatchesTheExpectedTable) {
    const auto& expected = expectedCatalog();
    const auto& catalog = effectCatalog();
    const auto kinds = json::allCases<EffectKind>();
    ASSERT_EQ(expected.size(), 37u);
    ASSERT_EQ(kinds.size(), 37u);
    ASSERT_EQ(catalog.size(), 37u);

    std::size_t paramCount = 0, colorCount = 0, kindsWithoutColors = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& want = expected[i];
        // Tags each failure with the kind's raw name, so a mismatch among 37 entries points at the
        // right one.
        SCOPED_TRACE(want.raw);
        const EffectSpec& got = catalog[i];
        // Catalogue position i must hold the i-th enum case, and its raw text must match the
        // table. This ties the catalogue's order to the enum's case order.
        EXPECT_EQ(got.kind, kinds[i]);
        EXPECT_EQ(json::rawValue(got.kind), want.raw);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.category, want.category);
        EXPECT_EQ(got.summary, want.summary);
        // hasLUT is expected to be true only for the entry whose raw name is "lut".
        EXPECT_EQ(got.hasLUT, std::string(want.raw) == "lut");
        // Looking a kind up through effectSpec must give the same spec as reading the catalogue by
        // index.
        EXPECT_EQ(got, effectSpec(got.kind));

        // ASSERT rather than EXPECT, because a size mismatch would make the inner loop index past
        // the shorter vector.
        ASSERT_EQ(got.params.size(), want.params.size());
        for (std::size_t p = 0; p < want.params.size(); ++p) {
            SCOPED_TRACE(want.params[p].key);
            EXPECT_EQ(got.params[p].key, want.params[p].key);
            EXPECT_EQ(got.params[p].name, want.params[p].label);
            EXPECT_EQ(got.params[p].defaultValue, want.params[p].def);
            EXPECT_EQ(got.params[p].minValue, want.params[p].min);
            EXPECT_EQ(got.params[p].maxValue, want.params[p].max);
        }
        // The same guard, applied to the colour list.
        ASSERT_EQ(got.colors.size(), want.colors.size());
        for (std::size_t c = 0; c < want.colors.size(); ++c) {
            SCOPED_TRACE(want.colors[c].key);
            EXPECT_EQ(got.colors[c].key, want.colors[c].key);
            EXPECT_EQ(got.colors[c].name, want.colors[c].label);
            const RGBA& g = got.colors[c].color;
            const RGBA& w = want.colors[c].color;
            EXPECT_EQ(g.r, w.r);
            EXPECT_EQ(g.g, w.g);
            EXPECT_EQ(g.b, w.b);
            EXPECT_EQ(g.a, w.a);
        }
        // Running totals check the table as a whole. Tint and gradientRamp have 2 colours each,
        // fourColorGradient has 4, and fill, chromaKey, dropShadow, stroke and particles have 1
        // each. That gives 13 colours across 8 kinds and leaves 37 − 8 = 29 kinds without colours.
        paramCount += got.params.size();
        colorCount += got.colors.size();
        if (got.colors.empty()) ++kindsWithoutColors;
    }
    // 116 is the sum of every entry's parameter count, from 1 for gaussianBlur up to 9 each for
    // transform and particles.
    EXPECT_EQ(paramCount, 116u);
    EXPECT_EQ(colorCount, 13u);
    EXPECT_EQ(kindsWithoutColors, 29u);
}

// Checks every catalogue entry without the table. std::set::insert returns false for a repeated
// key, and each default must satisfy min ≤ default ≤ max. Equality at either end is allowed, as
// for curves' y0, which defaults to 0 in the range 0…1. Parameter and colour keys go into separate
// sets, so one name may appear once in each.
TEST(EffectCatalog, KeysAreUniqueWithinAnEntryAndDefaultsLieInTheirRange) {
    for (const auto& spec : effectCatalog()) {
        SCOPED_TRACE(spec.name);
        std::set<std::string> paramKeys, colorKeys;
        for (const auto& p : spec.params) {
            EXPECT_TRUE(paramKeys.insert(p.key).second) << p.key;
            EXPECT_LE(p.minValue, p.defaultValue) << p.key;
            EXPECT_LE(p.defaultValue, p.maxValue) << p.key;
        }
        for (const auto& c : spec.colors) EXPECT_TRUE(colorKeys.insert(c.key).second) << c.key;
    }
}

// effectCategories is called twice to show that repeated calls return the same list in the same
// order.
TEST(EffectCatalog, CategoriesInCatalogueOrderOnEveryCall) {
    const std::vector<std::string> want{"Blur", "Color", "Keying", "Stylize", "Distort", "Transition", "Simulation"};
    EXPECT_EQ(effectCategories(), want);
    EXPECT_EQ(effectCategories(), want);

    // Each category's kinds stand together, with the stated counts.
    const std::vector<std::size_t> counts{4, 7, 2, 12, 7, 4, 1};
    // The counters walk the catalogue in blocks. With counts 4, 7, 2, 12, 7, 4, 1, index runs
    // through 0–3 for Blur, 4–10 for Color, and so on up to 36 for Simulation, finishing at 37.
    std::size_t index = 0;
    for (std::size_t c = 0; c < want.size(); ++c)
        for (std::size_t n = 0; n < counts[c]; ++n, ++index) {
            // Stops before indexing out of range if the counts add up to more than the catalogue
            // holds.
            ASSERT_LT(index, effectCatalog().size());
            EXPECT_EQ(effectCatalog()[index].category, want[c]) << effectCatalog()[index].name;
        }
    // Catches the opposite case, where the catalogue holds kinds beyond the summed counts.
    EXPECT_EQ(index, effectCatalog().size());
}

// Compares hasLUT with the enum value directly, rather than through the raw text as the first test
// does.
TEST(EffectCatalog, OnlyLutTakesALookupTable) {
    for (const auto& spec : effectCatalog()) EXPECT_EQ(spec.hasLUT, spec.kind == EffectKind::lut) << spec.name;
}

// enumFromRaw accepts only the exact raw text. Different case, the empty string, a display name or
// a trailing space all give nullopt.
TEST(EffectKindText, RawValuesAreExactCaseNames) {
    struct Case {
        const char* text;
        std::optional<EffectKind> kind;
    };
    const Case cases[] = {
        {"gaussianBlur", EffectKind::gaussianBlur},
        {"GaussianBlur", std::nullopt},
        {"", std::nullopt},
        {"Gaussian Blur", std::nullopt},
        {"hueSaturation", EffectKind::hueSaturation},
        {"Hue/Saturation", std::nullopt},
        {"particles", EffectKind::particles},
        {"Particle World", std::nullopt},
        {"lut ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json::enumFromRaw<EffectKind>(c.text), c.kind);
    }
    // An enum value is written to JSON as a string holding its raw text.
    EXPECT_EQ(json::toJson(EffectKind::hueSaturation), Json("hueSaturation"));
    EXPECT_EQ(json::fromJson<EffectKind>(Json("fourColorGradient")), EffectKind::fourColorGradient);
    // fromJson throws ReadError both for an unknown string and for a value that is not a string at
    // all.
    EXPECT_THROW(json::fromJson<EffectKind>(Json("Hue/Saturation")), json::ReadError);
    EXPECT_THROW(json::fromJson<EffectKind>(Json(3)), json::ReadError);
}

// Each PK constant must equal the text of its own name. The list is asserted to hold 70 pairs, so
// dropping a line fails the count.
TEST(ParamKeys, EachTextIsItsName) {
    const std::pair<std::string_view, const char*> cases[] = {
        {PK::radius, "radius"},
        {PK::angle, "angle"},
        {PK::amount, "amount"},
        {PK::centerX, "centerX"},
        {PK::centerY, "centerY"},
        {PK::spin, "spin"},
        {PK::intensity, "intensity"},
        {PK::inBlack, "inBlack"},
        {PK::inWhite, "inWhite"},
        {PK::gamma, "gamma"},
        {PK::outBlack, "outBlack"},
        {PK::outWhite, "outWhite"},
        {PK::y0, "y0"},
        {PK::y1, "y1"},
        {PK::y2, "y2"},
        {PK::y3, "y3"},
        {PK::y4, "y4"},
        {PK::hue, "hue"},
        {PK::saturation, "saturation"},
        {PK::brightness, "brightness"},
        {PK::opacity, "opacity"},
        {PK::ev, "ev"},
        {PK::threshold, "threshold"},
        {PK::softness, "softness"},
        {PK::despill, "despill"},
        {PK::low, "low"},
        {PK::high, "high"},
        {PK::invert, "invert"},
        {PK::distance, "distance"},
        {PK::width, "width"},
        {PK::inside, "inside"},
        {PK::monochrome, "monochrome"},
        {PK::contrast, "contrast"},
        {PK::scale, "scale"},
        {PK::complexity, "complexity"},
        {PK::evolution, "evolution"},
        {PK::startX, "startX"},
        {PK::startY, "startY"},
        {PK::endX, "endX"},
        {PK::endY, "endY"},
        {PK::size, "size"},
        {PK::levels, "levels"},
        {PK::strength, "strength"},
        {PK::sharpness, "sharpness"},
        {PK::amplitude, "amplitude"},
        {PK::frequency, "frequency"},
        {PK::phase, "phase"},
        {PK::axis, "axis"},
        {PK::offset, "offset"},
        {PK::mirror, "mirror"},
        {PK::anchorX, "anchorX"},
        {PK::anchorY, "anchorY"},
        {PK::positionX, "positionX"},
        {PK::positionY, "positionY"},
        {PK::scaleX, "scaleX"},
        {PK::scaleY, "scaleY"},
        {PK::rotation, "rotation"},
        {PK::skew, "skew"},
        {PK::completion, "completion"},
        {PK::feather, "feather"},
        {PK::startAngle, "startAngle"},
        {PK::warm, "warm"},
        {PK::birthRate, "birthRate"},
        {PK::life, "life"},
        {PK::velocity, "velocity"},
        {PK::gravity, "gravity"},
        {PK::spread, "spread"},
        {PK::originX, "originX"},
        {PK::originY, "originY"},
        {PK::seed, "seed"},
    };
    ASSERT_EQ(std::size(cases), 70u);
    for (const auto& [key, name] : cases) EXPECT_EQ(key, name);
}

// Rebuilds the order of first use by scanning every catalogue parameter and keeping each key only
// the first time it appears. For example, "radius" enters from gaussianBlur, and its later uses in
// directionalBlur, glow and other kinds are skipped. PK::all must have the same length and the
// same order.
TEST(ParamKeys, AllListsTheCatalogueKeysInOrderOfFirstUse) {
    std::vector<std::string_view> firstUse;
    for (const auto& spec : effectCatalog())
        for (const auto& p : spec.params)
            if (std::find(firstUse.begin(), firstUse.end(), p.key) == firstUse.end()) firstUse.push_back(p.key);
    ASSERT_EQ(firstUse.size(), PK::all.size());
    for (std::size_t i = 0; i < firstUse.size(); ++i) EXPECT_EQ(PK::all[i], firstUse[i]) << "at " << i;
}

TEST(ParamKeys, OneKeyCarriesDifferentLabelsAndRangesPerKind) {
    // Finds a key in one kind's parameter list. If the key is absent, it records a non-fatal
    // failure and returns a default EffectParam, so the test keeps running and the comparison that
    // follows also fails.
    const auto find = [](EffectKind kind, std::string_view key) {
        for (const auto& p : effectSpec(kind).params)
            if (p.key == key) return p;
        ADD_FAILURE() << "no parameter " << key;
        return EffectParam{};
    };
    // The same key can carry a different label, default and range in each kind. radius is labelled
    // Softness, with 12 in 0…100, for dropShadow, but Radius, with 20 in 0…400, for gaussianBlur.
    // opacity runs 0…100 in transform but 0…1 in fill.
    EXPECT_EQ(find(EffectKind::dropShadow, PK::radius), (EffectParam{"radius", "Softness", 12, 0, 100}));
    EXPECT_EQ(find(EffectKind::gaussianBlur, PK::radius), (EffectParam{"radius", "Radius", 20, 0, 400}));
    EXPECT_EQ(find(EffectKind::transform, PK::opacity), (EffectParam{"opacity", "Opacity", 100, 0, 100}));
    EXPECT_EQ(find(EffectKind::fill, PK::opacity), (EffectParam{"opacity", "Opacity", 1, 0, 1}));
    EXPECT_EQ(find(EffectKind::motionTile, PK::scale), (EffectParam{"scale", "Tile Scale", 100, 5, 400}));
    EXPECT_EQ(find(EffectKind::fractalNoise, PK::scale), (EffectParam{"scale", "Scale", 1, 0.1, 8}));

    // Each bool comparison adds 0 or 1 to its count. radius appears in 7 kinds and angle in 8;
    // radialWipe's startAngle is a different key and is not counted.
    std::size_t radiusKinds = 0, angleKinds = 0;
    for (const auto& spec : effectCatalog())
        for (const auto& p : spec.params) {
            radiusKinds += p.key == PK::radius;
            angleKinds += p.key == PK::angle;
        }
    EXPECT_EQ(radiusKinds, 7u);
    EXPECT_EQ(angleKinds, 8u);
}

}  // namespace effect_catalog_tests
}  // namespace kavren
