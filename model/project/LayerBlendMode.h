#pragma once

// How a layer combines with what lies below it. Kept apart from LayerKinds.h so that the image
// engine, which composites by these modes, takes the enum without the JSON layer.
namespace kavren {

// The order is the order the pickers show, and the engine indexes its row kernels by it.
enum class LayerBlendMode {
    normal,
    add,
    multiply,
    screen,
    overlay,
    softLight,
    hardLight,
    darken,
    lighten,
    colorDodge,
    colorBurn,
    difference,
    exclusion,
    hue,
    saturation,
    color,
    luminosity,
    subtract,
};
inline constexpr int kLayerBlendModeCount = int(LayerBlendMode::subtract) + 1;

}  // namespace kavren
