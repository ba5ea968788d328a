/*
 * Resolves every active light layer into a LightEval at a time, then sums them into a per-channel
 * Shade for a surface point. Each animated number is read with its own seed from lightSeeds.
 * Position comes from the layer's world anchor. Direction points toward the point of interest,
 * which is placed through the parent's world matrix.
 */
#include "model/scene/Lights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/animation/Evaluate.h"
#include "model/scene/LayerTransform.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

const Shade Shade::white{1, 1, 1};

namespace {

// Also requires light settings, because resolveLight dereferences them unconditionally.
bool isActiveLight(const Layer& layer, double time) {
    return layer.kind == LayerKind::light && layer.visible && layer.inPoint <= time && time < layer.outPoint &&
           layer.light.has_value();
}

LightEval resolveLight(const Layer& layer, const Composition& comp, double time) {
    const LightSettings& settings = *layer.light;
    const LightSeeds seeds = lightSeeds(layerSeed(layer));
    LightEval out;
    out.type = settings.lightType;
    out.position = anchorWorld(layer, comp, time);

    const Vec3 poi{evaluateProp(settings.pointOfInterestX, time, seeds.pointOfInterestX),
                   evaluateProp(settings.pointOfInterestY, time, seeds.pointOfInterestY),
                   evaluateProp(settings.pointOfInterestZ, time, seeds.pointOfInterestZ)};
    // The point of interest is in the parent's space rather than the light's own, so the light's
    // rotation does not move the point it aims at.
    const Mat4 parent = layer.parentID ? worldMatrix(*layer.parentID, comp, time) : Mat4::identity();
    // The (0, 0, 1) argument stands for the direction used when the point of interest coincides
    // with the light.
    out.direction = (parent.transformPoint(poi) - out.position).normalized({0, 0, 1});

    out.color = settings.color;
    out.intensity = evaluateProp(settings.intensity, time, seeds.intensity);
    out.coneAngle = evaluateProp(settings.coneAngle, time, seeds.coneAngle);
    out.coneFeather = evaluateProp(settings.coneFeather, time, seeds.coneFeather);
    out.falloff = evaluateProp(settings.falloff, time, seeds.falloff);
    out.castsShadows = settings.castsShadows.value_or(false);
    return out;
}

// 1 inside the inner cone, fading linearly to 0 at the cone's edge.
double spotFactor(const LightEval& light, const Vec3& point) {
    const Vec3 toPoint = (point - light.position).normalized({0, 0, 1});
    const Vec3 axis = light.direction.normalized({0, 0, 1});
    // The clamp keeps acos defined when rounding pushes the dot product slightly past ±1.
    const double angle = std::acos(clampDouble(toPoint.dot(axis), -1, 1)) * 180 / std::numbers::pi;
    const double halfRaw = light.coneAngle * 0.5;
    const double half = halfRaw >= 0.1 ? halfRaw : 0.1;
    const double feather = clampDouble(light.coneFeather, 0, 100);
    const double featherWidth = feather / 100 * half;
    // A 90° cone with 50 feather gives half 45, featherWidth 22.5 and inner 22.5. A point 30° off
    // the axis then gets 1 − 7.5 / 22.5 ≈ 0.67.
    const double inner = half - featherWidth;
    if (angle >= half) return 0;
    // A feather too narrow to divide by gives a hard edge.
    if (featherWidth >= 0.0001 && angle > inner) return 1 - (angle - inner) / featherWidth;
    return 1;
}

}  // namespace

std::vector<LightEval> evaluateLights(const Composition& comp, double time) {
    std::vector<LightEval> lights;
    for (const Layer& layer : comp.layers)
        if (isActiveLight(layer, time)) lights.push_back(resolveLight(layer, comp, time));
    return lights;
}

Shade shadeLayer(const Vec3& position, const Vec3& normal, std::span<const LightEval> lights) {
    if (lights.empty()) return Shade::white;
    const Vec3 n = normal.normalized({0, 0, -1});
    double r = 0, g = 0, b = 0;
    bool shadows = false;
    for (const LightEval& light : lights) {
        // Any single shadow-casting light switches on the darkening below.
        shadows = shadows || light.castsShadows;
        // An intensity of 100 gives a weight of 1.
        const double k = (light.intensity > 0 ? light.intensity : 0) / 100;  // NaN counts as 0
        switch (light.type) {
        case LightType::point:
        case LightType::spot: {
            const Vec3 toLight = light.position - position;
            // The floor on d avoids division by zero when the surface sits on the light.
            const double d = std::max(toLight.length(), 0.0001);
            double lambert = std::max(n.dot(toLight / d), 0.0);
            if (light.type == LightType::spot) lambert *= spotFactor(light, position);
            // The falloff is the distance at which the light halves: falloff 100 at d 100 gives 1
            // / (1 + 1) = 0.5.
            const double atten = light.falloff > 0.5 ? 1 / (d / light.falloff + 1) : 1;
            const double f = k * lambert * atten;
            r += light.color.r * f;
            g += light.color.g * f;
            b += light.color.b * f;
            break;
        }
        case LightType::parallel: {
            const Vec3 a = light.direction.normalized({0, 0, 1});
            // `direction` points away from the light, so a surface lit head-on has a normal
            // opposite to it, hence the negation.
            const double lambert = std::max(n.dot(a * -1.0), 0.0);
            r += k * light.color.r * lambert;
            g += k * light.color.g * lambert;
            b += k * light.color.b * lambert;
            break;
        }
        case LightType::ambient:
            r += light.color.r * k;
            g += light.color.g * k;
            b += light.color.b * k;
            break;
        }
    }
    if (shadows) {
        r *= 0.72;
        g *= 0.72;
        b *= 0.72;
    }
    return {clampDouble(r, 0, 2), clampDouble(g, 0, 2), clampDouble(b, 0, 2)};
}

}  // namespace kavren
