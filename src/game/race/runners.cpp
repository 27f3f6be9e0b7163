// Runners drawn over the track, and erased by putting the track back under
// exactly the pixels they covered.
#include "game/race/race.h"
#include "game/screen/algraphi.h"

namespace race {

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// Pixels off the screen are neither drawn nor restored: with runner pictures
// taller than the lanes allow, the lowest rows would otherwise wrap into the
// picture's top and the erase would read beyond the track.
bool on_screen(int px, int py) { return px >= 0 && px < kScreenWidth && py >= 0 && py < kScreenHeight; }

}  // namespace

void affiche_bitmap(int16_t x, int16_t y, int16_t no_bitmap) {
  const uint8_t* pixels = bitmap[no_bitmap];
  for (int j = 0; j < ty; ++j) {
    for (int i = 0; i < tx; ++i) {
      const uint8_t col = pixels[j * tx + i];
      if (col != kTransparent && on_screen(x + i, y + j)) {
        screen::Putpixel2(static_cast<int16_t>(x + i), static_cast<int16_t>(y + j), col);
      }
    }
  }
}

void efface_bitmap(int16_t x, int16_t y, int16_t no_bitmap) {
  const uint8_t* pixels = bitmap[no_bitmap];
  for (int j = 0; j < ty; ++j) {
    for (int i = 0; i < tx; ++i) {
      if (pixels[j * tx + i] != kTransparent && on_screen(x + i, y + j)) {
        const uint8_t t = terrain[(y + j) * kScreenWidth + (x + i)];
        screen::Putpixel2(static_cast<int16_t>(x + i), static_cast<int16_t>(y + j), t);
      }
    }
  }
}

}  // namespace race
