// The separable blend modes' row kernels for the baseline instruction set: one pixel per vector.

#define KAVREN_BLEND_ENTRY separableRowBaseline
#define KAVREN_BLEND_FLOATS 4
#include "app/engine/BlendKernels.inc"
