#pragma once

#include "model/project/Project.h"

namespace kavren::bench {

// A project of `compositions` × `layersPerComp` layers at 1920 × 1080, the shape of a large real
// one: in every ten layers four solids, three texts and three shapes, position and opacity
// keyframed, an effect on every eighth layer (blur and drop shadow in turn). Ids are fresh on every
// call; the content is otherwise the same for the same sizes.
Project makeBenchProject(int compositions, int layersPerComp);

}  // namespace kavren::bench
