#include "model/scene/Particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavren {

namespace {

double hashFraction(double index, double seed) {
    const double h = std::sin(index * 127.1 + seed * 311.7) * 43758.5453;
    return h - std::floor(h);
}

}  // namespace

std::vector<ParticleDot> simulateParticles(double time, double width, double height, double birthRate, double life,
                                           double velocity, double gravity, double spread, double size, double originX,
                                           double originY, double seed) {
    std::vector<ParticleDot> dots;
    if (!(birthRate >= 0) || birthRate < 0.001 || time < 0) return dots;
    // A NaN or infinite time has no particles worth drawing and would make the window meaningless.
    if (!std::isfinite(time) || !std::isfinite(birthRate)) return dots;
    const double lifeSpan = life > 0.05 ? life : 0.05;
    const double first = std::max(std::floor((time - lifeSpan) * birthRate) - 1, 0.0);
    const double last = std::floor(time * birthRate) + 1;
    const double end = std::min(std::max(last, first), first + 400);
    // time × birthRate can overflow even when both are finite; inf − inf would make the count NaN.
    if (!std::isfinite(first) || !std::isfinite(end)) return dots;
    // A bounded integer count: `i += 1` on a huge double index would never advance.
    const int count = static_cast<int>(std::min(end - first, 400.0)) + 1;
    for (int step = 0; step < count; ++step) {
        const double i = first + step;
        const double birth = i / birthRate;
        const double age = time - birth;
        if (!(age >= 0 && age <= lifeSpan)) continue;
        const double r1 = hashFraction(i, seed);
        const double r2 = hashFraction(i + 3, seed + 9);
        const double angle = ((r1 + r1 - 1) * spread - 90) * std::numbers::pi / 180;
        const double speed = (((r2 + r2 - 1) * 0.5 + 0.5) * 0.7 + 0.65) * velocity;
        const double x = width * originX + age * (speed * std::cos(angle));
        const double y = (std::sin(angle) * speed * age + height * originY) + age * (age * (gravity * 0.5));
        const double shrunk = (age * (-0.35) / lifeSpan + 1) * size;
        const double radius = shrunk >= 0.5 ? shrunk : 0.5;
        const double fade = 1 - age / lifeSpan;
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) continue;
        dots.push_back({x, y, radius, fade >= 0 ? fade : 0});
    }
    return dots;
}

}  // namespace kavren
