#include "app/panels/EffectBlocks.h"

#include <QFileInfo>

#include "app/controls/QtText.h"
#include "model/animation/Evaluate.h"
#include "model/effects/EffectCatalog.h"

namespace kavren {

QString lutButtonTitle(const std::optional<std::string>& path) {
    if (!path) return QStringLiteral("Choose .cube LUT");
    return QFileInfo(qs(*path)).fileName();
}

std::vector<EffectBlock> effectBlocks(const Layer& layer, double time) {
    std::vector<EffectBlock> blocks;
    for (const EffectInstance& effect : layer.effects) {
        const EffectSpec spec = effectSpec(effect.kind);
        EffectBlock block;
        block.id = effect.id;
        block.name = qs(effect.name);
        block.enabled = effect.enabled;
        block.isLUT = effect.kind == EffectKind::lut;
        block.lutTitle = lutButtonTitle(effect.lutPath);
        const double seed = stableSeed(effect.id);
        const QString prefix = qs(effect.id.text()) + QLatin1Char('.');
        for (const EffectParam& param : spec.params) {
            const auto stored = effect.params.find(param.key);
            const AnimProp1 anim =
                stored != effect.params.end() ? stored->second : AnimProp1::constant(param.defaultValue);
            block.params.push_back({qs(param.key), qs(param.name), prefix + qs(param.key),
                                    evaluateProp(anim, time, seed), ValueRange{param.minValue, param.maxValue},
                                    !anim.keyframes.empty(), anim.keyNear(time, kEffectKeyTolerance).has_value()});
        }
        for (const EffectColorSlot& slot : spec.colors) {
            RGBA colour = slot.color;
            if (const auto stored = effect.colors.find(slot.key); stored != effect.colors.end()) {
                const AnimColor& c = stored->second;
                colour = {evaluateProp(c.r, time, 0.1), evaluateProp(c.g, time, 0.2), evaluateProp(c.b, time, 0.3),
                          evaluateProp(c.a, time, 0.4)};
            }
            block.colors.push_back(
                {qs(slot.key), qs(slot.name), colour, qs(slot.name) + QStringLiteral(": click to change this color")});
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace kavren
