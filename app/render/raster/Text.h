#pragma once

// A text layer drawn character by character, so that animators can move, fade, scale or hide
// single characters. Characters are grapheme clusters (what a reader counts as one letter), each
// measured and drawn on its own as a one-character string with the text's font, colour and
// tracking. Sizes are canvas pixels: the font size in points is that many pixels whatever the
// resolution of the device drawn on.
//
// Layout: lines split at every "\n"; a line is as wide as its characters' widths together and as
// high as its tallest character or the font size, whichever is more; the block of lines is
// centred on the canvas, each line aligned within the block's width. A character's cell is its
// measured size; its baseline lies 0.82 of the cell height below the cell's top, and animators
// scale it about the cell's centre. Animators never change the pen's advance.
//
// Fonts are resolved by family name through the system's font configuration; a name it does not
// know falls back to the system's sans-serif face. Nothing is cached between calls.

#include <optional>
#include <vector>

#include <QFont>
#include <QString>

#include "app/engine/Image.h"
#include "app/render/raster/TextAnimators.h"
#include "model/project/TextContent.h"

class QPainter;
class QPaintDevice;

namespace kavren::Raster {

// One character as laid out: its cell (top-left corner and size, canvas pixels, y down), which
// line it is on and where in that line, and what the animators make of it.
struct TextCell {
    QString cluster;
    int line = 0;
    int index = 0;  // within its line
    double x = 0, y = 0, width = 0, height = 0;
    double ascent = 0;  // of the font that draws it
    CharacterLook look;
};

struct TextBlock {
    std::vector<TextCell> cells;
    std::vector<double> lineWidths, lineHeights;
    double width = 0, height = 0;
};

// The font a text is drawn with on `device` (null: 72 dots per inch): the family named by the
// content with the sans-serif face as its fallback, at `fontSize` pixels (held to the canvas
// limit) on that device. Tracking is not part of it: the layout adds it to every character.
QFont textFont(const TextContent& text, const QPaintDevice* device);

// The layout on a width × height canvas drawn on `device` (null: a bitmap like the raster
// canvas). Empty when there is no font to draw with: a font size that is not above 0, or no
// running GUI application.
TextBlock layoutText(const TextContent& text, const QPaintDevice* device, int width, int height, double time,
                     double seed);

// Everything the drawing of a text on a W × H canvas depends on at one moment, its animated values
// evaluated: equal frames draw equal pixels.
struct TextFrame {
    TextContent text;
    int width = 0;
    int height = 0;
    RGBA color;
    std::vector<AnimatorValues> animators;
    friend bool operator==(const TextFrame&, const TextFrame&) = default;
};

TextFrame textFrame(const TextContent& text, int width, int height, double time, double seed);
// What drawText draws, from the evaluated frame.
void drawTextFrame(const TextFrame& frame, QPainter& painter);

// The text drawn on a width × height canvas through `painter` (whose device sets the resolution);
// leaves the painter's state as it found it. Characters whose alpha is not above 0.001, or whose
// place or scale is not finite, are not drawn; a scale that would make a character's cell higher
// than 8 × kMaxCanvasSide is held there.
void drawText(const TextContent& text, QPainter& painter, int width, int height, double time, double seed);

// The text on its own raster canvas as an engine image (extent (0, 0, W, H)); nothing when the
// canvas cannot be made.
std::optional<img::Image> textImage(const TextContent& text, int width, int height, double time, double seed);

}  // namespace kavren::Raster
