// The blend modes' row kernels for the baseline instruction set: one pixel per vector in the
// separable modes, four per step in the whole-colour ones.

#define KAVREN_BLEND_ENTRY rowBaseline
#define KAVREN_BLEND_FLOATS 4
#include "app/engine/BlendKernels.inc"
