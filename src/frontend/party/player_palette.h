// One colour per player of a party, the same on every screen: the lobby's
// card, the legend, the tags, the phone, the photo finish, the chart.
//
// The first eight are Okabe and Ito's colours, which people with the common
// colour-vision deficiencies tell apart; a party of more players also needs
// the player's number, which every screen shows beside the colour, so that
// colour is never the only cue. The rest follow Kelly's colours of maximum
// contrast, each kept away from the eight.
#pragma once

#include <cstdint>
#include <string>

namespace party {

struct Colour {
  uint8_t r, g, b;
  bool operator==(const Colour&) const = default;
};

constexpr int kPaletteSize = 20;

// Colour `index` (0-based, below kPaletteSize; others wrap round).
Colour palette_colour(int index);

// Black or white, whichever reads better on `background`.
Colour text_colour_on(Colour background);

// As 0xRRGGBB, the form the party's view and the frontends carry, and back.
constexpr uint32_t to_rgb(Colour c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }
constexpr Colour from_rgb(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}
// Colour `index` as 0xRRGGBB.
inline uint32_t palette_rgb(int index) { return to_rgb(palette_colour(index)); }

// "#RRGGBB", for the CSV and the phones' page.
std::string hex(Colour colour);

}  // namespace party
