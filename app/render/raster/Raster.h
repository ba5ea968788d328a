#pragma once

// Everything the renderer draws in 2D before the engine takes it in: shapes, masks, particles,
// byte images, text, the viewer's checkerboard and the placeholder, each on the raster canvas.

#include "app/render/raster/ByteImage.h"
#include "app/render/raster/Canvas.h"
#include "app/render/raster/Checker.h"
#include "app/render/raster/ParticleDots.h"
#include "app/render/raster/Path.h"
#include "app/render/raster/Placeholder.h"
#include "app/render/raster/Polyline.h"
#include "app/render/raster/Shape.h"
#include "app/render/raster/SingleMask.h"
#include "app/render/raster/Text.h"
