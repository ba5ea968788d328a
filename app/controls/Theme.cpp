/*
 * Defines each palette accessor through one macro. It builds the colour from float RGB components
 * into a function-local static and returns a const reference. Callers may therefore keep the
 * reference.
 */
#include "app/controls/Theme.h"

namespace kavren {

// Function-local statics: made on first use, from any caller, exactly once.
#define KAVREN_THEME_COLOUR(name, r, g, b)                      \
    const QColor& Theme::name() {                               \
        static const QColor colour = QColor::fromRgbF(r, g, b); \
        return colour;                                          \
    }

KAVREN_THEME_COLOUR(bg, 0.11f, 0.11f, 0.12f)
KAVREN_THEME_COLOUR(panel, 0.16f, 0.16f, 0.17f)
KAVREN_THEME_COLOUR(header, 0.22f, 0.22f, 0.23f)
KAVREN_THEME_COLOUR(line, 0.08f, 0.08f, 0.09f)
KAVREN_THEME_COLOUR(text, 0.9f, 0.9f, 0.88f)
KAVREN_THEME_COLOUR(dim, 0.62f, 0.62f, 0.58f)
KAVREN_THEME_COLOUR(accent, 0.93f, 0.72f, 0.28f)
KAVREN_THEME_COLOUR(key, 0.55f, 0.78f, 1.0f)
KAVREN_THEME_COLOUR(playhead, 0.95f, 0.78f, 0.35f)
KAVREN_THEME_COLOUR(solo, 0.95f, 0.82f, 0.28f)
KAVREN_THEME_COLOUR(error, 0.9f, 0.45f, 0.4f)

#undef KAVREN_THEME_COLOUR

}  // namespace kavren
