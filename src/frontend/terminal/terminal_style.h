// The colours of the terminal's own screens, in colours of their own rather
// than the terminal's theme (whose background may be white): light words
// on black, as the legend's strip and the QR code, so that they read the
// same on a light terminal and a dark one.
#pragma once

#include "frontend/terminal/cell_grid.h"

namespace frontend::terminal {

constexpr CellStyle kPlainStyle{0xE0E0E0, 0x000000, false};
constexpr CellStyle kStrongStyle{0xFFFFFF, 0x000000, true};
constexpr CellStyle kHeadingStyle{0xFFFF55, 0x000000, true};  // yellow
constexpr CellStyle kQuietStyle{0xA0A0A0, 0x000000, false};
constexpr CellStyle kChosenStyle{0x000000, 0xFFFF55, true};  // the chosen card: black on yellow

// Black or white, whichever reads better on `rgb`.
Pixel ink_on(Pixel rgb);

// A player's colour swatch: two cells of their colour with their number
// on it, so that the colour is never the only cue.
std::string swatch_text(int number);
CellStyle swatch_style(Pixel rgb);

}  // namespace frontend::terminal
