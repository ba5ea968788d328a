// The effect commands of the effects and effect controls panels: apply, remove, switch, set and
// animate parameters and colours, and choose a LUT file. Each edits the primary layer through the
// layer edit funnel.

#include <algorithm>

#include <QFileInfo>

#include "app/state/AppState.h"
#include "app/state/FileDialogs.h"
#include "model/effects/EffectCatalog.h"
#include "model/effects/EffectInstance.h"

namespace kavren {

namespace {

// Where a parameter the effect does not hold starts: its catalogue default, the value the renderer
// shows for it, or 0 for a key the catalogue does not know.
AnimProp1 startingParam(const EffectInstance& effect, const std::string& key) {
    if (const auto found = effect.params.find(key); found != effect.params.end()) return found->second;
    const EffectSpec spec = effectSpec(effect.kind);
    const auto param =
        std::find_if(spec.params.begin(), spec.params.end(), [&](const EffectParam& p) { return p.key == key; });
    return AnimProp1::constant(param != spec.params.end() ? param->defaultValue : 0.0);
}

}  // namespace

bool AppState::updateEffect(const Uuid& effectID, const QString& undoKey,
                            const std::function<void(EffectInstance&)>& edit) {
    if (!primaryLayerID_) return false;
    // An id the layer does not hold still records the step and refreshes, like any funnel edit.
    return updateLayer(*primaryLayerID_, undoKey, false, [&](Layer& layer) {
        const auto effect = std::find_if(layer.effects.begin(), layer.effects.end(),
                                         [&](const EffectInstance& fx) { return fx.id == effectID; });
        if (effect != layer.effects.end()) edit(*effect);
    });
}

void AppState::applyEffect(EffectKind kind) {
    if (primaryLayerID_) {
        updateLayer(*primaryLayerID_, QStringLiteral("effect"), false, [&](Layer& layer) {
            EffectInstance fx = EffectInstance::make(kind);
            // Numbered by the layers' names, as the effect names have always been.
            fx.name = nextName(QString::fromStdString(fx.name)).toStdString();
            setSelectedEffectID(fx.id);
            layer.effects.push_back(std::move(fx));
        });
    }
    setSideTab(SideTab::graph);
}

void AppState::removeEffect(const Uuid& effectID) {
    if (!primaryLayerID_) return;
    updateLayer(*primaryLayerID_, QStringLiteral("effect-delete"), false, [&](Layer& layer) {
        std::erase_if(layer.effects, [&](const EffectInstance& fx) { return fx.id == effectID; });
    });
}

void AppState::setEffectEnabled(const Uuid& effectID, bool on) {
    updateEffect(effectID, QStringLiteral("effect-flag"), [&](EffectInstance& fx) { fx.enabled = on; });
}

void AppState::setEffectNumber(const Uuid& effectID, const QString& key, double value) {
    if (!allFinite(value)) return;
    const std::string k = key.toStdString();
    const QString undoKey = QStringLiteral("fx-") + QString::fromStdString(effectID.text()) + QLatin1Char('-') + key;
    const double time = snappedTime();
    updateEffect(effectID, undoKey, [&](EffectInstance& fx) {
        const auto found = fx.params.find(k);
        AnimProp1 p = found != fx.params.end() ? found->second : AnimProp1::constant(value);
        if (p.keyframes.empty())
            p.value = value;
        else
            p.upsertKey(time, value, KeyInterpolation::linear);
        fx.params[k] = std::move(p);
    });
}

void AppState::toggleEffectStopwatch(const Uuid& effectID, const QString& key) {
    const std::string k = key.toStdString();
    const double time = snappedTime();
    updateEffect(effectID, QStringLiteral("fx-watch"), [&](EffectInstance& fx) {
        AnimProp1 p = startingParam(fx, k);
        if (p.keyframes.empty())
            p.upsertKey(time, p.value, KeyInterpolation::linear);
        else
            p.removeAllKeys();
        fx.params[k] = std::move(p);
    });
    setGraphEffect(GraphEffect{effectID, k});
}

void AppState::setEffectColor(const Uuid& effectID, const QString& key, const RGBA& color) {
    if (!allFinite(color.r, color.g, color.b, color.a)) return;
    const std::string k = key.toStdString();
    const double time = snappedTime();
    updateEffect(effectID, QStringLiteral("fx-color"), [&](EffectInstance& fx) {
        const auto found = fx.colors.find(k);
        AnimColor c = found != fx.colors.end() ? found->second : AnimColor(color);
        c.setColor(color, c.animates() ? std::optional<double>(time) : std::nullopt);
        fx.colors[k] = std::move(c);
    });
}

void AppState::chooseLUT(const Uuid& effectID) {
    const std::optional<QUrl> url = seams_.dialogs->openFile(
        QStringLiteral("Choose a .cube LUT"), {QStringLiteral("*.cube"), QStringLiteral("All files (*)")});
    // The panel ran the event loop: everything below reads the state as it is now.
    if (!url || !url->isLocalFile()) return;
    const QString path = url->toLocalFile();
    // The table is cached whatever becomes of the edit, and the path is stored even when the file
    // did not parse: the renderer then draws the layer without the table, and the effect's row
    // says so for as long as it does.
    const std::string file = path.toStdString();
    onEveryRenderer([file](FrameRenderer& renderer) { renderer.rememberLUT(file); });
    if (!updateEffect(effectID, QStringLiteral("lut"), [&](EffectInstance& fx) { fx.lutPath = file; })) return;
    // After the edit, whose viewer refresh writes the frame readout.
    if (const std::optional<CubeError> problem = lutProblem(file))
        setStatus(QStringLiteral("Couldn\u2019t read %1 as a .cube LUT: %2.")
                      .arg(QFileInfo(path).fileName(), QString::fromStdString(problem->text())));
}

std::optional<CubeError> AppState::lutProblem(const std::string& path) { return renderer_->lutProblem(path); }

}  // namespace kavren
