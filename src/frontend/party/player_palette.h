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

// "#RRGGBB", for the CSV and the phones' page.
std::string hex(Colour colour);

}  // namespace party
