/*
 * Turns a layer's effect stack into plain EffectBlock values for the controls at one time, and
 * formats the LUT button title and note. Each effect's rows follow its kind's catalogue entry.
 * Values are read through the instance's own number and color readers with its seed, so the panel
 * shows the same numbers the effect engine reads.
 */
#include "app/panels/EffectBlocks.h"

#include <QFileInfo>

#include "app/controls/QtText.h"
#include "model/animation/Evaluate.h"
#include "model/effects/EffectCatalog.h"
#include "model/scene/SeedOffsets.h"

namespace kavren {

QString lutButtonTitle(const std::optional<std::string>& path) {
    // Only the last path component is shown, so "/looks/warm.cube" becomes "warm.cube".
    if (!path) return QStringLiteral("Choose .cube LUT");
    return QFileInfo(qs(*path)).fileName();
}

QString lutNote(const std::optional<CubeError>& problem) {
    if (!problem) return {};
    return QStringLiteral("Not applied: ") + qs(problem->text()) + QLatin1Char('.');
}

std::vector<EffectBlock> effectBlocks(const Layer& layer, double time, const LutCheck& lutCheck) {
    std::vector<EffectBlock> blocks;
    for (const EffectInstance& effect : layer.effects) {
        const EffectSpec spec = effectSpec(effect.kind);
        EffectBlock block;
        block.id = effect.id;
        block.name = qs(effect.name);
        block.enabled = effect.enabled;
        block.isLUT = effect.kind == EffectKind::lut;
        block.lutTitle = lutButtonTitle(effect.lutPath);
        // A note is set only for a LUT effect that has a chosen file and when a check was
        // supplied; in every other case lutNote stays empty.
        if (block.isLUT && effect.lutPath && lutCheck) block.lutNote = lutNote(lutCheck(*effect.lutPath));
        const double seed = effectSeed(layerSeed(layer), effect);
        const QString prefix = qs(effect.id.text()) + QLatin1Char('.');
        for (const EffectParam& param : spec.params) {
            const auto stored = effect.params.find(param.key);
            // This track, whether stored or a constant at the default, decides only the two flags:
            // any keyframe makes the row animated, and a key within kEffectKeyTolerance of `time`
            // makes it keyed.
            const AnimProp1 anim =
                stored != effect.params.end() ? stored->second : AnimProp1::constant(param.defaultValue);
            // The effect engine's own reader: a missing parameter reads as the catalogue default.
            block.params.push_back({qs(param.key), qs(param.name), prefix + qs(param.key),
                                    effect.number(param.key, time, seed, param.defaultValue),
                                    ValueRange{param.minValue, param.maxValue}, !anim.keyframes.empty(),
                                    anim.keyNear(time, kEffectKeyTolerance).has_value()});
        }
        // Colour slots carry no animated or keyed flags; each colour is read at the same time and
        // with the same seed as the parameters.
        for (const EffectColorSlot& slot : spec.colors)
            block.colors.push_back({qs(slot.key), qs(slot.name), effect.color(slot.key, time, seed, slot.color),
                                    qs(slot.name) + QStringLiteral(": click to change this color")});
        blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace kavren
