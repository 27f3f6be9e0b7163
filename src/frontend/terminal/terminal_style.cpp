#include "frontend/terminal/terminal_style.h"

#include <string>

namespace frontend::terminal {

Pixel ink_on(Pixel rgb) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF);
  const int g = static_cast<int>((rgb >> 8) & 0xFF);
  const int b = static_cast<int>(rgb & 0xFF);
  // Rec. 601 luma: light colours get black ink.
  return r * 299 + g * 587 + b * 114 > 140'000 ? 0x000000 : 0xFFFFFF;
}

std::string swatch_text(int number) {
  const std::string digits = std::to_string(number);
  return digits.size() >= 2 ? digits : " " + digits;
}

CellStyle swatch_style(Pixel rgb) { return CellStyle{ink_on(rgb), rgb, true}; }

}  // namespace frontend::terminal
