#pragma once

// The stand-in faces of the text families the editor offers, from the project's own fontconfig
// rules (FontFamilies.conf, built into the program): each family name stays as stored and draws in
// an installed face that resembles it, instead of all of them in the default sans.

namespace kavren::Raster {

// Adds the rules to the process's current fontconfig configuration, once; later calls return the
// first call's result at once. False when fontconfig cannot start or refuses the rules: names then
// resolve as the system alone resolves them. Call it before anything uses fonts (the program does,
// before its application object); the text raster calls it too, for programs that do not.
bool loadFontFamilies();

}  // namespace kavren::Raster
