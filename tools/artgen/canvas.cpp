/*
 * Draws into a row-major byte grid, one palette index per pixel at y * width + x. Shapes take
 * sub-pixel coordinates and test each pixel's centre, and disc is a capsule whose two ends
 * coincide. blit, scaled and outline combine finished canvases, and outline can be called again to
 * thicken its ring.
 */
#include "canvas.h"

#include <algorithm>

namespace artgen {

Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// Clamping to the canvas draws only the visible part of a rectangle that runs off it; an empty or
// inverted rectangle draws nothing.
void Canvas::fill_rect(int x0, int y0, int x1, int y1, uint8_t c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Canvas::capsule(Point a, Point b, int32_t radius, uint8_t c) {
  // Pixel bounding box with one spare pixel each side, because the division truncates; pixels off
  // the canvas are skipped below.
  const int x0 = (std::min(a.x, b.x) - radius) / kSub - 1;
  const int x1 = (std::max(a.x, b.x) + radius) / kSub + 1;
  const int y0 = (std::min(a.y, b.y) - radius) / kSub - 1;
  const int y1 = (std::max(a.y, b.y) + radius) / kSub + 1;
  const int64_t dx = b.x - a.x;
  const int64_t dy = b.y - a.y;
  const int64_t len2 = dx * dx + dy * dy;
  const int64_t r2 = int64_t{radius} * radius;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!inside(x, y)) continue;
      const int64_t cx = int64_t{x} * kSub + kSub / 2;
      const int64_t cy = int64_t{y} * kSub + kSub / 2;
      const int64_t ax = cx - a.x;
      const int64_t ay = cy - a.y;
      const int64_t along = ax * dx + ay * dy;
      bool hit;
      // A centre that projects before a, or a zero-length segment, is measured to a; one past b is
      // measured to b; otherwise the squared perpendicular distance is cross² / len2, compared
      // without dividing. Example: a (0,0), b (160,0), radius 32: pixel (5,1) has centre (88,24)
      // and cross -3840, and 14745600 ≤ 1024 * 25600, so it is drawn; pixel (5,2) gives cross
      // -6400 and is not.
      if (along <= 0 || len2 == 0) {
        hit = ax * ax + ay * ay <= r2;
      } else if (along >= len2) {
        const int64_t bx = cx - b.x;
        const int64_t by = cy - b.y;
        hit = bx * bx + by * by <= r2;
      } else {
        const int64_t cross = ax * dy - ay * dx;
        hit = cross * cross <= r2 * len2;
      }
      if (hit) pixels_[static_cast<size_t>(y) * width_ + x] = c;
    }
  }
}

void Canvas::disc(Point centre, int32_t radius, uint8_t c) { capsule(centre, centre, radius, c); }

void Canvas::blit(const Canvas& src, int x, int y, uint8_t transparent) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) {
      const uint8_t c = src.at(i, j);
      if (c != transparent) set(x + i, y + j, c);
    }
}

// Nearest-neighbour enlargement: with factor 3, output pixel (7,4) reads source pixel (2,1).
Canvas Canvas::scaled(const Canvas& src, int factor) {
  Canvas out(src.width() * factor, src.height() * factor, 0);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.pixels_[static_cast<size_t>(y) * out.width_ + x] =
        src.at(x / factor, y / factor);
  return out;
}

void Canvas::outline(uint8_t background, uint8_t c) {
  // Neighbours are read from this copy, so pixels coloured during this pass do not count as solid;
  // each call adds one ring.
  const std::vector<uint8_t> before = pixels_;
  auto solid = [&](int x, int y) {
    return inside(x, y) && before[static_cast<size_t>(y) * width_ + x] != background;
  };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (before[static_cast<size_t>(y) * width_ + x] != background) continue;
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx)
          if ((dx || dy) && solid(x + dx, y + dy)) edge = true;
      if (edge) pixels_[static_cast<size_t>(y) * width_ + x] = c;
    }
}

}  // namespace artgen
