#pragma once

#include <optional>
#include <string>

#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/PixelSize.h"
#include "model/project/TextContent.h"

namespace kavren {

// New layers for the editor's creation commands. Each returns a complete layer with a fresh id,
// built on the plain layer initialiser for `comp`, and never inserts it anywhere.
namespace LayerFactory {

// A layer showing the composition `sourceID`. Its anchor, position and out point come from
// `comp`, the composition the layer is made for, not from the nested one.
Layer precomp(std::string name, const Composition& comp, const Uuid& sourceID);

}  // namespace LayerFactory

// The pixel size of a text layer's raster: (400, 200) without content; otherwise grown from the
// font size, the longest line in user-perceived characters, the line count and |tracking|,
// plus a 480-pixel margin, each side at least 64.
PixelSize textRasterSize(const std::optional<TextContent>& text);

}  // namespace kavren
