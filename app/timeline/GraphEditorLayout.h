#pragma once

// Where the graph editor's parts go in its pane, worked out from the parts' own sizes so that the
// widget only places them. Every control and the error line stay inside the pane at every height
// from the pane's minimum up: the graph area gives up height first. Nothing here depends on whether
// an expression error shows, so typing moves nothing.

#include <QRect>
#include <QSize>

namespace kavren::timeline {

inline constexpr int kGraphEditorPadding = 10;
inline constexpr int kGraphEditorSpacing = 8;
// The least the graph area is squeezed to, still several key squares high.
inline constexpr int kGraphAreaMinHeight = 40;
// Between the title and the buttons when they share a row.
inline constexpr int kGraphRowGap = 16;

// The parts' own sizes, as their fonts make them.
struct GraphEditorParts {
    QSize title;
    QSize buttons;        // the three buttons side by side
    int fieldHeight = 0;  // the expression field
    // The error line: one line, kept under the field whether an error shows or not, since one
    // comes and goes with each keystroke; a longer message is elided within it.
    int errorHeight = 0;
};

struct GraphEditorPlacement {
    QRect title, area, buttons, field, error;
    bool buttonsBesideTitle = false;
};

// The column 10 in from every edge with 8 between items: the title, the graph area (140 high), the
// buttons, the expression field and the error line's room, with the room left over at the bottom. A
// pane too short for that shortens the area, and first, where the width allows, puts the buttons on
// the title's row at its right end. Below the pane's minimum the area shrinks to nothing and the rest
// overflows.
GraphEditorPlacement placeGraphEditor(QSize pane, const GraphEditorParts& parts);

// The least pane height at `width` that shows every part with the area kGraphAreaMinHeight high.
int graphEditorMinimumHeight(int width, const GraphEditorParts& parts);

}  // namespace kavren::timeline
