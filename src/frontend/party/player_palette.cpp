#include "frontend/party/player_palette.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace party {

namespace {
constexpr std::array<Colour, kPaletteSize> kPalette = {{
    // Okabe and Ito.
    {0xE6, 0x9F, 0x00},  // orange
    {0x56, 0xB4, 0xE9},  // sky blue
    {0x00, 0x9E, 0x73},  // bluish green
    {0xF0, 0xE4, 0x42},  // yellow
    {0x00, 0x72, 0xB2},  // blue
    {0xD5, 0x5E, 0x00},  // vermilion
    {0xCC, 0x79, 0xA7},  // reddish purple
    {0xBB, 0xBB, 0xBB},  // light grey (their black, which no dark screen shows)
    // Kelly.
    {0x87, 0x56, 0x92},  // purple
    {0xBE, 0x00, 0x32},  // vivid red
    {0xC2, 0xB2, 0x80},  // buff
    {0x00, 0x88, 0x56},  // green
    {0xF9, 0x93, 0x79},  // yellowish pink
    {0x60, 0x4E, 0x97},  // violet
    {0x8D, 0xB6, 0x00},  // yellow green
    {0x88, 0x2D, 0x17},  // reddish brown
    {0xA1, 0xCA, 0xF1},  // light blue
    {0xB3, 0x44, 0x6C},  // purplish red
    {0x65, 0x45, 0x22},  // yellowish brown
    {0xDC, 0xD3, 0x00},  // greenish yellow
}};
}  // namespace

Colour palette_colour(int index) {
  return kPalette[static_cast<std::size_t>(((index % kPaletteSize) + kPaletteSize) % kPaletteSize)];
}

// Whichever of black and white has the higher contrast with the colour, by
// its relative luminance (sRGB made linear): at least 4.58 : 1 for any colour.
Colour text_colour_on(Colour background) {
  const auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(background.r) + 0.7152 * linear(background.g) +
                           0.0722 * linear(background.b);
  const double against_black = (luminance + 0.05) / 0.05;
  const double against_white = 1.05 / (luminance + 0.05);
  return against_black > against_white ? Colour{0, 0, 0} : Colour{0xFF, 0xFF, 0xFF};
}

std::string hex(Colour colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
  return text;
}

}  // namespace party
