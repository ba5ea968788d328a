// The shortcut commands: each maps to one operation of the state, then the status line names it.

#include <algorithm>
#include <vector>

#include "app/state/AppState.h"

namespace kavren {

namespace {

// The transform groups the reveal and add-key commands act on; orientation is not part of rotation.
const std::vector<PropID> positionGroup{PropID::positionX, PropID::positionY, PropID::positionZ};
const std::vector<PropID> scaleGroup{PropID::scaleX, PropID::scaleY, PropID::scaleZ};
const std::vector<PropID> rotationGroup{PropID::rotation, PropID::rotationX, PropID::rotationY};
const std::vector<PropID> opacityGroup{PropID::opacity};
const std::vector<PropID> anchorGroup{PropID::anchorX, PropID::anchorY, PropID::anchorZ};

// reveal takes a set, while addKeys takes the same group as an ordered vector; this copies a group
// into a set.
std::set<PropID> asSet(const std::vector<PropID>& group) { return {group.begin(), group.end()}; }

}  // namespace

// Runs one command, then always writes the status line: the command's title, unless a case set
// ownText. The title is shown even when the operation itself changed nothing.
void AppState::perform(CommandID command) {
    // The texts that stay in the status line instead of the title.
    std::optional<QString> ownText;
    switch (command) {
    case CommandID::selectionTool: setEditTool(EditTool::selection); break;
    case CommandID::handTool: setEditTool(EditTool::hand); break;
    // Set directly: the zoom shortcut leaves the scale alone, the rotate one reveals nothing.
    case CommandID::zoomTool: setEditTool(EditTool::zoom); break;
    case CommandID::rotateTool: setEditTool(EditTool::rotate); break;
    // These five go through useTool rather than setEditTool, unlike the four tools above.
    case CommandID::maskTool: useTool(EditTool::mask); break;
    case CommandID::penTool: useTool(EditTool::pen); break;
    case CommandID::typeTool: useTool(EditTool::type); break;
    case CommandID::panBehind: useTool(EditTool::panBehind); break;
    case CommandID::cameraTool: useTool(EditTool::camera); break;
    case CommandID::play: togglePlayback(); break;
    case CommandID::ramPreview: ramPreview(); break;
    case CommandID::previousKeyframe: jumpKey(-1); break;
    case CommandID::nextKeyframe: jumpKey(1); break;
    case CommandID::goToIn:
        // Without a primary layer the time stays where it is.
        if (const Layer* layer = primaryLayer()) setCurrentTime(layer->inPoint);
        break;
    case CommandID::goToOut:
        if (const Layer* layer = primaryLayer()) {
            const Composition* comp = activeComposition();
            // Aims at the last frame before the out point. With no active composition 30 fps is
            // assumed, so an out point of 5 s lands at 5 − 1/30 ≈ 4.967 s. Results below 0 are
            // clamped to 0.
            const double fps = comp ? comp->fps : 30;
            setCurrentTime(std::max(0.0, layer->outPoint - 1 / fps));
        }
        break;
    case CommandID::trimIn: trimEdge(true); break;
    case CommandID::trimOut: trimEdge(false); break;
    case CommandID::splitLayer: splitSelected(); break;
    case CommandID::duplicate: duplicateSelected(); break;
    case CommandID::precompose: precomposeSelected(); break;
    case CommandID::deleteLayer: deleteSelectedLayers(); break;
    case CommandID::newComp: beginNewComp(); break;
    case CommandID::compSettings: beginCompSettings(); break;
    case CommandID::newSolid: beginSolidSettings(); break;
    case CommandID::newNull: addNullLayer(); break;
    case CommandID::newLight: beginLightSettings(); break;
    case CommandID::newCamera: beginCameraSettings(); break;
    case CommandID::newFolder: newFolder(); break;
    case CommandID::newText: addTextLayer(); break;
    case CommandID::newShape: addEmptyShape(); break;
    case CommandID::newAdjustment: addAdjustmentLayer(); break;
    case CommandID::newParticle: addParticleLayer(); break;
    case CommandID::revealPosition: reveal(asSet(positionGroup)); break;
    case CommandID::revealScale: reveal(asSet(scaleGroup)); break;
    case CommandID::revealRotation: reveal(asSet(rotationGroup)); break;
    case CommandID::revealOpacity: reveal(asSet(opacityGroup)); break;
    case CommandID::revealAnchor: reveal(asSet(anchorGroup)); break;
    case CommandID::revealKeyframes: revealKeyframed(); break;
    case CommandID::revealEffects: revealEffects(); break;
    case CommandID::revealMasks: revealMasks(); break;
    case CommandID::revealFeather:
        // Reveals the masks exactly as revealMasks does, but the status line reads Mask Feather
        // instead of the command's title.
        revealMasks();
        ownText = QStringLiteral("Mask Feather");
        break;
    // Layers carry no audio levels, so there is nothing to reveal.
    case CommandID::revealAudio: ownText = QStringLiteral("This layer has no audio levels to show."); break;
    // The same groups the reveal commands use.
    case CommandID::keyPosition: addKeys(positionGroup); break;
    case CommandID::keyScale: addKeys(scaleGroup); break;
    case CommandID::keyRotation: addKeys(rotationGroup); break;
    case CommandID::keyOpacity: addKeys(opacityGroup); break;
    case CommandID::keyAnchor: addKeys(anchorGroup); break;
    case CommandID::easyEase: easyEase(); break;
    case CommandID::addToRenderQueue: addToRenderQueue(); break;
    case CommandID::stepBack: step(-1); break;
    case CommandID::stepForward: step(1); break;
    case CommandID::goToStart: setCurrentTime(0); break;
    // Without a composition the time setter ignores the 0.
    case CommandID::goToEnd: setCurrentTime(activeComposition() ? activeComposition()->duration : 0); break;
    // The snapped current time goes to the work area's start, with nullopt passed for the end; the
    // next case does the reverse.
    case CommandID::workAreaStart: setWork(snappedTime(), std::nullopt); break;
    case CommandID::workAreaEnd: setWork(std::nullopt, snappedTime()); break;
    case CommandID::maximizePanel:
        // A toggle: any maximized panel is cleared, otherwise the viewer is maximized.
        setMaximizedPanel(maximizedPanel_ ? std::nullopt : std::optional<QString>(QStringLiteral("viewer")));
        break;
    case CommandID::undo: undo(); break;
    case CommandID::redo: redo(); break;
    case CommandID::addMarker: addMarker(); break;
    case CommandID::import: importFootage(); break;
    case CommandID::save:
        // Saves to the project's file when it has one, else falls back to saveAs.
        if (fileURL_)
            saveTo(*fileURL_);
        else
            saveAs();
        break;
    case CommandID::open: openPanel(); break;
    case CommandID::keyboardShortcuts: setShowShortcuts(true); break;
    }
    // title is read twice, once for its data and once for its size; ownText, when set, takes its
    // place.
    setStatus(ownText ? *ownText : QString::fromUtf8(title(command).data(), qsizetype(title(command).size())));
}

}  // namespace kavren
