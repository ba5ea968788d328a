/*
 * Creates effect instances from catalogue entries, evaluates their animated values at a given
 * time, and moves them to and from JSON. make fills the params and colors maps from
 * effectSpec(kind). number and color read only those maps, so they see whatever make, fromJson or
 * later edits left there.
 */
#include "model/effects/EffectInstance.h"

#include "model/animation/Evaluate.h"
#include "model/effects/EffectCatalog.h"

namespace kavren {

EffectInstance EffectInstance::make(EffectKind kind) {
    const EffectSpec spec = effectSpec(kind);
    EffectInstance fx;
    fx.id = Uuid::random();
    fx.kind = kind;
    fx.name = spec.name;
    fx.enabled = true;
    // insert_or_assign means that a repeated key would keep its last default rather than its
    // first.
    for (const auto& p : spec.params) fx.params.insert_or_assign(p.key, AnimProp1::constant(p.defaultValue));
    for (const auto& c : spec.colors) fx.colors.insert_or_assign(c.key, AnimColor(c.color));
    return fx;
}

double EffectInstance::number(std::string_view key, double time, double seed, double fallback) const {
    // The map uses std::string keys with the default comparison, so the view must become a string
    // before it can be searched.
    const auto it = params.find(std::string(key));
    if (it == params.end()) return fallback;
    return evaluateProp(it->second, time, seed + stableSeed(key));
}

RGBA EffectInstance::color(std::string_view key, double time, double seed, const RGBA& fallback) const {
    const auto it = colors.find(std::string(key));
    if (it == colors.end()) return fallback;
    const double s = seed + stableSeed(key);
    const AnimColor& c = it->second;
    // Each channel adds its own offset to s, so the four channels are never evaluated with one
    // shared seed.
    return {evaluateProp(c.r, time, s + 0.1), evaluateProp(c.g, time, s + 0.2), evaluateProp(c.b, time, s + 0.3),
            evaluateProp(c.a, time, s + 0.4)};
}

EffectInstance EffectInstance::fromJson(const Json& j) {
    EffectInstance fx;
    fx.id = json::required<Uuid>(j, "id");
    fx.kind = json::required<EffectKind>(j, "kind");
    fx.name = json::required<std::string>(j, "name");
    fx.enabled = json::required<bool>(j, "enabled");
    fx.params = json::required<std::map<std::string, AnimProp1>>(j, "params");
    fx.colors = json::required<std::map<std::string, AnimColor>>(j, "colors");
    fx.lutPath = json::optional<std::string>(j, "lutPath");
    return fx;
}

// Keys go out in alphabetical order. fromJson reads by name, so this order has no effect on
// reading back.
void EffectInstance::write(json::Writer& out) const {
    json::put(out, "colors", colors);
    json::put(out, "enabled", enabled);
    json::put(out, "id", id);
    json::put(out, "kind", kind);
    json::put(out, "lutPath", lutPath);
    json::put(out, "name", name);
    json::put(out, "params", params);
}

}  // namespace kavren
