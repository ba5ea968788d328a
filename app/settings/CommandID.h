#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "model/core/Json.h"

namespace kavren {

// The commands that can carry a keyboard shortcut. The declaration order is significant: every walk
// over the commands (key matching, clash search, preset capture) follows it, so the earlier command
// wins a tie. The raw value (the case name) is the key under which user bindings are stored.
enum class CommandID {
    selectionTool,
    handTool,
    zoomTool,
    rotateTool,
    maskTool,
    penTool,
    typeTool,
    panBehind,
    cameraTool,
    play,
    ramPreview,
    previousKeyframe,
    nextKeyframe,
    goToIn,
    goToOut,
    trimIn,
    trimOut,
    splitLayer,
    duplicate,
    precompose,
    deleteLayer,
    newComp,
    compSettings,
    newSolid,
    newNull,
    newLight,
    newCamera,
    newFolder,
    newText,
    newShape,
    newAdjustment,
    newParticle,
    revealPosition,
    revealScale,
    revealRotation,
    revealOpacity,
    revealAnchor,
    revealKeyframes,
    revealEffects,
    revealMasks,
    revealFeather,
    revealAudio,
    keyPosition,
    keyScale,
    keyRotation,
    keyOpacity,
    keyAnchor,
    easyEase,
    addToRenderQueue,
    stepBack,
    stepForward,
    goToStart,
    goToEnd,
    workAreaStart,
    workAreaEnd,
    maximizePanel,
    undo,
    redo,
    addMarker,
    import,
    save,
    open,
    keyboardShortcuts,
};

inline constexpr std::size_t kCommandCount = 63;

template <>
struct json::EnumTraits<CommandID> {
    using C = CommandID;
    static constexpr std::array<std::pair<CommandID, std::string_view>, kCommandCount> cases{{
        {C::selectionTool, "selectionTool"},
        {C::handTool, "handTool"},
        {C::zoomTool, "zoomTool"},
        {C::rotateTool, "rotateTool"},
        {C::maskTool, "maskTool"},
        {C::penTool, "penTool"},
        {C::typeTool, "typeTool"},
        {C::panBehind, "panBehind"},
        {C::cameraTool, "cameraTool"},
        {C::play, "play"},
        {C::ramPreview, "ramPreview"},
        {C::previousKeyframe, "previousKeyframe"},
        {C::nextKeyframe, "nextKeyframe"},
        {C::goToIn, "goToIn"},
        {C::goToOut, "goToOut"},
        {C::trimIn, "trimIn"},
        {C::trimOut, "trimOut"},
        {C::splitLayer, "splitLayer"},
        {C::duplicate, "duplicate"},
        {C::precompose, "precompose"},
        {C::deleteLayer, "deleteLayer"},
        {C::newComp, "newComp"},
        {C::compSettings, "compSettings"},
        {C::newSolid, "newSolid"},
        {C::newNull, "newNull"},
        {C::newLight, "newLight"},
        {C::newCamera, "newCamera"},
        {C::newFolder, "newFolder"},
        {C::newText, "newText"},
        {C::newShape, "newShape"},
        {C::newAdjustment, "newAdjustment"},
        {C::newParticle, "newParticle"},
        {C::revealPosition, "revealPosition"},
        {C::revealScale, "revealScale"},
        {C::revealRotation, "revealRotation"},
        {C::revealOpacity, "revealOpacity"},
        {C::revealAnchor, "revealAnchor"},
        {C::revealKeyframes, "revealKeyframes"},
        {C::revealEffects, "revealEffects"},
        {C::revealMasks, "revealMasks"},
        {C::revealFeather, "revealFeather"},
        {C::revealAudio, "revealAudio"},
        {C::keyPosition, "keyPosition"},
        {C::keyScale, "keyScale"},
        {C::keyRotation, "keyRotation"},
        {C::keyOpacity, "keyOpacity"},
        {C::keyAnchor, "keyAnchor"},
        {C::easyEase, "easyEase"},
        {C::addToRenderQueue, "addToRenderQueue"},
        {C::stepBack, "stepBack"},
        {C::stepForward, "stepForward"},
        {C::goToStart, "goToStart"},
        {C::goToEnd, "goToEnd"},
        {C::workAreaStart, "workAreaStart"},
        {C::workAreaEnd, "workAreaEnd"},
        {C::maximizePanel, "maximizePanel"},
        {C::undo, "undo"},
        {C::redo, "redo"},
        {C::addMarker, "addMarker"},
        {C::import, "import"},
        {C::save, "save"},
        {C::open, "open"},
        {C::keyboardShortcuts, "keyboardShortcuts"},
    }};
};

// The commands in declaration order.
const std::array<CommandID, kCommandCount>& allCommands();

// Position in declaration order, 0 to 62.
constexpr std::size_t commandIndex(CommandID id) { return static_cast<std::size_t>(id); }

// The raw value (the case name, e.g. "save") is json::rawValue(id).
// Exact and case-sensitive: "save" gives `save`, "Save" gives nothing.
inline std::optional<CommandID> commandFromRaw(std::string_view text) { return json::enumFromRaw<CommandID>(text); }

// The name shown in the shortcut editor and as the status text after the command ran.
std::string_view title(CommandID id);

}  // namespace kavren
