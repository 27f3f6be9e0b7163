// The window's own pixels for what it draws over the game's picture (the
// party's overlay): 0xAARRGGBB, not premultiplied, as SDL blends them. What
// is drawn is blended over what is there, and the canvas keeps the bounds
// of all it drew, so that only that part need be blended over the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/picture/screen_picture.h"
#include "frontend/window/display_geometry.h"

namespace frontend {

// 0xAARRGGBB from a party colour (0xRRGGBB) and an opacity.
constexpr Pixel argb(uint32_t rgb, uint8_t alpha = 255) { return (Pixel{alpha} << 24) | (rgb & 0xFFFFFFu); }

// Black or white, whichever reads better on the party colour `rgb`.
Pixel ink_on(uint32_t rgb);

class Canvas {
 public:
  Canvas() = default;
  explicit Canvas(Size size) { reset(size); }

  // All transparent, at `size`.
  void reset(Size size);
  // The canvas's size of opaque pixels (0xRRGGBB, the alpha ignored) in
  // place of its own, as from something drawn without it.
  void load(const Pixel* rgb);
  Size size() const { return size_; }
  const Pixel* pixels() const { return pixels_.data(); }
  Pixel at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * size_.w + x]; }
  // The bounds of everything drawn since the last reset (empty: nothing).
  Rect used() const { return used_; }

  // `colour` blended over the pixel at (x, y) with its alpha times
  // `coverage` / 255; nothing outside the canvas.
  void blend(int x, int y, Pixel colour, uint8_t coverage = 255);
  void fill(const Rect& rect, Pixel colour);
  // A frame `thickness` pixels wide just inside `rect`.
  void outline(const Rect& rect, int thickness, Pixel colour);

 private:
  void touch(const Rect& rect);

  Size size_;
  std::vector<Pixel> pixels_;
  Rect used_;
};

}  // namespace frontend
