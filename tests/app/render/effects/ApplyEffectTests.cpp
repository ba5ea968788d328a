#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "app/render/effects/EffectGeometry.h"

namespace kavren {
namespace apply_effect_tests {

using namespace fxtest;
using K = EffectKind;

// Every kind, in catalogue order.
std::vector<K> allKinds() {
    const auto cases = json::allCases<K>();
    return {cases.begin(), cases.end()};
}

const IRect kContent{6, 5, 21, 18};
const int kSize = 28;

Image picture() {
    return padded(kSize, kContent, [](int x, int y) { return noisePixel(x, y, 11, 0.1f, 0.9f); });
}

TEST(ApplyEffect, EveryKindKeepsThePicturesExtent) {
    const Image in = picture();
    for (const auto& [kind, name] : json::EnumTraits<EffectKind>::cases) {
        SCOPED_TRACE(std::string(name));
        const Image out = run(in, EffectInstance::make(kind), contentOf(kContent));
        EXPECT_EQ(out.extent(), in.extent());
        EXPECT_TRUE(allFinite(out));
    }
}

// With no stored parameters an arm uses its fallbacks; the catalogue's defaults equal them, except
// where the arms' own fallbacks differ on purpose (the corner colours, the leak's and the
// particles' settings).
TEST(ApplyEffect, FallbacksMatchTheCatalogueDefaults) {
    const Image in = picture();
    const std::set<K> ownFallbacks{K::fourColorGradient, K::lightLeak, K::particles};
    for (const K kind : allKinds()) {
        if (ownFallbacks.count(kind)) continue;
        SCOPED_TRACE(std::string(json::rawValue(kind)));
        const Image bare = run(in, makeEffect(kind), contentOf(kContent));
        const Image made = run(in, EffectInstance::make(kind), contentOf(kContent));
        EXPECT_TRUE(imagesNear(bare, made, in.pixels(), 0));
    }
}

// Values that keyframes or expressions can produce: nothing stalls, nothing turns to NaN.
TEST(ApplyEffect, AbsurdParametersStayFinite) {
    const Image in = picture();
    const char* keys[] = {"radius", "angle",  "amount",   "centerX", "centerY",   "spin", "intensity",
                          "size",   "levels", "strength", "width",   "sharpness", "scale"};
    for (const K kind : allKinds())
        for (const double v : {1e9, -1e9, double(INFINITY), -double(INFINITY), std::nan("")}) {
            SCOPED_TRACE(::testing::Message() << json::rawValue(kind) << " = " << v);
            Params params;
            for (const char* key : keys) params.emplace_back(key, v);
            if (kind == K::radialBlur) params[5].second = std::isnan(v) ? 0 : 1;  // both the spin and the zoom
            const Image out = run(in, makeEffect(kind, params), contentOf(kContent));
            EXPECT_EQ(out.extent(), in.extent());
            EXPECT_TRUE(allFinite(out));
        }
}

TEST(ApplyEffect, FractionsAreMeasuredFromTheContentsTopLeft) {
    const ContentRect c{100, 100, 50, 40};
    struct Case {
        double fx, fy;
        Vec2 want;
    };
    for (const Case& row : {Case{0, 0, {100, 140}}, Case{1, 1, {150, 100}}, Case{0.5, 0.5, {125, 120}},
                            Case{0.2, 0.25, {110, 130}}, Case{NAN, INFINITY, {100, 140}}}) {
        const Vec2 p = fx::contentPoint(c, row.fx, row.fy);
        EXPECT_EQ(p, row.want) << row.fx << ", " << row.fy;
    }
    // A centred effect acts on the middle of the content, not of the padded picture: the zoom
    // blur leaves the content's centre pixel alone.
    const IRect content{4, 2, 13, 11};  // centre (8.5, 6.5): pixel (8, 6)
    const Image in = padded(20, content, [](int x, int y) { return noisePixel(x, y, 4); });
    const Image out = run(in, makeEffect(K::radialBlur, {{"amount", 50}}), contentOf(content));
    EXPECT_TRUE(pixelNear(out.at(8, 6), in.at(8, 6), 1e-6));
    EXPECT_NE(out.at(10, 10), in.at(10, 10));
    // Centre (0, 0) is the content's top-left corner as seen: a bulge there leaves the bottom right.
    const Image corner =
        run(in, makeEffect(K::bulge, {{"centerX", 0}, {"centerY", 0}, {"radius", 4}}), contentOf(content));
    EXPECT_NE(corner.at(4, 10), in.at(4, 10));
    EXPECT_EQ(corner.at(12, 2), in.at(12, 2));
}

}  // namespace apply_effect_tests
}  // namespace kavren
