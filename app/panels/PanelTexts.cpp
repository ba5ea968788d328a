/*
 * Produces display strings: the info panel's rows, the preview panel's work-area line, and each
 * transport button's help text and command. infoContent fills the composition rows first, then the
 * layer rows only when a primary layer also exists. All times are plain timecode counted from 0 at
 * the composition's rate.
 */
#include "app/panels/PanelTexts.h"

#include "app/controls/QtText.h"
#include "app/state/AppState.h"
#include "app/state/NumberText.h"
#include "model/project/LayerKinds.h"
#include "model/scene/Lens.h"

namespace kavren::panelTexts {

namespace {

// Plain timecode counted from 0, whatever the composition's own drop-frame and start settings.
QString plainTimecode(double time, double fps) { return QString::fromStdString(timecodeString(time, fps, false, 0)); }

}  // namespace

InfoContent infoContent(const AppState& state) {
    InfoContent out;
    const Composition* comp = state.activeComposition();
    // Returning here leaves both lists empty, which is the no-composition case.
    if (!comp) return out;
    // Size reads, for example, "1920 × 1080" for a composition 1920 wide and 1080 high.
    out.composition = {
        {QStringLiteral("Composition"), QString::fromStdString(comp->name)},
        {QStringLiteral("Time"), plainTimecode(state.currentTime(), comp->fps)},
        {QStringLiteral("Size"),
         QString::number(comp->width) + QStringLiteral(" \u00D7 ") + QString::number(comp->height)},
        {QStringLiteral("Frame rate"), formatFixed(comp->fps, 2)},
    };
    const Layer* layer = state.primaryLayer();
    // A composition with no primary layer keeps its four rows and an empty layer list.
    if (!layer) return out;
    // As the frame draws them, expressions included.
    const double x = state.propValue(PropID::positionX);
    const double y = state.propValue(PropID::positionY);
    const double o = state.propValue(PropID::opacity);
    // Each value is formatted under its own field id ("info-x", "info-y", "info-o").
    out.layer = {
        {QStringLiteral("Layer"), QString::fromStdString(layer->name)},
        {QStringLiteral("Kind"), qs(title(layer->kind))},
        {QStringLiteral("Position"), state.displayNumber(QStringLiteral("info-x"), x) + QStringLiteral(", ") +
                                         state.displayNumber(QStringLiteral("info-y"), y)},
        {QStringLiteral("Opacity"), state.displayNumber(QStringLiteral("info-o"), o)},
    };
    return out;
}

QString workAreaLine(const Composition* comp) {
    if (!comp) return {};
    return QStringLiteral("Work area ") + plainTimecode(comp->workAreaStart, comp->fps) + QStringLiteral(" \u2013 ") +
           plainTimecode(comp->workAreaEnd, comp->fps);
}

QString transportHelp(Transport button, bool playing) {
    switch (button) {
    case Transport::play:
        return playing ? QStringLiteral("Pause playback") : QStringLiteral("Play inside the work area");
    case Transport::stepBack: return QStringLiteral("Step back one frame");
    case Transport::stepForward: return QStringLiteral("Step forward one frame");
    case Transport::ramPreview: return QStringLiteral("RAM Preview: cache the work area, then play it");
    case Transport::goToStart: return QStringLiteral("Go to the start of the composition");
    case Transport::goToEnd: return QStringLiteral("Go to the end of the composition");
    }
    // Reached only for a value outside the enum's cases, since every case returns.
    return {};
}

CommandID transportCommand(Transport button) {
    switch (button) {
    case Transport::play: return CommandID::play;
    case Transport::stepBack: return CommandID::stepBack;
    case Transport::stepForward: return CommandID::stepForward;
    case Transport::ramPreview: return CommandID::ramPreview;
    case Transport::goToStart: return CommandID::goToStart;
    case Transport::goToEnd: return CommandID::goToEnd;
    }
    // As above, this is reached only for a value outside the enum, and it falls back to the play
    // command.
    return CommandID::play;
}

}  // namespace kavren::panelTexts
