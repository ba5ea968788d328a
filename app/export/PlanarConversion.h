#pragma once

#include <optional>

#include "app/engine/Image.h"
#include "app/media/MovieCodec.h"
#include "app/media/MovieWriter.h"

// Engine frames straight into an encoder's YUV picture, in one pass, instead of through 8-bit BGRA
// and swscale.
namespace kavren {

enum class PlanarLayout {
    yuv420p,    // 8-bit, chroma halved both ways (H.264, HEVC)
    yuv422p10,  // 10-bit little-endian words, chroma halved across (ProRes 422)
};

// The layout of the codec's encoder picture when the fused conversion writes it; none for codecs
// that keep alpha, which go through 8-bit BGRA.
std::optional<PlanarLayout> planarLayout(media::MovieCodec codec);

// Writes pixels (0, 0, width, height) of `frame` into `picture` (the layout's format, at least the
// frame's size), top row first. Each pixel is what the 8-bit output shows over black (colour
// clamped to [0, α], sRGB-encoded, multiplied by α again), kept in float rather than rounded to
// 8 bits, then BT.709 limited range as the writer's swscale conversion has it. Chroma is the mean
// of each 2 × 2 (4:2:0) or 2 × 1 (4:2:2) block, sited at its centre, where swscale filters
// bicubically: within a code or two on smooth colour; across hard edges 4:2:0 chroma may differ by
// a tenth of its range (the box is the narrower filter, as sharp as the grid allows). Columns and rows
// past the frame repeat its last ones. Rows run in parallel.
void convertToPlanar(const img::Image& frame, int width, int height, PlanarLayout layout,
                     const media::PicturePlanes& picture);

// The builds of `convertToPlanar`, which give the same codes; the plain call takes the fastest one
// this processor runs.
enum class PlanarBuild { baseline, avx2, avx512 };
bool planarBuildRuns(PlanarBuild build);
void convertToPlanar(const img::Image& frame, int width, int height, PlanarLayout layout,
                     const media::PicturePlanes& picture, PlanarBuild build);

// The plain per-pixel formula in double, which `convertToPlanar` matches within one code.
void convertToPlanarReference(const img::Image& frame, int width, int height, PlanarLayout layout,
                              const media::PicturePlanes& picture);

}  // namespace kavren
