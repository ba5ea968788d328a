#pragma once

// What the processor runs beyond the baseline x86-64 instruction set. The engine's kernels that are
// built again for wider vectors (blurs, blends, resampling, the sRGB conversions, the export's
// planar rows) choose their build by these. Each is worked out once; false off x86.

namespace kavren::img {

bool hasAvx2();
bool hasAvx512();  // AVX-512F

}  // namespace kavren::img
