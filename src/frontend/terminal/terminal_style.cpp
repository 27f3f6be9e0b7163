/*
 * Gets black-or-white ink for a colour from the party palette, and builds a player's numbered
 * swatch styled in that ink on their colour.
 */
#include "frontend/terminal/terminal_style.h"

#include <string>

#include "frontend/party/player_palette.h"

namespace frontend::terminal {

Pixel ink_on(Pixel rgb) { return party::to_rgb(party::text_colour_on(party::from_rgb(rgb))); }

std::string swatch_text(int number) {
  const std::string digits = std::to_string(number);
  // Pads "7" to " 7" so the number fills both cells; "12" stays as it is.
  return digits.size() >= 2 ? digits : " " + digits;
}

CellStyle swatch_style(Pixel rgb) { return CellStyle{ink_on(rgb), rgb, true}; }

}  // namespace frontend::terminal
