/*
 * Builds the game's 256-colour palette once, three bytes per entry with 6-bit components, from
 * single colours and straight ramps through colour stops. make_palette writes each named range in
 * turn onto a zero-filled table, so entries no call sets stay black, and game_palette keeps the
 * result for later calls.
 */
#include "palette.h"

#include <cstddef>

namespace artgen {

namespace {

struct Rgb {
  int r, g, b;
};

void put(Palette& p, int index, Rgb c) {
  p[index * 3 + 0] = static_cast<uint8_t>(c.r);
  p[index * 3 + 1] = static_cast<uint8_t>(c.g);
  p[index * 3 + 2] = static_cast<uint8_t>(c.b);
}

// Fills `ramp` by straight interpolation through the given stops.
template <size_t N>
void ramp(Palette& p, Ramp r, const Rgb (&stops)[N]) {
  for (int i = 0; i < r.count; ++i) {
    // A one-entry ramp takes the first stop, which also keeps the division below off zero.
    if (r.count == 1) {
      put(p, r.first, stops[0]);
      continue;
    }
    // Position along the stops, in 1/1000ths of a segment.
    const int pos = i * static_cast<int>(N - 1) * 1000 / (r.count - 1);
    // The last entry lands at pos (N - 1) * 1000, past the final segment, so it is clamped to
    // segment N - 2 with f = 1000 and gets exactly the last stop. With 3 stops and count 8, entry
    // 7 has pos 2000 and becomes stops[2]; entry 3 has pos 857, a blend of stops[0] and stops[1]
    // weighted 143 to 857.
    const int seg = pos / 1000 < static_cast<int>(N) - 1 ? pos / 1000 : static_cast<int>(N) - 2;
    const int f = pos - seg * 1000;
    const Rgb a = stops[seg];
    const Rgb b = stops[seg + 1];
    // Adding 500 before dividing by 1000 rounds each component to the nearest value.
    put(p, r.first + i,
        Rgb{(a.r * (1000 - f) + b.r * f + 500) / 1000, (a.g * (1000 - f) + b.g * f + 500) / 1000,
            (a.b * (1000 - f) + b.b * f + 500) / 1000});
  }
}

Palette make_palette() {
  Palette p{};
  put(p, pal::kBlack, {0, 0, 0});
  ramp(p, pal::kGrey, {Rgb{4, 3, 6}, Rgb{63, 63, 63}});
  ramp(p, pal::kTerracotta, {Rgb{24, 8, 5}, Rgb{44, 17, 10}, Rgb{56, 30, 21}});
  ramp(p, pal::kGrass, {Rgb{4, 14, 4}, Rgb{14, 33, 9}, Rgb{34, 50, 20}});
  ramp(p, pal::kSky, {Rgb{6, 10, 26}, Rgb{20, 36, 56}, Rgb{48, 56, 63}});
  ramp(p, pal::kSkin, {Rgb{28, 14, 8}, Rgb{50, 32, 22}, Rgb{62, 48, 38}});
  ramp(p, pal::kShirt, {Rgb{2, 8, 30}, Rgb{6, 24, 58}, Rgb{36, 50, 63}});
  ramp(p, pal::kShorts, {Rgb{3, 4, 12}, Rgb{12, 14, 30}});
  ramp(p, pal::kRed, {Rgb{24, 2, 2}, Rgb{58, 8, 6}, Rgb{63, 40, 32}});
  ramp(p, pal::kGold, {Rgb{30, 10, 0}, Rgb{56, 30, 0}, Rgb{63, 52, 8}, Rgb{63, 63, 44}});
  ramp(p, pal::kHair, {Rgb{6, 3, 1}, Rgb{22, 12, 4}});
  ramp(p, pal::kConcrete, {Rgb{10, 11, 14}, Rgb{38, 40, 44}});
  ramp(p, pal::kOrange, {Rgb{34, 12, 0}, Rgb{63, 34, 4}, Rgb{63, 54, 30}});
  ramp(p, pal::kCrowd,
       {Rgb{60, 10, 10}, Rgb{63, 56, 10}, Rgb{12, 48, 12}, Rgb{10, 30, 63}, Rgb{63, 63, 63},
        Rgb{50, 14, 50}, Rgb{63, 28, 6}, Rgb{8, 50, 56}});
  ramp(p, pal::kSweat, {Rgb{30, 48, 63}, Rgb{56, 62, 63}});
  ramp(p, pal::kSunset, {Rgb{36, 14, 30}, Rgb{58, 26, 22}, Rgb{63, 48, 24}});
  ramp(p, pal::kNight, {Rgb{2, 2, 10}, Rgb{22, 8, 28}});
  ramp(p, pal::kSpare, {Rgb{1, 1, 1}, Rgb{60, 60, 60}});
  ramp(p, pal::kSpare2, {Rgb{0, 0, 0}, Rgb{62, 62, 62}});
  put(p, pal::kTransparent, {63, 0, 63});
  ramp(p, pal::kSpare3, {Rgb{2, 2, 2}, Rgb{61, 61, 61}});
  return p;
}

}  // namespace

const Palette& game_palette() {
  static const Palette palette = make_palette();
  return palette;
}

}  // namespace artgen
