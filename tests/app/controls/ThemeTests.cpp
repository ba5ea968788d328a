/*
 * Checks the fixed palette that Theme's accessors hand out. Each named colour must be an RGB
 * QColor whose float components match the listed values and whose alpha is fully opaque. A further
 * check asks that one accessor give back the same object on each call.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"

namespace kavren::testing {
namespace theme_tests {

TEST(Theme, TheTenColours) {
    struct Case {
        const char* name;
        // Held by reference, so each case reads the object the accessor returns.
        const QColor& colour;
        float r, g, b;
    };
    const std::vector<Case> cases{
        {"bg", Theme::bg(), 0.11f, 0.11f, 0.12f},
        {"panel", Theme::panel(), 0.16f, 0.16f, 0.17f},
        {"header", Theme::header(), 0.22f, 0.22f, 0.23f},
        {"line", Theme::line(), 0.08f, 0.08f, 0.09f},
        {"text", Theme::text(), 0.9f, 0.9f, 0.88f},
        {"dim", Theme::dim(), 0.62f, 0.62f, 0.58f},
        {"accent", Theme::accent(), 0.93f, 0.72f, 0.28f},
        {"key", Theme::key(), 0.55f, 0.78f, 1.0f},
        {"playhead", Theme::playhead(), 0.95f, 0.78f, 0.35f},
        {"solo", Theme::solo(), 0.95f, 0.82f, 0.28f},
    };
    // Rounding to 16 bits moves a component by at most one step of 1/65535.
    constexpr float tolerance = 1.0f / 65535;  // QColor keeps 16 bits a component
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour.spec(), QColor::Rgb);
        EXPECT_NEAR(c.colour.redF(), c.r, tolerance);
        EXPECT_NEAR(c.colour.greenF(), c.g, tolerance);
        EXPECT_NEAR(c.colour.blueF(), c.b, tolerance);
        EXPECT_EQ(c.colour.alphaF(), 1.0f);
    }
}

// Equal addresses show the accessor returns one kept object, not a fresh colour per call.
TEST(Theme, MadeOnceAndKept) { EXPECT_EQ(&Theme::accent(), &Theme::accent()); }

}  // namespace theme_tests
}  // namespace kavren::testing
