/*
 * A drawing surface for the window's overlay in straight-alpha ARGB. Each drawing call clips to
 * the canvas, blends with over() and widens used_ through touch(), so the caller need only blend
 * that rectangle onto the picture. reset() clears both the pixels and the bounds; load() replaces
 * every pixel with an opaque one and marks the whole canvas used.
 */
#include "frontend/window/canvas.h"

#include <algorithm>

#include "frontend/party/player_palette.h"

namespace frontend {

namespace {

Rect clip(const Rect& r, Size size) {
  const int x0 = std::max(0, r.x);
  const int y0 = std::max(0, r.y);
  const int x1 = std::min(size.w, r.x + r.w);
  const int y1 = std::min(size.h, r.y + r.h);
  // Empty when nothing overlaps: x = -10 with w = 5 ends at x1 = -5, below x0 = 0.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

uint32_t channel(Pixel p, int shift) { return (p >> shift) & 0xFFu; }

// Straight-alpha "over": `src` with alpha `a` (0..255) over `dst`.
Pixel over(Pixel src, uint32_t a, Pixel dst) {
  if (a == 0) return dst;
  // An opaque source replaces the destination outright, with its alpha forced to 255.
  if (a == 255) return (src & 0xFFFFFFu) | 0xFF000000u;
  const uint32_t da = channel(dst, 24);
  // Alphas in 255ths; the result's alpha times 255.
  const uint32_t out_a255 = a * 255 + da * (255 - a);
  if (out_a255 == 0) return 0;
  Pixel out = (out_a255 + 127) / 255 << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    // Each channel is the alpha-weighted mean of source and destination, rounded by adding half
    // the divisor; the min guards against a result above 255.
    const uint32_t c = (channel(src, shift) * a * 255 + channel(dst, shift) * da * (255 - a) + out_a255 / 2) / out_a255;
    out |= std::min<uint32_t>(c, 255) << shift;
  }
  return out;
}

}  // namespace

Pixel ink_on(uint32_t rgb) { return argb(party::to_rgb(party::text_colour_on(party::from_rgb(rgb)))); }

void Canvas::reset(Size size) {
  size_ = {std::max(0, size.w), std::max(0, size.h)};
  pixels_.assign(static_cast<std::size_t>(size_.w) * size_.h, 0);
  used_ = {};
}

void Canvas::load(const Pixel* rgb) {
  // `rgb` must hold at least width × height pixels.
  for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgb[i] | 0xFF000000u;
  used_ = {0, 0, size_.w, size_.h};
}

void Canvas::touch(const Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  // An empty used_ is replaced, not united, so the first drawing does not stretch the bounds to
  // the origin.
  if (used_.w <= 0 || used_.h <= 0) {
    used_ = r;
    return;
  }
  const int x0 = std::min(used_.x, r.x);
  const int y0 = std::min(used_.y, r.y);
  const int x1 = std::max(used_.x + used_.w, r.x + r.w);
  const int y1 = std::max(used_.y + used_.h, r.y + r.h);
  used_ = {x0, y0, x1 - x0, y1 - y0};
}

void Canvas::blend(int x, int y, Pixel colour, uint8_t coverage) {
  if (x < 0 || y < 0 || x >= size_.w || y >= size_.h) return;
  // The colour's alpha scaled by coverage and rounded: alpha 255 at coverage 128 gives 128.
  const uint32_t a = (channel(colour, 24) * coverage + 127) / 255;
  if (a == 0) return;
  Pixel& p = pixels_[static_cast<std::size_t>(y) * size_.w + x];
  p = over(colour, a, p);
  touch({x, y, 1, 1});
}

void Canvas::fill(const Rect& rect, Pixel colour) {
  const Rect r = clip(rect, size_);
  const uint32_t a = channel(colour, 24);
  if (r.w == 0 || a == 0) return;
  for (int y = r.y; y < r.y + r.h; ++y) {
    Pixel* row = pixels_.data() + static_cast<std::size_t>(y) * size_.w;
    if (a == 255) {
      std::fill(row + r.x, row + r.x + r.w, colour);  // opaque: what was there does not matter
    } else {
      for (int x = r.x; x < r.x + r.w; ++x) row[x] = over(colour, a, row[x]);
    }
  }
  touch(r);
}

void Canvas::outline(const Rect& r, int t, Pixel colour) {
  // The thickness is capped at half of each side, so opposite bars never overlap: a 10 x 6 rect
  // with t = 5 gets t = 3.
  t = std::min({t, r.w / 2, r.h / 2});
  if (t <= 0) return;
  fill({r.x, r.y, r.w, t}, colour);
  fill({r.x, r.y + r.h - t, r.w, t}, colour);
  // The side bars skip the rows the top and bottom bars cover, so a translucent colour is not
  // blended twice at the corners.
  fill({r.x, r.y + t, t, r.h - 2 * t}, colour);
  fill({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, colour);
}

}  // namespace frontend
