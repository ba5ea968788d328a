#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "app/settings/CommandID.h"

namespace kavren {

class AppState;
struct Composition;

// The texts of the info and preview panels and of the transport buttons they share with the viewer.
namespace panelTexts {

struct InfoRow {
    QString label;
    QString value;
    friend bool operator==(const InfoRow&, const InfoRow&) = default;
};

// What the info panel lists: the composition's four rows (none without an active composition, when
// the panel says so instead) and the primary layer's four (none without one).
struct InfoContent {
    std::vector<InfoRow> composition;
    std::vector<InfoRow> layer;
};
InfoContent infoContent(const AppState& state);
inline const QString kNoComposition = QStringLiteral("No composition is open.");

// "Work area <start> – <end>" in plain timecode from 0 at the composition's rate; empty without a
// composition.
QString workAreaLine(const Composition* comp);

// The transport buttons of the viewer and the preview panel.
enum class Transport { play, stepBack, stepForward, ramPreview, goToStart, goToEnd };
// The help text before any chord; the play button's follows whether playback runs.
QString transportHelp(Transport button, bool playing);
CommandID transportCommand(Transport button);

}  // namespace panelTexts

}  // namespace kavren
