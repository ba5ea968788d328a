#pragma once

#include <vector>

namespace kavren {

// One particle at the requested time, in the layer image's pixels (y down).
struct ParticleDot {
    double x = 0, y = 0, radius = 0, alpha = 0;
    friend bool operator==(const ParticleDot&, const ParticleDot&) = default;
};

// The particles alive at `time`, in order of index. Stateless: each path follows in closed form from
// its index and the seed, so frames render identically in any order. At most 401 indices are
// examined per call, whatever the rate.
std::vector<ParticleDot> simulateParticles(double time, double width, double height, double birthRate, double life,
                                           double velocity, double gravity, double spread, double size, double originX,
                                           double originY, double seed);

}  // namespace kavren
