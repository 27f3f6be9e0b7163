/*
 * Draws the pieces the scenes share onto a Canvas of any size: a still VGA frame turned into RGB
 * through its own DAC colours and stretched over the canvas, and text given a translucent dark
 * edge by drawing it offset around itself before drawing it plainly on top.
 */
#include "frontend/window/scene_kit.h"

#include <algorithm>

#include "frontend/picture/screen_picture.h"

namespace frontend {

void draw_still(const StillFrame& frame, Canvas& canvas) {
  constexpr int kW = pc::Vga::kWidth;
  constexpr int kH = pc::Vga::kHeight;
  const Size size = canvas.size();
  // An empty canvas or a frame with fewer indexes than a full picture draws nothing.
  if (size.w <= 0 || size.h <= 0 || frame.pixels.size() < static_cast<std::size_t>(kW) * kH) return;
  std::vector<Pixel> rgb(static_cast<std::size_t>(kW) * kH);
  render_graphics(frame.pixels.data(), frame.dac, rgb.data());
  for (int sy = 0; sy < kH; ++sy) {
    // Each picture row covers canvas rows from sy*h/kH up to (sy+1)*h/kH, so neighbouring rows
    // meet with no gap or overlap; with h 300, row 0 covers row 0 alone and row 1 covers rows 1
    // and 2.
    const int y0 = sy * size.h / kH;
    const int y1 = (sy + 1) * size.h / kH;
    int sx = 0;
    while (sx < kW) {
      // A run of one colour is one rectangle.
      const Pixel colour = rgb[static_cast<std::size_t>(sy) * kW + sx];
      int end = sx + 1;
      while (end < kW && rgb[static_cast<std::size_t>(sy) * kW + end] == colour) ++end;
      const int x0 = sx * size.w / kW;
      const int x1 = end * size.w / kW;
      canvas.fill({x0, y0, x1 - x0, y1 - y0}, argb(colour));
      sx = end;
    }
  }
}

void draw_edged_text(Canvas& canvas, std::string_view utf8, int x, int y, const TextStyle& style) {
  TextStyle edge = style;
  edge.colour = 0x60000000;  // eight of them overlap to a dark edge
  // The edge widens with the letters: below 120 px it is one pixel, at 120 px two; the eight
  // offset copies go down first so the real text covers their middle.
  const int d = std::max(1, style.px / 60);
  for (int dy = -d; dy <= d; dy += d) {
    for (int dx = -d; dx <= d; dx += d) {
      if (dx != 0 || dy != 0) draw_text(canvas, utf8, x + dx, y + dy, edge);
    }
  }
  draw_text(canvas, utf8, x, y, style);
}

}  // namespace frontend
