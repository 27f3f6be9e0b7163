/*
 * Converts a session's kept frame to 320 x 200 RGBA through its own colour table.
 */
#include "frontend/web/still_picture.h"

#include "frontend/picture/screen_picture.h"

namespace frontend::web {

std::vector<uint8_t> still_rgba(const StillFrame& frame) {
  constexpr std::size_t kPixels = static_cast<std::size_t>(kStillWidth) * kStillHeight;
  std::vector<uint8_t> rgba(kPixels * 4, 0);
  // The buffer starts zeroed, alpha included, so a frame with too few pixels comes out fully
  // transparent black.
  if (frame.pixels.size() < kPixels) return rgba;  // not a whole picture: black
  std::vector<Pixel> pixels(kPixels);
  render_graphics(frame.pixels.data(), frame.dac, pixels.data());
  for (std::size_t i = 0; i < kPixels; ++i) {
    rgba[4 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(pixels[i]);
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}

}  // namespace frontend::web
