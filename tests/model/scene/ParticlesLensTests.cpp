/*
 * Tests particle emission, timecode formatting and lens math. `simulateParticles` is pure: the
 * same arguments always give the same dots, and a window caps how many dots it returns.
 * `timecodeString` turns seconds and a frame rate into hours:minutes:seconds:frames, using `;`
 * before the frames for drop-frame rates. The lens functions convert between zoom, focal length
 * and angle of view, and clamp out-of-range input.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model/scene/Lens.h"
#include "model/scene/Particles.h"

namespace kavren {
namespace particles_lens_tests {

// Fixes every emitter setting except time, birth rate, life, seed, spread and gravity. The
// expected newborn position (100, 80) equals 200 × 0.5 and 100 × 0.8.
std::vector<ParticleDot> emit(double time, double birthRate, double life, double seed = 0, double spread = 30,
                              double gravity = 0) {
    return simulateParticles(time, 200, 100, birthRate, life, 100, gravity, spread, 4, 0.5, 0.8, seed);
}

// Emission stops for a zero, NaN, negative or infinite birth rate and for rates as low as 0.0009.
// It also stops for negative, NaN or infinite times.
TEST(Particles, NoEmissionCases) {
    EXPECT_TRUE(emit(1, 0, 1).empty());
    EXPECT_TRUE(emit(1, 0.0009, 1).empty());
    EXPECT_TRUE(emit(1, -5, 1).empty());
    EXPECT_TRUE(emit(1, std::nan(""), 1).empty());
    EXPECT_TRUE(emit(-0.1, 10, 1).empty());
    EXPECT_TRUE(emit(std::nan(""), 10, 1).empty());
    EXPECT_TRUE(emit(INFINITY, 10, 1).empty());
    EXPECT_TRUE(emit(1, INFINITY, 1).empty());
    // Both finite, but their product overflows the index window.
    EXPECT_TRUE(emit(1e300, 1e10, 1).empty());
}

// Caps the result at 401 dots even for extreme times. It also requires finite coordinates when
// speed or gravity is infinite or near the double maximum.
TEST(Particles, HugeTimesStayBoundedAndFinite) {
    // At 1e17 s adding 1 to the index no longer changes it; the walk must still end.
    const auto dots = emit(1e17, 50, 1e16);
    EXPECT_LE(dots.size(), 401u);
    EXPECT_TRUE(simulateParticles(1, 200, 100, 10, 1, INFINITY, 0, 30, 4, 0.5, 0.5, 0).empty() ||
                std::isfinite(simulateParticles(1, 200, 100, 10, 1, INFINITY, 0, 30, 4, 0.5, 0.5, 0)[0].x));
    for (const auto& d : simulateParticles(1, 200, 100, 10, 1, 1e308, 1e308, 30, 4, 0.5, 0.5, 0)) {
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
    }
}

TEST(Particles, NewbornSitsAtTheOrigin) {
    const auto dots = emit(0, 10, 1);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0], (ParticleDot{100, 80, 4, 1}));
}

// A particle whose age equals its life is still returned, with alpha 0 and radius 0.65 × 4.
TEST(Particles, AgeAtTheEndOfLifeIsStillDrawn) {
    // Index 0 born at 0 with life 2: at time 2 its age equals the life exactly.
    const auto dots = simulateParticles(2, 200, 100, 0.5, 2, 100, 0, 30, 4, 0.5, 0.5, 0);
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(dots.front().alpha, 0);
    EXPECT_DOUBLE_EQ(dots.front().radius, 0.65 * 4);
    // life 0 behaves as 0.05
    EXPECT_EQ(emit(3, 10, 0), emit(3, 10, 0.05));
}

TEST(Particles, WindowIsBoundedAndDeterministic) {
    // A rate of 10000 per second with a life of 10 s would exceed the window, so the count stays
    // between 300 and 401.
    const auto dots = emit(100, 10000, 10);
    EXPECT_LE(dots.size(), 401u);
    EXPECT_GT(dots.size(), 300u);
    EXPECT_EQ(dots, emit(100, 10000, 10));
    // Changing the seed moves particles but keeps each one's alpha and radius, which depend on age
    // alone.
    const auto a = emit(2, 20, 1, 0), b = emit(2, 20, 1, 77);
    ASSERT_EQ(a.size(), b.size());
    bool moved = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].alpha, b[i].alpha);
        EXPECT_EQ(a[i].radius, b[i].radius);
        moved |= a[i].x != b[i].x;
    }
    EXPECT_TRUE(moved);
}

TEST(Particles, SpreadZeroGoesStraightUpAndSeedZeroIndexZero) {
    // With spread 0 every particle stays on x = 100.
    for (const auto& d : emit(1.5, 10, 2, 5, 0)) EXPECT_NEAR(d.x, 100, 1e-9);
    // With seed 0, index 0 leaves at −90 − spread degrees at 0.76793… of the velocity.
    const auto dots = simulateParticles(1, 0, 0, 0.5, 5, 100, 0, 30, 4, 0, 0, 0);
    ASSERT_EQ(dots.size(), 1u);
    const double angle = -120 * 3.141592653589793 / 180;
    EXPECT_NEAR(dots[0].x / std::cos(angle), 76.793, 1e-3);
    EXPECT_NEAR(dots[0].y / std::sin(angle), 76.793, 1e-3);
}

TEST(Timecode, Table) {
    struct Case {
        const char* name;
        double time, fps;
        bool drop;
        const char* expected;
    };
    const Case cases[] = {
        {"zero", 0, 30, false, "00:00:00:00"},
        {"hour", 3725.5, 30, false, "01:02:05:15"},
        {"negative", -3, 30, false, "00:00:00:00"},
        {"no wrap", 360000, 25, false, "100:00:00:00"},
        {"29.97 plain", 60, 29.97, false, "00:00:59:28"},
        {"29.97 drop minute", 60, 29.97, true, "00:00:59;28"},
        {"29.97 drop skip", 60.06, 29.97, true, "00:01:00;02"},
        {"29.97 drop ten", 600, 29.97, true, "00:10:00;00"},
        {"25 drop ignored", 1, 25, true, "00:00:01:00"},
        {"30 drop ignored", 1, 30, true, "00:00:01:00"},
        {"59.94 drop", 60.06, 59.94, true, "00:01:00;04"},
        {"slow rate", 10, 0.4, false, "00:00:04:00"},
        {"nan time", std::nan(""), 30, false, "00:00:00:00"},
        {"infinite rate", 1, INFINITY, false, "00:00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timecodeString(c.time, c.fps, c.drop, 0), c.expected);
    }
    // The fourth argument is added in seconds: 1 + 2 reads as 3 seconds.
    EXPECT_EQ(timecodeString(1, 30, false, 2), "00:00:03:00");
    // Inputs that give no frame count format as zero on both paths.
    EXPECT_EQ(timecodeString(1, 30, false, std::nan("")), "00:00:00:00");
    EXPECT_EQ(timecodeString(1e300, 30, false, 0), "00:00:00:00");
    EXPECT_EQ(timecodeString(INFINITY, 29.97, true, 0), "00:00:00;00");
    EXPECT_EQ(timecodeString(1, 29.97, true, -INFINITY), "00:00:00;00");
    EXPECT_EQ(timecodeString(1e300, 59.94, true, 0), "00:00:00;00");
}

TEST(Lens, Conversions) {
    // Zoom is focal length × width / film size: 50 × 1920 / 36 ≈ 2666.67. Zoom is at least 1, and
    // a width of 0 gives a focal length of 50.
    EXPECT_NEAR(zoomForFocalLength(50, 1920, 36), 2666.6666666666665, 1e-9);
    EXPECT_EQ(zoomForFocalLength(0.001, 10, 36), 1);
    EXPECT_EQ(focalLengthForZoom(1000, 0, 36), 50);
    EXPECT_NEAR(focalLengthForZoom(2666.6666666666665, 1920, 36), 50, 1e-12);
    // The angle of view is kept between 1 and 170 degrees, and NaN gives 170. A NaN angle gives a
    // zoom equal to the width.
    EXPECT_EQ(angleOfViewDegrees(1, 1920), 170);
    EXPECT_EQ(angleOfViewDegrees(std::nan(""), 1920), 170);
    EXPECT_EQ(zoomForAngleOfView(0.5, 1920), zoomForAngleOfView(1, 1920));
    EXPECT_EQ(zoomForAngleOfView(200, 1920), zoomForAngleOfView(170, 1920));
    EXPECT_EQ(zoomForAngleOfView(std::nan(""), 1920), 1920);
    EXPECT_GE(zoomForAngleOfView(170, 1), 1);
    EXPECT_NEAR(angleOfViewDegrees(zoomForAngleOfView(40, 1920), 1920), 40, 1e-9);
}

TEST(Lens, SnapToFrame) {
    // 1.02 s is frame 30.6 at 30 fps, which rounds to frame 31.
    EXPECT_DOUBLE_EQ(snapToFrame(1.02, 30), 31.0 / 30);
    EXPECT_EQ(snapToFrame(400, 0), 0);
    EXPECT_EQ(snapToFrame(600, 0), 1000);
}

}  // namespace particles_lens_tests
}  // namespace kavren
