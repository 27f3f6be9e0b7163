#include "frontend/terminal/terminal_style.h"

#include <string>

#include "frontend/party/player_palette.h"

namespace frontend::terminal {

Pixel ink_on(Pixel rgb) {
  const party::Colour ink = party::text_colour_on(
      {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
  return (Pixel{ink.r} << 16) | (Pixel{ink.g} << 8) | ink.b;
}

std::string swatch_text(int number) {
  const std::string digits = std::to_string(number);
  return digits.size() >= 2 ? digits : " " + digits;
}

CellStyle swatch_style(Pixel rgb) { return CellStyle{ink_on(rgb), rgb, true}; }

}  // namespace frontend::terminal
