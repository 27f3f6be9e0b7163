// An indexed-colour picture and the shapes the artwork is drawn from.
//
// Shape coordinates are in sub-pixels, kSub to a pixel, so thin limbs and
// small heads keep their proportions; a pixel belongs to a shape when its
// centre does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

constexpr int kSub = 16;

struct Point {
  int32_t x = 0;  // sub-pixels
  int32_t y = 0;
};

class Canvas {
 public:
  Canvas(int width, int height, uint8_t fill);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void set(int x, int y, uint8_t c) {
    if (inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = c;
  }

  // Whole-pixel rectangle, corners included/excluded as [x0, x1) x [y0, y1).
  void fill_rect(int x0, int y0, int x1, int y1, uint8_t c);

  // A thick segment with round ends (radius in sub-pixels).
  void capsule(Point a, Point b, int32_t radius, uint8_t c);
  void disc(Point centre, int32_t radius, uint8_t c);

  // Draws `src` at (x, y), skipping its `transparent` pixels.
  void blit(const Canvas& src, int x, int y, uint8_t transparent);
  // Each pixel of `src` as a factor x factor block.
  static Canvas scaled(const Canvas& src, int factor);

  // Pixels of colour `background` that touch a pixel of another colour (the
  // eight neighbours) take colour `c`: a one-pixel outline round every shape.
  void outline(uint8_t background, uint8_t c);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace artgen
